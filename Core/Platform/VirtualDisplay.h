#pragma once

#include <QString>

#include <sys/types.h>

#include <memory>

// A private X server without a screen (Xvfb), for drawing views where no display
// is given, on the platform the window uses. The server ends with the object, or
// with this process should it die first.
class VirtualDisplay
{
public:
    // Starts a server and waits until it accepts clients; nothing when Xvfb is
    // missing or does not come up within a few seconds.
    static std::unique_ptr<VirtualDisplay> start();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // The display's name for DISPLAY, ":<n>".
    QString name() const { return m_name; }

private:
    VirtualDisplay(pid_t pid, const QString &name);

    pid_t m_pid;
    QString m_name;
};
