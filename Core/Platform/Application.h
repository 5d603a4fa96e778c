#pragma once

#include <QObject>
#include <QString>

// The running application as the desktop sees it: whether it shows a Dock icon
// and owns a menu bar (regular), lives in the menu bar only (accessory) or shows
// nothing at all (prohibited), and its requests to come to the front or to end.
// One per process, as the desktop knows only one; the scenes set it, tests read it.
class Application : public QObject
{
    Q_OBJECT

public:
    enum class Policy { regular, accessory, prohibited };
    Q_ENUM(Policy)

    static Application &shared();

    Policy policy() const { return m_policy; }
    void setPolicy(Policy policy);
    Q_SIGNAL void policyChanged();

    // Brings the application's windows to the front, ignoring other applications.
    void activate();
    Q_SIGNAL void activated();
    int activations() const { return m_activations; }

    // Ends the main loop; the process then exits with status 0.
    void terminate();
    bool terminating() const { return m_terminating; }

    // Whether a window that can become the main window is on screen: a normal
    // top-level window, not the menu-bar panel, a popup or a tool window. Without
    // a GUI there is none.
    bool mainWindowVisible() const;

private:
    Application() = default;

    Policy m_policy = Policy::regular;
    int m_activations = 0;
    bool m_terminating = false;
};
