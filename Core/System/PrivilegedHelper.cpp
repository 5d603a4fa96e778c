/*
 * Sends administrator commands to the registered daemon over one connection and sorts each reply
 * into done, failed or not served. Registration, removal and the status line go through
 * ServiceManagement, which is asked for the state each time.
 */
#include "System/PrivilegedHelper.h"

#include "Platform/HelperConnection.h"
#include "Platform/ServiceManagement.h"

namespace PrivilegedHelper {

namespace {

const QString kPlist = QStringLiteral("dev.zorvek.mac.helper.plist");
const QString kService = QStringLiteral("dev.zorvek.mac.helper");

// The daemon's answer for a command it does not handle.
constexpr qint32 kNotHandled = -2;

} // namespace

Result run(const QList<Command> &commands, std::chrono::milliseconds wait)
{
    // The default Result has `handled` false, which sends the caller to the password prompt.
    if (ServiceManagement::daemonStatus(kPlist) != ServiceManagement::Status::Enabled)
        return {};
    HelperConnection connection(kService);
    for (const Command &c : commands) {
        // This test comes before `ignoreFailure`, so a command whose failure may be ignored still
        // ends the run when it was not served.
        const HelperConnection::Reply reply = connection.call(c.args, wait);
        // Not served (no answer in time, no room, not handled): the password prompt.
        if (reply.timedOut || reply.unserved || reply.status == kNotHandled)
            return {};
        if (reply.status == 0 || c.ignoreFailure)
            continue;
        // A real failure stops the list and counts as handled, so no prompt follows. Without a
        // text from the daemon the message is built from the first argument and the status, such
        // as "pmset failed (1)".
        if (!reply.text.isEmpty())
            return {true, reply.text};
        return {true, QStringLiteral("%1 failed (%2)").arg(c.args.value(0)).arg(reply.status)};
    }
    return {true, std::nullopt};
}

QString statusText()
{
    switch (ServiceManagement::daemonStatus(kPlist)) {
    case ServiceManagement::Status::NotRegistered:
        return QStringLiteral("Not installed: admin changes ask for your password.");
    case ServiceManagement::Status::Enabled:
        return QStringLiteral("Installed: admin changes need no password.");
    case ServiceManagement::Status::RequiresApproval:
        return QStringLiteral("Waiting for approval in System Settings › General › Login Items.");
    case ServiceManagement::Status::NotFound:
        return QStringLiteral("Not available in this build (needs a Developer ID–signed app).");
    case ServiceManagement::Status::Unknown:
        break;
    }
    return QStringLiteral("Unknown.");
}

void install()
{
    ServiceManagement::registerDaemon(kPlist);
    // Read again after registering, as registration itself can lead to the state that waits for
    // approval.
    if (ServiceManagement::daemonStatus(kPlist) == ServiceManagement::Status::RequiresApproval)
        ServiceManagement::openSystemSettingsLoginItems();
}

void uninstall()
{
    ServiceManagement::unregisterDaemon(kPlist);
}

} // namespace PrivilegedHelper
