#include "CommandPolicy.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <functional>

namespace CommandPolicy {

namespace {

using Check = std::function<bool(const QStringList &)>;

bool matches(const QString &text, const char *pattern)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
    return re.match(text).hasMatch();
}

bool integer(const QString &text)
{
    return matches(text, "-?[0-9]{1,19}");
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

// An absolute path directly or further below `folder`, without "." or ".." steps.
bool pathBelow(const QString &path, const QString &folder)
{
    if (!path.startsWith(folder) || !plainText(path.mid(1)))
        return false;
    const QStringList steps = path.mid(folder.size()).split(QLatin1Char('/'));
    for (const QString &s : steps)
        if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String(".."))
            return false;
    return true;
}

// A file directly in `folder`, ending in `suffix`.
bool fileIn(const QString &path, const QString &folder, const QString &suffix)
{
    const QString name = path.mid(folder.size());
    return pathBelow(path, folder) && !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.'))
           && name.endsWith(suffix);
}

bool address(const QString &text)
{
    const QByteArray a = text.toLatin1();
    unsigned char buf[16];
    return text.size() < 64 && (inet_pton(AF_INET, a.constData(), buf) == 1 || inet_pton(AF_INET6, a.constData(), buf) == 1);
}

// pmset -a|-b|-c <setting> <integer>
bool pmset(const QStringList &a)
{
    return a.size() == 3 && QStringList{"-a", "-b", "-c"}.contains(a[0]) && matches(a[1], "[A-Za-z][A-Za-z0-9]*")
           && integer(a[2]);
}

// sysctl -w <name>=<integer>
bool sysctl(const QStringList &a)
{
    return a.size() == 2 && a[0] == QLatin1String("-w") && matches(a[1], "[A-Za-z0-9_]+(\\.[A-Za-z0-9_]+)+=-?[0-9]{1,19}");
}

bool defaultsValue(const QString &type, const QString &value)
{
    if (type == QLatin1String("-bool"))
        return matches(value.toLower(), "true|false|yes|no|1|0");
    if (type == QLatin1String("-int"))
        return integer(value);
    if (type == QLatin1String("-float"))
        return matches(value, "-?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?");
    if (type == QLatin1String("-string"))
        return value.isEmpty() || plainText(value);
    return false;
}

// defaults write <system domain> <key> -<type> <value> | defaults delete <system domain> <key>
bool defaults(const QStringList &a)
{
    if (a.size() < 3 || !pathBelow(a[1], QStringLiteral("/Library/Preferences/")) || !plainText(a[2]))
        return false;
    if (a[0] == QLatin1String("delete"))
        return a.size() == 3;
    return a[0] == QLatin1String("write") && a.size() == 5 && defaultsValue(a[3], a[4]);
}

// networksetup -setdnsservers <service> <address>... | Empty
bool networksetup(const QStringList &a)
{
    if (a.size() < 3 || a[0] != QLatin1String("-setdnsservers") || !plainText(a[1]))
        return false;
    if (a.size() == 3 && a[2] == QLatin1String("Empty"))
        return true;
    for (qsizetype i = 2; i < a.size(); ++i)
        if (!address(a[i]))
            return false;
    return true;
}

// launchctl enable|disable|bootout system/<label> | launchctl bootstrap system /Library/LaunchDaemons/<file>.plist
bool launchctl(const QStringList &a)
{
    if (a.size() == 2 && QStringList{"enable", "disable", "bootout"}.contains(a[0]))
        return matches(a[1], "system/[A-Za-z0-9][A-Za-z0-9._-]*");
    return a.size() == 3 && a[0] == QLatin1String("bootstrap") && a[1] == QLatin1String("system")
           && fileIn(a[2], QStringLiteral("/Library/LaunchDaemons/"), QStringLiteral(".plist"));
}

// A command with fixed arguments.
Check exactly(const QStringList &expected)
{
    return [expected](const QStringList &a) { return a == expected; };
}

const QList<std::pair<QString, Check>> &programs()
{
    static const QList<std::pair<QString, Check>> table = {
        {"/usr/bin/pmset", pmset},
        {"/usr/sbin/sysctl", sysctl},
        {"/usr/bin/defaults", defaults},
        {"/usr/sbin/purge", exactly({})},
        {"/usr/sbin/networksetup", networksetup},
        {"/usr/bin/dscacheutil", exactly({"-flushcache"})},
        {"/usr/bin/killall", exactly({"-HUP", "mDNSResponder"})},
        {"/usr/sbin/softwareupdate", exactly({"--install-rosetta", "--agree-to-license"})},
        {"/bin/launchctl", launchctl},
    };
    return table;
}

} // namespace

bool allowed(const QStringList &args)
{
    if (args.isEmpty())
        return false;
    for (const auto &[program, check] : programs())
        if (args.first() == program)
            return check(args.mid(1));
    return false;
}

} // namespace CommandPolicy
