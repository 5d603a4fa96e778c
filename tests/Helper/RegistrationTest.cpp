/*
 * Runs the helper's install, uninstall and status text against a simulated Mac, whose state the
 * tests both prepare and inspect. The small functions below read and write the daemon's record in
 * that state and the list of things opened, so each test can set a status, call PrivilegedHelper
 * and compare what it reports with what was recorded.
 */
#include "Platform/ServiceManagement.h"
#include "System/PrivilegedHelper.h"

#include "support/SimMac.h"

#include <QJsonArray>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The key of the daemon's record in the simulated state; the not-found error quotes the same name.
const QString kPlist = QStringLiteral("dev.zorvek.mac.helper.plist");

// Replaces the whole "daemons" object, so a record left by an earlier install loses its uid,
// services and arguments and keeps just the status.
void setDaemonStatus(SimMac &mac, const QString &status)
{
    mac.updateState("servicemanagement", [&](QJsonObject &s) {
        s["daemons"] = QJsonObject{{kPlist, QJsonObject{{"status", status}}}};
    });
}

// Gives an empty object when nothing is registered, as missing JSON keys convert to empty values.
QJsonObject job(const SimMac &mac)
{
    return mac.state("servicemanagement").value("daemons").toObject().value(kPlist).toObject();
}

QString daemonStatus(const SimMac &mac)
{
    return job(mac).value("status").toString();
}

QJsonArray opened(const SimMac &mac)
{
    return mac.state("opened").value("opened").toArray();
}

} // namespace

TEST(HelperRegistration, EachStateShowsItsOwnText)
{
    SimMac mac;
    // Checked before any status is written, so it covers a daemon with no record at all.
    EXPECT_EQ(PrivilegedHelper::statusText(), "Not installed: admin changes ask for your password.");
    // "retired" is not a status the helper has a text for, and it exercises the fallback.
    const QList<std::pair<QString, QString>> cases = {
        {"enabled", "Installed: admin changes need no password."},
        {"requiresApproval", "Waiting for approval in System Settings › General › Login Items."},
        {"notFound", "Not available in this build (needs a Developer ID–signed app)."},
        {"retired", "Unknown."},
    };
    for (const auto &[status, text] : cases) {
        setDaemonStatus(mac, status);
        EXPECT_EQ(PrivilegedHelper::statusText(), text) << status.toStdString();
    }
}

TEST(HelperRegistration, InstallWaitsForApprovalAndOpensLoginItems)
{
    SimMac mac;
    PrivilegedHelper::install();
    EXPECT_EQ(daemonStatus(mac), "requiresApproval");
    const QJsonObject registered = job(mac);
    EXPECT_EQ(registered.value("uid").toInteger(), qint64(::getuid()));
    EXPECT_EQ(registered.value("machServices").toArray(), QJsonArray{"dev.zorvek.mac.helper"});
    // The directory is a string macro joined to the literal at compile time.
    EXPECT_EQ(registered.value("arguments").toArray(), QJsonArray{ZORVEK_BIN_DIR "/zorvek-helper"});
    // Installing again while it waits asks the user once more.
    PrivilegedHelper::install();
    const QJsonObject login{{"kind", "settings"}, {"target", "com.apple.LoginItems-Settings.extension"}};
    // One entry per install call. The extra parentheses keep the comma inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(opened(mac), (QJsonArray{login, login}));

    PrivilegedHelper::uninstall();
    EXPECT_EQ(PrivilegedHelper::statusText(), "Not installed: admin changes ask for your password.");
}

TEST(HelperRegistration, InstallOnAMacThatApprovesAtOnceIsEnabled)
{
    SimMac mac;
    // Must come before install(), which then ends up enabled without opening the settings pane.
    mac.updateState("servicemanagement", [](QJsonObject &s) { s["approval"] = "automatic"; });
    PrivilegedHelper::install();
    EXPECT_EQ(PrivilegedHelper::statusText(), "Installed: admin changes need no password.");
    EXPECT_TRUE(opened(mac).isEmpty());
}

TEST(HelperRegistration, ADaemonNotFoundCannotBeRegisteredOrRemoved)
{
    SimMac mac;
    setDaemonStatus(mac, "notFound");
    // Both operations must fail with the same error and, as checked after the loop, leave the
    // status unchanged and open nothing.
    for (const auto &op : {PrivilegedHelper::install, PrivilegedHelper::uninstall}) {
        try {
            op();
            // Reached only when the call did not throw.
            ADD_FAILURE() << "no error";
        } catch (const ServiceManagement::Error &e) {
            EXPECT_EQ(e.description(), "The launchd property list dev.zorvek.mac.helper.plist was not found in the application.");
        }
    }
    EXPECT_EQ(daemonStatus(mac), "notFound");
    EXPECT_TRUE(opened(mac).isEmpty());
}
