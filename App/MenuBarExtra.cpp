/*
 * Keeps a tray item in step with the store's menu-bar mode and opens a panel from it. The mode is
 * the single source of truth: setInserted writes only there, and the change signal comes back
 * through follow, which shows or hides the item. Label changes go through redraw. A click builds
 * the panel on demand, and hiding it by whatever route queues panelHidden, which discards the
 * window.
 */
#include "MenuBarExtra.h"

#include "AppViews.h"
#include "MenuBarLabel.h"
#include "MenuBarState.h"
#include "PanelPlacement.h"
#include "SceneEngine.h"
#include "Store/AppModel.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlError>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>

MenuBarExtra::MenuBarExtra(SceneEngine &engines, AppModel *model, QObject *scene, QObject *parent)
    : QObject(parent)
    , m_engines(engines)
    , m_model(model)
    , m_scene(scene)
    , m_tray(std::make_unique<QSystemTrayIcon>())
    , m_label(std::make_unique<MenuBarLabel>(m_model->sampler()))
{
    connect(m_label.get(), &MenuBarLabel::changed, this, &MenuBarExtra::redraw);
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            togglePanel();
    });
    connect(m_model->menuBar(), &MenuBarState::valueChanged, this, &MenuBarExtra::follow);
    // The icon is set before follow can show the item, so the tray does not appear without one.
    redraw();
    follow();
}

MenuBarExtra::~MenuBarExtra()
{
    // The panel has no QObject parent, so it is deleted here; when there is none, this does
    // nothing.
    delete m_panel;
}

bool MenuBarExtra::inserted() const
{
    return m_model->menuBar()->value();
}

void MenuBarExtra::setInserted(bool on)
{
    m_model->menuBar()->setValue(on);
}

bool MenuBarExtra::shown() const
{
    return m_tray->isVisible();
}

QImage MenuBarExtra::icon() const
{
    return m_label->image();
}

QString MenuBarExtra::toolTip() const
{
    const QString text = m_label->text();
    return text.isEmpty() ? QStringLiteral("Zorvek") : text;
}

void MenuBarExtra::follow()
{
    m_tray->setVisible(inserted());
    if (!inserted() && m_panel)
        m_panel->hide();
}

void MenuBarExtra::redraw()
{
    // The tray is told only of a label that changed.
    m_tray->setIcon(QIcon(QPixmap::fromImage(m_label->image())));
    m_tray->setToolTip(toolTip());
}

void MenuBarExtra::togglePanel()
{
    // A panel hidden a moment ago may still exist, as its removal is queued; a click then shows
    // that same window again.
    if (m_panel && m_panel->isVisible()) {
        m_panel->hide();
        return;
    }
    if (!m_panel)
        buildPanel();
    if (!m_panel)
        return;
    // Placed before it is shown, so it does not appear elsewhere and then jump.
    placePanel();
    m_panel->show();
    m_panel->raise();
    m_panel->requestActivate();
}

void MenuBarExtra::buildPanel()
{
    QQmlComponent component(&m_engines.engine(), AppViews::own(QStringLiteral("MenuBarPanelWindow")));
    QObject *object = component.createWithInitialProperties({
        {QStringLiteral("app"), QVariant::fromValue<QObject *>(m_model)},
        {QStringLiteral("scene"), QVariant::fromValue(m_scene)},
        {QStringLiteral("panel"), AppViews::module(QStringLiteral("MenuBarPanel"))},
    });
    for (const QQmlError &e : component.errors())
        qWarning("%s", qPrintable(e.toString()));
    m_panel = qobject_cast<QQuickWindow *>(object);
    // Either creation failed and object is null, or the root is not a window and must be deleted
    // here. m_panel stays null, and togglePanel gives up.
    if (!m_panel) {
        delete object;
        return;
    }
    m_engines.hold(m_panel);
    // A panel that grows (its games menu open) stays beside the item and on the screen.
    connect(m_panel, &QWindow::heightChanged, this, [this] {
        if (m_panel && m_panel->isVisible())
            placePanel();
    });
    connect(m_panel, &QWindow::visibleChanged, this, [this](bool visible) {
        // Queued, so the window is not discarded from inside its own signal.
        if (!visible)
            QMetaObject::invokeMethod(this, &MenuBarExtra::panelHidden, Qt::QueuedConnection);
    });
}

void MenuBarExtra::panelHidden()
{
    // A closed panel keeps no scene: the next click builds it again.
    if (!m_panel || m_panel->isVisible())
        return;
    QQuickWindow *gone = m_panel;
    // Cleared before the deferred deletion, so a click in between builds a new panel instead of
    // reusing a dying one.
    m_panel = nullptr;
    gone->disconnect(this);
    gone->deleteLater();
}

void MenuBarExtra::placePanel()
{
    // Beside the item, inside the screen it is on; without a tray to ask, at the top
    // right of the main screen.
    const QRect item = m_tray->geometry();
    QScreen *screen = item.isValid() ? QGuiApplication::screenAt(item.center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // For a 24 × 24 item at (1300, 0), a 1440 × 900 screen with its top 24 pixels reserved and a
    // 320 × 400 panel, centring gives x 1152; the right edge limits it to 1120, and the gap puts y
    // at 28.
    m_panel->setPosition(PanelPlacement::place(item, screen->geometry(), screen->availableGeometry(), m_panel->size()));
}
