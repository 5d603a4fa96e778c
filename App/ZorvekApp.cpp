#include "ZorvekApp.h"

#include "MainWindowScene.h"
#include "SceneRelief.h"
#include "SceneRenderer.h"
#include "MenuBarExtra.h"
#include "BoostModel.h"
#include "Store/AppModel.h"
#include "ZorFont.h"

#include "Platform/Application.h"
#include "Platform/SingleInstance.h"
#include "System/Paths.h"

#include <QApplication>
#include <QCryptographicHash>

#include <unistd.h>

int ZorvekApp::main(int &argc, char **argv)
{
    // The tray item needs the widgets' application object.
    QApplication qapp(argc, argv);
    // The delegate decides when closing the last window ends the program.
    qapp.setQuitOnLastWindowClosed(false);
    SingleInstance instance(instanceName());
    if (!instance.claim())
        return 0;
    ZorvekApp app;
    connect(&instance, &SingleInstance::reopenRequested, &app, &ZorvekApp::reopen);
    app.launch();
    const int status = qapp.exec();
    // However the loop was ended, a session still running ends now.
    app.model()->boost()->stop();
    // The store is never released; its queued work ends before the process does.
    app.model()->waitForEngine();
    app.model()->waitForBackground();
    return status;
}

QString ZorvekApp::instanceName()
{
    // The channel is this machine's, so the real user counts, not a simulated one.
    const QByteArray key = QByteArray::number(getuid()) + ':' + Paths::support().toUtf8();
    return QStringLiteral("zorvek-")
           + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
}

ZorvekApp::ZorvekApp(QObject *parent)
    : QObject(parent)
{
    SceneRenderer::choose();
    ZorFont::registerFonts();
    m_model = AppModel::shared();
    m_menuBar = m_model->menuBar();
}

ZorvekApp::~ZorvekApp() = default;

void ZorvekApp::launch()
{
    m_main = std::make_unique<MainWindowScene>(m_engines, m_model);
    connect(m_main.get(), &MainWindowScene::closed, this, &ZorvekApp::lastWindowClosed);
    m_extra = std::make_unique<MenuBarExtra>(m_engines, m_model, this);
    m_relief = std::make_unique<SceneRelief>(m_engines, m_model, *m_main);
    m_main->open();
    m_delegate.applicationDidFinishLaunching();
}

void ZorvekApp::reopen()
{
    if (m_delegate.applicationShouldHandleReopen(m_main->hasVisibleWindow())) {
        m_main->open();
        Application::shared().activate();
    }
}

void ZorvekApp::lastWindowClosed()
{
    if (m_delegate.applicationShouldTerminateAfterLastWindowClosed())
        terminate();
}

void ZorvekApp::openWindow(const QString &id)
{
    if (id == QLatin1String(MainWindowScene::id))
        m_main->open();
}

void ZorvekApp::makeRegular()
{
    Application::shared().setPolicy(Application::Policy::regular);
}

void ZorvekApp::activate()
{
    Application::shared().activate();
}

void ZorvekApp::openMain()
{
    makeRegular();
    openWindow(QLatin1String(MainWindowScene::id));
    activate();
}

void ZorvekApp::terminate()
{
    m_model->boost()->stop();
    Application::shared().terminate();
}
