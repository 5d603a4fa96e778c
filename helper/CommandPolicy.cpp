/*
 * Decides whether a command, given as a program path followed by its arguments, may run. The
 * constructor gathers the permitted pmset settings, sysctl names and preference domain and key
 * pairs from the catalog; allowed() then picks a check by the exact program path and passes it the
 * remaining arguments. Each check tests the argument count before indexing and refuses what it
 * doesn't recognise. networksetup and launchctl are judged by the form of their arguments alone,
 * without the catalog.
 */
#include "CommandPolicy.h"

#include <QRegularExpression>

#include <arpa/inet.h>

#include <limits>

namespace {

// The whole text has to match. anchoredPattern() also groups the pattern, so in
// "true|false|yes|no|1|0" the anchors hold for every alternative and "10" is refused.
bool matches(const QString &text, const char *pattern)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
    return re.match(text).hasMatch();
}

// A decimal integer that fits the setting's type: kernel variables and power
// settings are 32-bit, a preferences integer is 64-bit.
bool integer(const QString &text, qint64 min, qint64 max)
{
    // The pattern comes first because toLongLong() would also take a plus sign or surrounding
    // spaces. Nineteen digits are enough for the largest 64-bit value; 9999999999999999999 passes
    // the pattern but overflows, which ok reports.
    if (!matches(text, "-?[0-9]{1,19}"))
        return false;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok && v >= min && v <= max;
}

