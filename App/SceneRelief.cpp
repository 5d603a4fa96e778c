/*
 * Two timers hand memory back: a single-shot one, started over by page and Ask-panel changes,
 * leads to the full clean-up in rested(), while a repeating one only calls on the allocator as
 * long as the main window exists.
 */
#include "SceneRelief.h"

#include "MainWindowScene.h"
#include "Platform/MemoryRelief.h"
#include "SceneEngine.h"
#include "Store/AppModel.h"

#include <QQmlEngine>
#include <QQuickWindow>

SceneRelief::SceneRelief(SceneEngine &engines, AppModel *model, MainWindowScene &window, QObject *parent)
    : QObject(parent)
    , m_engines(engines)
    , m_window(window)
{
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMs);
    connect(&m_rest, &QTimer::timeout, this, &SceneRelief::rested);
    // start() on a running timer begins its interval again, so several quick changes lead to one
    // clean-up, 3 s after the last.
    connect(model, &AppModel::pageChanged, &m_rest, qOverload<>(&QTimer::start));
    connect(model, &AppModel::zorOpenChanged, &m_rest, qOverload<>(&QTimer::start));
    m_trim.setInterval(kTrimMs);
    connect(&m_trim, &QTimer::timeout, this, [this] {
        if (m_window.window())
            MemoryRelief::giveBack();
    });
    m_trim.start();
}

void SceneRelief::rested()
{
    QQuickWindow *window = m_window.window();
    if (!window || !m_engines.alive())
        return;
    window->releaseResources();
    // Asks for the frame in which the resources go; a still scene might draw none by itself.
    window->update();
    m_engines.tidy();
    QTimer::singleShot(kReleaseMs, this, [] { MemoryRelief::giveBack(); });
}
