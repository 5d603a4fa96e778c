#include "MainWindowScene.h"

#include "AppSettings.h"
#include "AppViews.h"
#include "Store/AppModel.h"

#include "Platform/Application.h"
#include "Platform/MemoryRelief.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickWindow>
#include <QTimer>

MainWindowScene::MainWindowScene(QQmlEngine &engine, AppModel *model, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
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
    QQmlComponent component(&m_engine, AppViews::own(QStringLiteral("MainWindow")));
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
    // The closed window's scene goes back to the system: the compiled pages no view
    // uses any more, the script heap's garbage, and what the allocator keeps free
    // once the renderer has let go of its buffers.
    connect(gone, &QObject::destroyed, this, [this] {
        QTimer::singleShot(kReliefDelayMs, this, [this] {
            m_engine.trimComponentCache();
            m_engine.collectGarbage();
            MemoryRelief::giveBack();
        });
    });
    gone->deleteLater();
    // In menu-bar mode the program stays, without a Dock icon.
    if (AppSettings::menuBar())
        Application::shared().setPolicy(Application::Policy::accessory);
    emit closed();
}
