/*
 * Reads the launchd jobs of three folders into a sorted list and switches single jobs on or off
 * through launchctl. list() first fetches the labels switched off in the user's and the system
 * domain, then reads each folder against the set that applies to it. commands() only builds a pair
 * of launchctl calls; set() runs them, as administrator for system jobs and directly for the
 * others.
 */
#include "Maintenance/StartupItems.h"

#include "Platform/Plist.h"
#include "Platform/SystemRoot.h"
#include "System/Shell.h"
#include "System/ZorError.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

#include <algorithm>

namespace {

const QString kLaunchctl = QStringLiteral("/bin/launchctl");

struct Folder
{
    QString path;
    QString scope;
};

// Output without a matching line gives an empty set, which leaves the property list's own Disabled
// key to decide.
QSet<QString> disabledIn(const QString &domain)
{
    return StartupItems::parseDisabled(Shell::run(kLaunchctl, {QStringLiteral("print-disabled"), domain}).out);
}

// Tests the exact type because QVariant would also turn a number into text, and a number is no
// valid label or program.
bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

QString programOf(const QVariantMap &job)
{
    const QVariant program = job.value(QStringLiteral("Program"));
    if (isText(program))
        return program.toString();
    const QVariant arguments = job.value(QStringLiteral("ProgramArguments"));
    if (arguments.typeId() != QMetaType::QVariantList)
        return QString();
    const QVariantList list = arguments.toList();
    // One element that is not text discards the whole list: /bin/sh followed by the number 5 gives
    // no program.
    if (list.isEmpty() || !std::all_of(list.begin(), list.end(), isText))
        return QString();
    return list.first().toString();
}

void readFolder(const Folder &folder, const QSet<QString> &switchedOff, QList<StartupItem> &items)
{
    const QDir dir(SystemRoot::path(folder.path));
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &name : names) {
        // The suffix is what follows the last dot, case included, so agent.plist.bak is passed
        // over.
        if (QFileInfo(name).suffix() != QLatin1String("plist"))
            continue;
        // The item keeps this path because commands() hands it to launchctl; only the reading goes
        // through SystemRoot::path().
        const QString plist = folder.path + QLatin1Char('/') + name;
        const std::optional<QVariant> value = Plist::readFile(SystemRoot::path(plist));
        if (!value || value->typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap job = value->toMap();
        const QVariant label = job.value(QStringLiteral("Label"));
        if (!isText(label) || label.toString().startsWith(QLatin1String("com.apple.")))
            continue;
        StartupItem item{label.toString(), plist, programOf(job), folder.scope, false};
        const QVariant disabled = job.value(QStringLiteral("Disabled"));
        item.disabled = switchedOff.contains(item.label)
                        || (disabled.typeId() == QMetaType::Bool && disabled.toBool());
        items.append(item);
    }
}

} // namespace

namespace StartupItems {

QSet<QString> parseDisabled(const QString &output)
{
    QSet<QString> labels;
    for (const QString &raw : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Trimming both ends lets the tests below find the quote at the first character and the
        // state at the last word.
        qsizetype start = 0, end = raw.size();
        while (start < end && (raw[start] == QLatin1Char(' ') || raw[start] == QLatin1Char('\t')))
            ++start;
        while (end > start && (raw[end - 1] == QLatin1Char(' ') || raw[end - 1] == QLatin1Char('\t')))
            --end;
        const QString line = raw.mid(start, end - start);
        if (!line.startsWith(QLatin1Char('"')))
            continue;
        // For a line that starts with "com.example.agent" in quotes, the closing quote is at index
        // 18, and mid(1, 17) takes the 17 characters between.
        const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
        if (close < 0)
            continue;
        if (line.endsWith(QLatin1String("disabled")) || line.endsWith(QLatin1String("true")))
            labels.insert(line.mid(1, close - 1));
    }
    return labels;
}

QList<StartupItem> list()
{
    const QList<Folder> folders{
        {SystemRoot::homePath(QStringLiteral("Library/LaunchAgents")), QStringLiteral("user")},
        {QStringLiteral("/Library/LaunchAgents"), QStringLiteral("all")},
        {QStringLiteral("/Library/LaunchDaemons"), QStringLiteral("system")},
    };
    const QString userDomain = QStringLiteral("gui/") + QString::number(SystemRoot::userId());
    const QSet<QString> userOff = disabledIn(userDomain);
    const QSet<QString> systemOff = disabledIn(QStringLiteral("system"));

    QList<StartupItem> items;
    // Jobs of scope "all" belong to the user's GUI domain, as StartupItem::domain() has it, so
    // they share the user's set.
    for (const Folder &folder : folders)
        readFolder(folder, folder.scope == QLatin1String("system") ? systemOff : userOff, items);
    // Scopes compare as text, which gives all, system, user rather than the folder order above.
    // Labels that differ only in case keep the order they were read in.
    std::stable_sort(items.begin(), items.end(), [](const StartupItem &a, const StartupItem &b) {
        if (a.scope != b.scope)
            return a.scope < b.scope;
        return a.label.toLower() < b.label.toLower();
    });
    return items;
}

QList<Command> commands(const StartupItem &item, bool enable)
{
    const bool admin = item.scope == QLatin1String("system");
    // The enable must come first, since launchd refuses to bootstrap a disabled job. The first
    // command of each pair records the lasting choice, and the second loads or unloads the job
    // now.
    if (enable)
        return {Command{{kLaunchctl, QStringLiteral("enable"), item.target()}, admin, false, false},
                Command{{kLaunchctl, QStringLiteral("bootstrap"), item.domain(), item.plist}, admin, true, false}};
    return {Command{{kLaunchctl, QStringLiteral("disable"), item.target()}, admin, false, false},
            Command{{kLaunchctl, QStringLiteral("bootout"), item.target()}, admin, true, false}};
}

void set(const StartupItem &item, bool enabled)
{
    const QList<Command> pair = commands(item, enabled);
    if (item.scope == QLatin1String("system")) {
        Shell::runAsAdmin(pair);
        return;
    }
    for (const Command &c : pair) {
        const ShellResult r = Shell::run(c.args.first(), c.args.mid(1));
        // A failed first command throws before the second runs, so a job that could not be
        // disabled is not unloaded either.
        if (r.status == 0 || c.ignoreFailure)
            continue;
        throw ZorError::command(r.err.isEmpty() ? QStringLiteral("launchctl failed (%1)").arg(r.status) : r.err);
    }
}

} // namespace StartupItems
