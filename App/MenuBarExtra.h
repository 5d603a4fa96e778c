#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>

#include <memory>

class AppModel;
class MenuBarLabel;
class SceneEngine;
class QSystemTrayIcon;

// The menu-bar extra as an item of the desktop's system tray: in the tray while
// the menu-bar mode is on, its label (a symbol and a short text) drawn into the
// item's icon and tooltip, and a click opens the menu-bar panel in a small
// frameless window beside the item, inside the screen. The label needs no scene;
// the panel's window exists only while it is open.
class MenuBarExtra : public QObject
{
    Q_OBJECT

public:
    // `scene` is handed to the panel: it opens windows by id, activates, quits.
    MenuBarExtra(SceneEngine &engines, AppModel *model, QObject *scene, QObject *parent = nullptr);
    ~MenuBarExtra() override;

    // The inserted binding: reads the menu-bar mode; writing it sets the mode,
    // which stores "menuBar" when it changes (the item removed from the tray).
    bool inserted() const;
    void setInserted(bool on);

    // Whether the item is in the tray now.
    bool shown() const;
    // What the tray shows: the label drawn, and its text (or the program's name).
    QImage icon() const;
    QString toolTip() const;

    // Opens the panel beside the item, or closes it when it is open.
    void togglePanel();
    // The panel's window while it is open.
    QQuickWindow *panel() const { return m_panel; }

private:
    void follow();
    void redraw();
    void buildPanel();
    void placePanel();
    void panelHidden();

    SceneEngine &m_engines;
    AppModel *m_model;
    QObject *m_scene;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    std::unique_ptr<MenuBarLabel> m_label;
    QPointer<QQuickWindow> m_panel;
};
