// defaults: user defaults over property-list files of the simulated Mac.
#include "MacSim.h"
#include "OldStylePlist.h"

#include "Platform/FileLock.h"
#include "Platform/Plist.h"
#include "Platform/UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimeZone>

#include <sys/syscall.h>
#include <unistd.h>

using namespace MacSim;

namespace {

// Three spellings of the same global domain, which has its own file name and its own name in
// messages.
bool isGlobal(const QString &d)
{
    return d == QLatin1String("NSGlobalDomain") || d == QLatin1String("-g") || d == QLatin1String("-globalDomain");
}

// The domain as defaults names it in its messages.
QString shownDomain(const QString &d)
{
    return isGlobal(d) ? QStringLiteral("kCFPreferencesAnyApplication") : d;
}

// Finds the file behind a domain. For root, com.example.app becomes
// var/root/Library/Preferences/com.example.app.plist under the simulated root, and -g becomes
// .GlobalPreferences.plist in the same folder. A domain given as an absolute path takes the common
// way below, even for root.
QString plistFor(const Context &ctx, const QString &domain)
{
    // Root's own domains live in /var/root.
    if (ctx.asRoot && !domain.startsWith(QLatin1Char('/'))) {
        const QString prefs = ctx.root + QStringLiteral("/var/root/Library/Preferences/");
        return prefs + (isGlobal(domain) ? QStringLiteral(".GlobalPreferences") : domain) + QStringLiteral(".plist");
    }
    return UserDefaults::plistPath(domain);
}

// defaults reports errors NSLog-style: a time stamp line, then the message.
int fail(const QString &message)
{
    // The read, write and delete commands report their refusals through here; the returned 1
    // becomes their exit status, so they can end with a single return.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    err(QStringLiteral("%1 defaults[%2:%3] \n%4\n")
            .arg(stamp)
            .arg(::getpid())
            .arg(long(::syscall(SYS_gettid)))
            .arg(message));
    return 1;
}

