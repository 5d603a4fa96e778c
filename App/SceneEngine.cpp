#include "SceneEngine.h"

#include "Brand/MascotImages.h"

#include "Platform/MemoryRelief.h"

#include <QQmlEngine>
#include <QTimer>

SceneEngine::SceneEngine(QObject *parent)
    : QObject(parent)
{
}

SceneEngine::~SceneEngine()
{
    for (QObject *window : std::as_const(m_windows))
        window->disconnect(this);
}

QQmlEngine &SceneEngine::engine()
{
    if (!m_engine)
        m_engine = std::make_unique<QQmlEngine>();
    return *m_engine;
}

void SceneEngine::hold(QObject *window)
{
    if (!window || m_windows.contains(window))
        return;
    m_windows.insert(window);
    connect(window, &QObject::destroyed, this, [this, window] { windowGone(window); });
}

void SceneEngine::windowGone(QObject *window)
{
    m_windows.remove(window);
    // Never from inside the window's own deletion.
    QTimer::singleShot(kReleaseDelayMs, this, &SceneEngine::relieve);
}

void SceneEngine::relieve()
{
    if (!m_engine)
        return;
    if (m_windows.isEmpty()) {
        m_engine.reset();
        MascotImages::clear();
        MemoryRelief::giveBack();
        // The worker threads the window kept busy end once idle for a while, and
        // what they held is free only then.
        QTimer::singleShot(kLateReliefMs, this, [this] {
            if (!m_engine)
                MemoryRelief::giveBack();
        });
        emit released();
        return;
    }
    // Another window still uses the engine.
    tidy();
    MemoryRelief::giveBack();
}

void SceneEngine::tidy()
{
    if (!m_engine)
        return;
    m_engine->trimComponentCache();
    m_engine->collectGarbage();
}
