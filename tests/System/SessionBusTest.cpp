// Where the program looks for the desktop session's bus, so that no D-Bus library
// ever starts a bus of its own.
#include "Platform/SessionBus.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The two variables the search reads, put back afterwards.
class SessionBusTest : public ::testing::Test
{
protected:
    // Both variables belong to the whole process, and the test overwrites them for every case, so
    // the values are saved before it starts.
    void SetUp() override
    {
        m_address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
        qputenv("XDG_RUNTIME_DIR", m_runtime);
    }

private:
    QByteArray m_address;
    QByteArray m_runtime;
};

} // namespace

TEST_F(SessionBusTest, AGivenAddressIsKeptAndAMissingOneNeverAutolaunches)
{
    QTemporaryDir dir;
    // The space in the folder name checks the escaping: it must appear as %20 in the address.
    const QString runtime = dir.path() + QStringLiteral("/run dir");
    const QString emptyRuntime = dir.path() + QStringLiteral("/empty");
    const QString fileRuntime = dir.path() + QStringLiteral("/file");
    QDir().mkpath(runtime);
    QDir().mkpath(emptyRuntime);
    QDir().mkpath(fileRuntime);
    // An ordinary file named bus, with no socket behind it, must not be taken for a bus.
    QFile(fileRuntime + QStringLiteral("/bus")).open(QIODevice::WriteOnly);
    QLocalServer bus;
    // Creates a real listening socket at this path, which has to stay open while the cases run.
    ASSERT_TRUE(bus.listen(runtime + QStringLiteral("/bus")));
    const QByteArray userBus = "unix:path=" + QDir(dir.path()).absolutePath().toUtf8() + "/run%20dir/bus";

    struct Case { QByteArray given; QString runtime; QByteArray settled; bool available; };
    // A given address wins even where the runtime folder has a socket, and so does a given
    // "disabled:". The folder is searched just when the address is empty.
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", runtime, "unix:path=/run/user/1000/bus", true},
        {"", runtime, userBus, true},
        {"", emptyRuntime, "disabled:", false},
        {"", fileRuntime, "disabled:", false},
        {"", QString(), "disabled:", false},
        {"disabled:", runtime, "disabled:", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given.toStdString() + " in " + c.runtime.toStdString());
        qputenv("DBUS_SESSION_BUS_ADDRESS", c.given);
        qputenv("XDG_RUNTIME_DIR", c.runtime.toUtf8());
        // Asked before and after settle(), because the answer must not depend on whether the
        // variable has been written yet.
        EXPECT_EQ(SessionBus::available(), c.available) << "before settling";
        SessionBus::settle();
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), c.settled);
        EXPECT_EQ(SessionBus::available(), c.available);
        // The variable reads "disabled:" when there is no bus, but address() is then empty.
        EXPECT_EQ(SessionBus::address(), c.available ? c.settled : QByteArray());
    }
}