bool int32(const QString &text)
{
    return integer(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
}

bool int64(const QString &text)
{
    return integer(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

// Printable text: no control characters, and not read as an option.
bool plainText(const QString &text)
{
    if (text.isEmpty() || text.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

// A file directly in `folder`, ending in `suffix`.
bool fileIn(const QString &path, const QString &folder, const QString &suffix)
{
    // The name is cut out before the prefix is tested, but counts only if the prefix matches.
    // "/Library/LaunchDaemons/../x.plist" leaves "../x.plist", which fails on its slash.
    const QString name = path.mid(folder.size());
    return path.startsWith(folder) && plainText(name) && !name.contains(QLatin1Char('/'))
           && !name.startsWith(QLatin1Char('.')) && name.endsWith(suffix);
}

bool address(const QString &text)
{
    const QByteArray a = text.toLatin1();
    // Sixteen bytes hold an IPv6 address, the larger of the two results. The bytes are discarded;
    // only inet_pton()'s return value of 1 matters.
    unsigned char buf[16];
    return text.size() < 64
           && (inet_pton(AF_INET, a.constData(), buf) == 1 || inet_pton(AF_INET6, a.constData(), buf) == 1);
}

bool defaultsValue(const QString &type, const QString &value)
{
    if (type == QLatin1String("-bool"))
        return matches(value.toLower(), "true|false|yes|no|1|0");
    if (type == QLatin1String("-int"))
        return int64(value);
    // Digits are needed on at least one side of the point: "1.", ".5" and "1e-3" pass, while "."
    // and "inf" don't.
    if (type == QLatin1String("-float"))
        return matches(value, "-?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?");
    // Unlike plainText(), this accepts an empty value.
    if (type == QLatin1String("-string"))
        return !value.contains(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")));
    return false;
}

// networksetup -setdnsservers <service> <address>... | Empty
bool networksetup(const QStringList &a)
{
    if (a.size() < 3 || a[0] != QLatin1String("-setdnsservers") || !plainText(a[1]))
        return false;
    // "Empty" counts only as the sole value; next to addresses it reaches the loop below and fails
    // as an address.
    if (a.size() == 3 && a[2] == QLatin1String("Empty"))
        return true;
    for (qsizetype i = 2; i < a.size(); ++i)
        if (!address(a[i]))
            return false;
    return true;
}

// launchctl enable|disable|bootout system/<label>
// launchctl bootstrap system /Library/LaunchDaemons/<file>.plist
bool launchctl(const QStringList &a)
{
    // The label must start with a letter or digit, so "system/" alone is refused.
    if (a.size() == 2 && QStringList{"enable", "disable", "bootout"}.contains(a[0]))
        return matches(a[1], "system/[A-Za-z0-9][A-Za-z0-9._-]*");
    return a.size() == 3 && a[0] == QLatin1String("bootstrap") && a[1] == QLatin1String("system")
           && fileIn(a[2], QStringLiteral("/Library/LaunchDaemons/"), QStringLiteral(".plist"));
}

} // namespace

// An entry adds to a set only if the optional fields its type needs are present, and a defaults
// entry only if its domain is an absolute path. Types are compared in lower case, but settings,
// names, domains and keys are stored as written, so later lookups are case-sensitive.
CommandPolicy::CommandPolicy(const QList<TweakDefinition> &catalog)
{
    for (const TweakDefinition &tweak : catalog) {
        for (const ActionDefinition &action : tweak.actions) {
            const QString type = action.type.toLower();
            if (type == QLatin1String("pmset") && action.setting)
                m_pmsetSettings.insert(*action.setting);
            else if (type == QLatin1String("sysctl") && action.name)
                m_sysctlNames.insert(*action.name);
            else if (type == QLatin1String("defaults") && action.domain && action.key
                     && action.domain->startsWith(QLatin1Char('/')))
                m_preferences.insert({*action.domain, *action.key});
        }
    }
}

// pmset -a|-b|-c <setting> <integer>
bool CommandPolicy::pmset(const QStringList &a) const
{
    return a.size() == 3 && QStringList{"-a", "-b", "-c"}.contains(a[0]) && m_pmsetSettings.contains(a[1])
           && int32(a[2]);
}

// sysctl -w <name>=<integer>
bool CommandPolicy::sysctl(const QStringList &a) const
{
    if (a.size() != 2 || a[0] != QLatin1String("-w"))
        return false;
    const qsizetype eq = a[1].indexOf(QLatin1Char('='));
    // A missing "=" gives -1 and an empty name gives 0, so both are refused. The split is at the
    // first "=": "a=1=2" leaves "1=2", which is no integer.
    return eq > 0 && m_sysctlNames.contains(a[1].left(eq)) && int32(a[1].mid(eq + 1));
}

// defaults write <domain> <key> -<type> <value> | defaults delete <domain> <key>
bool CommandPolicy::defaults(const QStringList &a) const
{
    // Domain and key are looked up as a pair, so a key listed under one domain isn't accepted
    // under another.
    if (a.size() < 3 || !m_preferences.contains({a[1], a[2]}))
        return false;
    if (a[0] == QLatin1String("delete"))
        return a.size() == 3;
    return a[0] == QLatin1String("write") && a.size() == 5 && defaultsValue(a[3], a[4]);
}

bool CommandPolicy::allowed(const QStringList &args) const
{
    // first() below needs a non-empty list.
    if (args.isEmpty())
        return false;
    const QString &program = args.first();
    const QStringList a = args.mid(1);
    if (program == QLatin1String("/usr/bin/pmset"))
        return pmset(a);
    if (program == QLatin1String("/usr/sbin/sysctl"))
        return sysctl(a);
    if (program == QLatin1String("/usr/bin/defaults"))
        return defaults(a);
    if (program == QLatin1String("/usr/sbin/networksetup"))
        return networksetup(a);
    if (program == QLatin1String("/bin/launchctl"))
        return launchctl(a);
    // These are compared as whole lists, so an extra, missing or reordered argument means refusal.
    static const QList<QStringList> fixed = {
        {"/usr/sbin/purge"},
        {"/usr/bin/dscacheutil", "-flushcache"},
        {"/usr/bin/killall", "-HUP", "mDNSResponder"},
        {"/usr/sbin/softwareupdate", "--install-rosetta", "--agree-to-license"},
    };
    return fixed.contains(args);
}
