#pragma once

#include <QObject>
#include <QSet>

#include <memory>

class QQmlEngine;

// The QML engine the scenes' windows share. It is made when a window is built and
// goes, with its compiled views, type data and script heap, once no window it
// built is left; what the allocator then keeps free goes back to the system.
class SceneEngine : public QObject
{
    Q_OBJECT

public:
    explicit SceneEngine(QObject *parent = nullptr);
    ~SceneEngine() override;

    // The engine, made when there is none.
    QQmlEngine &engine();
    // Keeps the engine while `window` lives; when it goes, the engine goes with the
    // last window, or gives back what only that window used.
    void hold(QObject *window);
    // Whether there is an engine now.
    bool alive() const { return m_engine != nullptr; }
    // Drops the compiled views no window shows and the script heap's garbage.
    void tidy();

    // The engine has gone and its memory was given back.
    Q_SIGNAL void released();

private:
    void windowGone(QObject *window);
    void relieve();

    // A closed window's renderer lets go of its buffers on its own thread.
    static constexpr int kReleaseDelayMs = 1000;
    // Past the thread pools' expiry of idle threads (30 s).
    static constexpr int kLateReliefMs = 35000;

    std::unique_ptr<QQmlEngine> m_engine;
    QSet<QObject *> m_windows;
};