// Gives nothing both for a file that cannot be read and for one whose top level is no dictionary.
// The callers differ in what they make of that: a write starts from an empty domain, a read or
// delete reports a missing one.
std::optional<QVariantMap> readDomain(const QString &path)
{
    const auto v = Plist::readFile(path);
    if (!v || v->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return v->toMap();
}

// Limits only a user who is not root and names a file by absolute path; a domain given by name
// passes at once.
bool mayWrite(const Context &ctx, const QString &domain)
{
    if (!domain.startsWith(QLatin1Char('/')) || ctx.asRoot)
        return true;
    const QString home = MacSim::home(ctx);
    const QString path = plistFor(ctx, domain);
    // The slash after the home folder keeps /Users/al from also matching /Users/alan.
    return path.startsWith(home + QLatin1Char('/'));
}

// Ignores case. The empty result stands for a text that is neither, so that the caller can tell it
// from a plain false.
std::optional<bool> parseBool(const QString &s)
{
    const QString l = s.toLower();
    if (l == QLatin1String("true") || l == QLatin1String("yes") || l == QLatin1String("1"))
        return true;
    if (l == QLatin1String("false") || l == QLatin1String("no") || l == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// Parses one typed value starting at args[i]; advances i past what it used.
std::optional<QVariant> typedValue(const QStringList &args, qsizetype &i, QString *problem)
{
    // On failure each branch fills in the problem text before it returns nothing, since writeCmd
    // prints that text as it is.
    const QString flag = args.value(i);
    // Expects i on the flag and takes the argument after it: with -int at 3 and its value at 4, i
    // ends at 5. When the value is missing, i stays where it is.
    const auto needValue = [&]() -> std::optional<QString> {
        if (i + 1 >= args.size()) {
            *problem = QStringLiteral("Value for key not found");
            return std::nullopt;
        }
        i += 2;
        return args[i - 1];
    };
    if (flag == QLatin1String("-string")) {
        auto v = needValue();
        return v ? std::optional<QVariant>(*v) : std::nullopt;
    }
    if (flag == QLatin1String("-int") || flag == QLatin1String("-integer")) {
        auto v = needValue();
        if (!v)
            return std::nullopt;
        bool ok = false;
        const qint64 n = v->toLongLong(&ok);
        if (!ok) {
            // defaults takes the leading number of a text such as "12abc", or 0.
            return QVariant(qint64(v->toDouble()));
        }
        return QVariant(n);
    }
    if (flag == QLatin1String("-float")) {
        auto v = needValue();
        if (!v)
            return std::nullopt;
        return QVariant(v->toDouble());
    }
    if (flag == QLatin1String("-bool") || flag == QLatin1String("-boolean")) {
        auto v = needValue();
        if (!v)
            return std::nullopt;
        const auto b = parseBool(*v);
        if (!b) {
            *problem = QStringLiteral("Value %1 is not a valid boolean").arg(*v);
            return std::nullopt;
        }
        return QVariant(*b);
    }
    if (flag == QLatin1String("-date")) {
        auto v = needValue();
        if (!v)
            return std::nullopt;
        // Tries the ISO form first, then the form with a space and a literal +0000.
        QDateTime d = QDateTime::fromString(*v, Qt::ISODate);
        if (!d.isValid())
            d = QDateTime::fromString(*v, QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
        if (!d.isValid()) {
            *problem = QStringLiteral("Could not parse date: %1").arg(*v);
            return std::nullopt;
        }
        // Keeps the clock reading and only changes its zone, so a 12:00:00 typed without an offset
        // means 12:00:00 UTC whatever the local zone is.
        d.setTimeZone(QTimeZone::utc());
        return QVariant(d);
    }
    if (flag == QLatin1String("-data")) {
        auto v = needValue();
        if (!v)
            return std::nullopt;
        // fromHex skips characters that are no hex digits, so <0a 0b> gives the two bytes 0a and
        // 0b.
        return QVariant(QByteArray::fromHex(v->toLatin1()));
    }
    // An array takes all remaining arguments: -array a -int 5 b gives "a", the number 5 and "b".
    // For -array-add the result holds just the new elements; writeCmd joins them to the old ones
    // once it has the lock.
    if (flag == QLatin1String("-array") || flag == QLatin1String("-array-add")) {
        QVariantList list;
        ++i;
        while (i < args.size()) {
            // A lone - is an ordinary element. A dash word that is no known type flag comes back
            // from the call as an untyped value and still moves i by one, so the loop goes on.
            if (args[i].startsWith(QLatin1Char('-')) && args[i] != QLatin1String("-")) {
                auto v = typedValue(args, i, problem);
                if (!v)
                    return std::nullopt;
                list.append(*v);
            } else {
                list.append(args[i++]);
            }
        }
        return QVariant(list);
    }
    if (flag == QLatin1String("-dict") || flag == QLatin1String("-dict-add")) {
        QVariantMap map;
        ++i;
        // Runs only while a key and at least one more argument are left, which keeps args[i] valid
        // after the key has been taken.
        while (i + 1 < args.size()) {
            const QString key = args[i++];
            if (args[i].startsWith(QLatin1Char('-'))) {
                auto v = typedValue(args, i, problem);
                if (!v)
                    return std::nullopt;
                map.insert(key, *v);
            } else {
                map.insert(key, args[i++]);
            }
        }
        // One argument left over is a key without a value: -dict a 1 b stores a and then fails on
        // b.
        if (i < args.size()) {
            *problem = QStringLiteral("Key %1 lacks corresponding value").arg(args[i]);
            return std::nullopt;
        }
        return QVariant(map);
    }
    // No flag: an old-style value, or a string.
    i += 1;
    // Here the variable holds the value itself, not a flag. A text the old-style parser does not
    // accept is kept as a string.
    if (auto parsed = OldStylePlist::parse(flag))
        return parsed;
    return QVariant(flag);
}

// Serves both read and read-type. The verb is argument 0, the domain 1 and the key 2, so more than
// three arguments means one too many.
int readCmd(Context &ctx, bool typeOnly)
{
    const QStringList &a = ctx.args;
    const QString domain = a.value(1);
    if (domain.isEmpty()) {
        if (typeOnly)
            return fail(QStringLiteral("Command line interface to a user's defaults."));
        return fail(QStringLiteral("reading the whole defaults system is not simulated"));
    }
    if (a.size() > 3)
        return fail(QStringLiteral("Unexpected argument %1; leaving defaults unchanged.").arg(a[3]));
    const auto map = readDomain(plistFor(ctx, domain));
    // Only a plain read may leave out the key. A read-type without one goes on with an empty key
    // to the lookup below.
    if (a.size() == 2 && !typeOnly) {
        if (!map)
            return fail(QStringLiteral("Domain %1 does not exist").arg(shownDomain(domain)));
        out(OldStylePlist::topLevel(*map) + QLatin1Char('\n'));
        return 0;
    }
    const QString key = a.value(2);
    // Once a key is asked for, a missing domain and a missing key give the same message.
    if (!map || !map->contains(key))
        return fail(QStringLiteral("The domain/default pair of (%1, %2) does not exist").arg(shownDomain(domain), key));
    const QVariant v = map->value(key);
    if (typeOnly)
        out(QStringLiteral("Type is ") + Plist::typeName(v) + QLatin1Char('\n'));
    else
        out(OldStylePlist::topLevel(v) + QLatin1Char('\n'));
    return 0;
}

// Parses the value and makes all its checks before it creates a folder or takes the lock, so a
// refused command leaves the domain as it was.
int writeCmd(Context &ctx)
{
    const QStringList &a = ctx.args;
    if (a.size() < 4)
        return fail(QStringLiteral("Command line interface to a user's defaults."));
    const QString domain = a[1];
    const QString key = a[2];
    qsizetype i = 3;
    QString problem;
    // Kept because the parsed value no longer shows whether it was to replace the old one or be
    // added to it.
    const QString flag = a[3];
    auto value = typedValue(a, i, &problem);
    if (!value)
        return fail(problem);
    // Catches what the value did not use: in write d k -int 5 6 the value ends before the 6, which
    // is then refused.
    if (i < a.size())
        return fail(QStringLiteral("Unexpected argument %1; leaving defaults unchanged.").arg(a[i]));
    if (!mayWrite(ctx, domain))
        return fail(QStringLiteral("Could not write domain %1; exiting").arg(domain));
    const QString path = plistFor(ctx, domain);
    // The first write to a domain may come before its folder exists.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Taken before the domain is read and needed until it is written: two runs that read the same
    // old content would otherwise each write back a file without the other's key. deleteCmd uses
    // the same lock file, and one lock serves all domains.
    FileLock lock(stateDir(ctx.root) + QStringLiteral("/defaults.lock"));
    QVariantMap map = readDomain(path).value_or(QVariantMap());
    if (flag == QLatin1String("-array-add")) {
        // A missing key gives an empty list, so adding to it creates the array. The new elements
        // are appended one by one and not as a nested list: a plus b and c gives a, b, c.
        QVariantList list = map.value(key).toList();
        list.append(value->toList());
        value = QVariant(list);
    } else if (flag == QLatin1String("-dict-add")) {
        QVariantMap d = map.value(key).toMap();
        const QVariantMap add = value->toMap();
        // New entries win over old ones with the same key: x=1, y=2 with y=3 added gives x=1, y=3.
        for (auto it = add.cbegin(); it != add.cend(); ++it)
            d.insert(it.key(), it.value());
        value = QVariant(d);
    }
    // The whole domain is written back, so the keys not named in the command must stay in the map.
    map.insert(key, *value);
    if (!Plist::writeFile(path, map))
        return fail(QStringLiteral("Could not write domain %1; exiting").arg(domain));
    return 0;
}

// Removes a whole domain or one key of it. A missing domain is reported before the right to write
// is checked.
int deleteCmd(Context &ctx)
{
    const QStringList &a = ctx.args;
    const QString domain = a.value(1);
    if (domain.isEmpty())
        return fail(QStringLiteral("Command line interface to a user's defaults."));
    if (a.size() > 3)
        return fail(QStringLiteral("Unexpected argument %1; leaving defaults unchanged.").arg(a[3]));
    const QString path = plistFor(ctx, domain);
    FileLock lock(stateDir(ctx.root) + QStringLiteral("/defaults.lock"));
    auto map = readDomain(path);
    // Also used for a missing key, so both cases name only the domain.
    const QString notFound = QStringLiteral("Domain (%1) not found.\nDefaults have not been changed.").arg(shownDomain(domain));
    if (!map)
        return fail(notFound);
    if (!mayWrite(ctx, domain))
        return fail(QStringLiteral("Could not write domain %1; exiting").arg(domain));
    // Without a key the file itself goes, not just its content, so a later read finds no domain.
    if (a.size() == 2) {
        QFile::remove(path);
        return 0;
    }
    const QString key = a[2];
    if (!map->contains(key))
        return fail(notFound);
    // Removing the last key leaves an empty dictionary in the file, and the domain still exists.
    map->remove(key);
    if (!Plist::writeFile(path, *map))
        return fail(QStringLiteral("Could not write domain %1; exiting").arg(domain));
    return 0;
}

// Picks the command by the first argument. No argument or an unknown verb prints the syntax and
// returns 255.
int run(Context &ctx)
{
    const QString verb = ctx.args.value(0);
    if (verb == QLatin1String("read"))
        return readCmd(ctx, false);
    if (verb == QLatin1String("read-type"))
        return readCmd(ctx, true);
    if (verb == QLatin1String("write"))
        return writeCmd(ctx);
    if (verb == QLatin1String("delete"))
        return deleteCmd(ctx);
    err(QStringLiteral("Command line interface to a user's defaults.\n"
                       "Syntax:\n\n'defaults' [-currentHost | -host <hostname>] followed by one of the following:\n\n"
                       "  read                                 shows all defaults\n"
                       "  read <domain>                        shows defaults for given domain\n"
                       "  read <domain> <key>                  shows defaults for given domain, key\n"
                       "  read-type <domain> <key>             shows the type for the given domain, key\n"
                       "  write <domain> <domain_rep>          writes domain (overwrites existing)\n"
                       "  write <domain> <key> <value>         writes key for domain\n"
                       "  delete <domain>                      deletes domain\n"
                       "  delete <domain> <key>                deletes the key in domain\n"));
    return 255;
}

} // namespace

// The null stands where arch and csrutil pass their layout function: this tool saves no starting
// state, and writeCmd creates folders as they are needed.
MACSIM_TOOL(QStringLiteral("defaults"), {QStringLiteral("/usr/bin/defaults")}, run, nullptr);
