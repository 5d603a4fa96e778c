#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// Registration of the launchd daemons shipped with the program, each named by its
// launchd property list in the application's LaunchDaemons folder. A simulated Mac
// keeps the registrations in var/macsim/servicemanagement.json; its "approval" says
// whether a new registration needs the user's approval ("required", the default)
// or is enabled at once ("automatic").
namespace ServiceManagement {

enum class Status { NotRegistered, Enabled, RequiresApproval, NotFound, Unknown };

// A registration error, with its description for the user.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &description);
    QString description() const { return m_description; }

private:
    QString m_description;
};

Status daemonStatus(const QString &plistName);

// Registers the daemon for the calling user. Throws Error when the property list is
// not in the application or the registration cannot be stored.
void registerDaemon(const QString &plistName);

// Removes the registration. Throws Error when the daemon is not in the application.
void unregisterDaemon(const QString &plistName);

// Opens System Settings at General › Login Items, where the user approves daemons.
void openSystemSettingsLoginItems();

// What launchd starts for an enabled daemon providing `machService`: its program
// and arguments, and the user who registered it.
struct Job
{
    QStringList arguments;
    unsigned uid = 0;
};
std::optional<Job> enabledJob(const QString &machService);

} // namespace ServiceManagement
