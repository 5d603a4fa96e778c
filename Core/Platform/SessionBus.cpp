#include "Platform/SessionBus.h"

#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// An address of a transport no D-Bus library knows: every connection fails at once.
constexpr char kDisabled[] = "disabled:";

// D-Bus address values escape every byte outside a small safe set as %XX.
QByteArray escapeValue(const QByteArray &value)
{
    static const QByteArray safe = "-_/.\\*";
    QByteArray out;
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || safe.contains(c))
            out += c;
        else
            out += '%' + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return out;
}

// The user's bus socket of a systemd (or elogind) user session, where the D-Bus
// libraries look first when no address is set: a socket owned by this user.
QByteArray userBusSocket()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return {};
    const QByteArray socket = runtime + "/bus";
    struct stat st{};
    if (lstat(socket.constData(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != getuid())
        return {};
    return socket;
}

} // namespace

namespace SessionBus {

void settle()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray socket = userBusSocket();
    qputenv("DBUS_SESSION_BUS_ADDRESS", socket.isEmpty() ? QByteArray(kDisabled) : "unix:path=" + escapeValue(socket));
}

QByteArray address()
{
    const QByteArray given = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (given == kDisabled)
        return {};
    if (!given.isEmpty())
        return given;
    const QByteArray socket = userBusSocket();
    return socket.isEmpty() ? QByteArray() : "unix:path=" + escapeValue(socket);
}

bool available()
{
    return !address().isEmpty();
}

} // namespace SessionBus
