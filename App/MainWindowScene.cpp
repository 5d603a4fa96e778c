#include "MainWindowScene.h"

#include "AppSettings.h"
#include "AppViews.h"
#include "ControllerModel.h"
#include "SceneEngine.h"
#include "Store/AppModel.h"

#include "Platform/Application.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickWindow>

MainWindowScene::MainWindowScene(SceneEngine &engines, AppModel *model, QObject *parent)
    : QObject(parent)
    , m_engines(engines)
    , m_model(model)
{
}

MainWindowScene::~MainWindowScene()
{
    // A window going away hides itself first; that is no close to act on.
    if (m_window)
        m_window->disconnect(this);
    delete m_window;
}

bool MainWindowScene::hasVisibleWindow() const
{
    return m_window && m_window->isVisible();
}

void MainWindowScene::open()
{
    if (!m_window)
        build();
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void MainWindowScene::build()
{
    QQmlComponent component(&m_engines.engine(), AppViews::own(QStringLiteral("MainWindow")));
    const QVariantMap properties{
        {QStringLiteral("app"), QVariant::fromValue<QObject *>(m_model)},
        {QStringLiteral("root"), AppViews::module(QStringLiteral("RootView"))},
    };
    QObject *object = component.createWithInitialProperties(properties);
    m_error.clear();
    for (const QQmlError &e : component.errors())
        m_error += e.toString() + QLatin1Char('\n');
    m_window = qobject_cast<QQuickWindow *>(object);
    if (!m_window) {
        delete object;
        qWarning("The main window could not be built: %s", qPrintable(m_error));
        return;
    }
    m_engines.hold(m_window);
    m_model->controllers()->setListening(true);
    // A window opened again comes back where the last one was.
    if (m_lastGeometry.isValid())
        m_window->setGeometry(m_lastGeometry);
    connect(m_window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible)
            return;
        m_lastGeometry = m_window->geometry();
        // Once the close has gone through; the window is deleted from the event loop.
        QMetaObject::invokeMethod(this, &MainWindowScene::windowClosed, Qt::QueuedConnection);
    });
}

void MainWindowScene::windowClosed()
{
    if (!m_window || m_window->isVisible())
        return;
    QQuickWindow *gone = m_window;
    m_window = nullptr;
    gone->disconnect(this);
    gone->deleteLater();
    // Nothing shows the controllers until a window is built again.
    m_model->controllers()->setListening(false);
    // In menu-bar mode the program stays, without a Dock icon.
    if (AppSettings::menuBar())
        Application::shared().setPolicy(Application::Policy::accessory);
    emit closed();
}
