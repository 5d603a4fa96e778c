#pragma once

#include "GameController.h"
#include "GamepadState.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

// The connected game controllers and their input, through SDL's game-controller
// layer. Lives on the main thread, which pumps SDL's events: often while a
// controller is connected, now and then otherwise to notice one arriving. Input
// reaches the program whether or not it is the frontmost application.
class GameControllers : public QObject
{
    Q_OBJECT

public:
    // Opens every controller connected now; without the subsystem the list stays empty.
    explicit GameControllers(QObject *parent = nullptr);
    ~GameControllers() override;

    // In the order they were connected.
    QList<GameController> controllers() const;

    // Handles what SDL has queued: connections, disconnections and input.
    void pump();

    // Paused, nothing is pumped; on resuming, what was queued meanwhile is handled at once.
    void setPaused(bool paused);
    bool paused() const { return m_paused; }

    Q_SIGNAL void controllerConnected();
    Q_SIGNAL void controllerDisconnected();
    // Any element of a controller's extended profile changed; `state` is all of it now.
    Q_SIGNAL void gamepadChanged(quint64 id, const GamepadState &state);

private:
    struct Device;
    bool open(int deviceIndex);
    bool close(qint32 instanceId);
    void schedule();

    bool m_ready = false;
    bool m_paused = false;
    std::vector<std::unique_ptr<Device>> m_devices;
    QTimer m_pump;
};
