#include "SceneRelief.h"

#include "MainWindowScene.h"
#include "Platform/MemoryRelief.h"
#include "Store/AppModel.h"

#include <QQmlEngine>
#include <QQuickWindow>

SceneRelief::SceneRelief(QQmlEngine &engine, AppModel *model, MainWindowScene &window, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_window(window)
{
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMs);
    connect(&m_rest, &QTimer::timeout, this, &SceneRelief::rested);
    connect(model, &AppModel::pageChanged, &m_rest, qOverload<>(&QTimer::start));
    connect(model, &AppModel::zorOpenChanged, &m_rest, qOverload<>(&QTimer::start));
}

void SceneRelief::rested()
{
    QQuickWindow *window = m_window.window();
    if (!window)
        return;
    window->releaseResources();
    window->update();
    m_engine.trimComponentCache();
    m_engine.collectGarbage();
    QTimer::singleShot(kReleaseMs, this, [] { MemoryRelief::giveBack(); });
}
