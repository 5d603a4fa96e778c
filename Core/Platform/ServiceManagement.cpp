/*
 * Keeps launchd daemon registrations as JSON entries in the simulated Mac's state, keyed by
 * property-list name. Registering reads the shipped property list, works out the command line and
 * Mach service names, and stores them with a status and the caller's uid; enabledJob later finds a
 * job by service name from that stored entry alone. The status query combines both sources: the
 * property list decides whether the daemon exists, the entry how far its registration has come.
 * Outside a simulated Mac, registering and unregistering throw, while the queries report nothing
 * found.
 */
#include "Platform/ServiceManagement.h"

#include "Platform/MacSimState.h"
#include "Platform/Plist.h"
#include "Platform/SystemRoot.h"
#include "Platform/Workspace.h"

#include <QJsonArray>
#include <QVariantMap>

#include <unistd.h>

namespace ServiceManagement {

namespace {

const QString kState = QStringLiteral("servicemanagement");
const QString kDaemons = QStringLiteral("daemons");
const QString kStatus = QStringLiteral("status");

struct Word
{
    Status status;
    const char *text;
};
// Unknown has no row: word() gives an empty string for it, and parse() returns it for text that
// matches no row, including an empty status.
constexpr Word kWords[] = {
    {Status::NotRegistered, "notRegistered"},
    {Status::Enabled, "enabled"},
    {Status::RequiresApproval, "requiresApproval"},
    {Status::NotFound, "notFound"},
};

QString word(Status s)
{
    for (const Word &w : kWords)
        if (w.status == s)
            return QString::fromLatin1(w.text);
    return {};
}

Status parse(const QString &text)
{
    for (const Word &w : kWords)
        if (text == QLatin1String(w.text))
            return w.status;
    return Status::Unknown;
}

// The daemon's launchd property list as shipped beside the program.
std::optional<QVariantMap> bundlePlist(const QString &plistName)
{
    // A slash would let the name lead out of the LaunchDaemons folder.
    if (plistName.contains(QLatin1Char('/')))
        return std::nullopt;
    const auto value = Plist::readFile(SystemRoot::executableDir() + QStringLiteral("/LaunchDaemons/") + plistName);
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

// A missing level on the way down yields an empty object, so a daemon without an entry comes back
// empty instead of failing.
QJsonObject entry(const QString &plistName)
{
    return MacSimState::load(SystemRoot::root(), kState).value(kDaemons).toObject().value(plistName).toObject();
}

Error notInApplication(const QString &plistName)
{
    return Error(QStringLiteral("The launchd property list %1 was not found in the application.").arg(plistName));
}

void requireSimulatedMac()
{
    if (!SystemRoot::simulated())
        throw Error(QStringLiteral("Registering launchd daemons is not available on this system."));
}

} // namespace

// The base class holds the text as UTF-8 for what(); the QString is kept as well so that
// description() needs no conversion back.
Error::Error(const QString &description)
    : std::runtime_error(description.toStdString()), m_description(description)
{
}

Status daemonStatus(const QString &plistName)
{
    if (!SystemRoot::simulated() || !bundlePlist(plistName))
        return Status::NotFound;
    const QJsonObject e = entry(plistName);
    if (e.isEmpty())
        return Status::NotRegistered;
    return parse(e.value(kStatus).toString());
}

void registerDaemon(const QString &plistName)
{
    requireSimulatedMac();
    const auto plist = bundlePlist(plistName);
    // With the property list found, the status can still be NotFound when the stored entry itself
    // says "notFound".
    if (!plist || daemonStatus(plistName) == Status::NotFound)
        throw notInApplication(plistName);

    QJsonArray arguments{SystemRoot::executableDir() + QLatin1Char('/') + plist->value(QStringLiteral("BundleProgram")).toString()};
    const QVariantList extra = plist->value(QStringLiteral("ProgramArguments")).toList();
    // Starts at 1 because the first of launchd's ProgramArguments is the program's own name, whose
    // place the full path has taken. BundleProgram "helper" with arguments "helper", "-v" gives
    // the path ending in "/helper", then "-v".
    for (qsizetype i = 1; i < extra.size(); ++i)
        arguments.append(extra[i].toString());
    QJsonArray services;
    // MachServices is a dictionary whose keys are the service names; the values are not needed
    // here.
    for (const QString &s : plist->value(QStringLiteral("MachServices")).toMap().keys())
        services.append(s);

    // The status is looked at again inside the update, so the decision rests on the very state
    // that is being changed.
    const QJsonObject state = MacSimState::update(SystemRoot::root(), kState, [&](QJsonObject &s) {
        QJsonObject daemons = s.value(kDaemons).toObject();
        const Status now = parse(daemons.value(plistName).toObject().value(kStatus).toString());
        // A registration that is enabled or awaiting approval stays untouched, so its first uid
        // and arguments remain even when another user registers again.
        if (now == Status::Enabled || now == Status::RequiresApproval)
            return;
        // Any other value, or none, means that approval is required.
        const bool automatic = s.value(QStringLiteral("approval")).toString() == QLatin1String("automatic");
        daemons.insert(plistName, QJsonObject{
                                      {kStatus, word(automatic ? Status::Enabled : Status::RequiresApproval)},
                                      {QStringLiteral("uid"), qint64(::getuid())},
                                      {QStringLiteral("arguments"), arguments},
                                      {QStringLiteral("machServices"), services},
                                  });
        // daemons is a copy, so the change counts only once it is put back into the state.
        s.insert(kDaemons, daemons);
    });
    if (!state.value(kDaemons).toObject().contains(plistName))
        throw Error(QStringLiteral("The registration of %1 could not be stored.").arg(plistName));
}

void unregisterDaemon(const QString &plistName)
{
    requireSimulatedMac();
    if (daemonStatus(plistName) == Status::NotFound)
        throw notInApplication(plistName);
    MacSimState::update(SystemRoot::root(), kState, [&](QJsonObject &s) {
        QJsonObject daemons = s.value(kDaemons).toObject();
        // Removing a name that has no entry changes nothing, so unregistering a daemon that was
        // not registered succeeds.
        daemons.remove(plistName);
        s.insert(kDaemons, daemons);
    });
}

void openSystemSettingsLoginItems()
{
    Workspace::openSettings(QStringLiteral("com.apple.LoginItems-Settings.extension"));
}

// Works from what registerDaemon stored, so a later change to the property list has no effect
// until the daemon is unregistered and registered anew. If several enabled daemons offer the
// service, the first in key order is taken.
std::optional<Job> enabledJob(const QString &machService)
{
    if (!SystemRoot::simulated())
        return std::nullopt;
    const QJsonObject daemons = MacSimState::load(SystemRoot::root(), kState).value(kDaemons).toObject();
    for (auto it = daemons.begin(); it != daemons.end(); ++it) {
        const QJsonObject e = it.value().toObject();
        if (parse(e.value(kStatus).toString()) != Status::Enabled
            || !e.value(QStringLiteral("machServices")).toArray().contains(machService))
            continue;
        Job job;
        for (const QJsonValue &a : e.value(QStringLiteral("arguments")).toArray())
            job.arguments << a.toString();
        // A missing uid becomes -1 and so the largest unsigned value, not 0, which would mean
        // root.
        job.uid = unsigned(e.value(QStringLiteral("uid")).toInteger(-1));
        if (job.arguments.isEmpty())
            return std::nullopt;
        return job;
    }
    return std::nullopt;
}

} // namespace ServiceManagement
