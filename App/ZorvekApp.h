#pragma once

#include "AppDelegate.h"
#include "SceneEngine.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppModel;
class MainWindowScene;
class MenuBarExtra;
class MenuBarState;
class SceneRelief;

// The graphical application: registers the fonts, takes the process's one store,
// and shows two scenes, the main window and the menu-bar extra, whose delegate
// decides the Dock presence and when the process ends.
class ZorvekApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The process has one application.")

public:
    // Runs the application until it is asked to quit; returns the exit status.
    // A second start hands "reopen" to the copy already running and ends.
    static int main(int &argc, char **argv);

    // The running copy's name on the desktop: one per user and data folder.
    static QString instanceName();

    // The fonts, the store (AppModel::shared(), built here with its start-up) and
    // its menu-bar state.
    explicit ZorvekApp(QObject *parent = nullptr);
    ~ZorvekApp() override;

    // Builds both scenes, then tells the delegate the launch finished.
    void launch();
    // The program was started again while running.
    void reopen();

    AppModel *model() const { return m_model; }
    MenuBarState *menuBar() const { return m_menuBar; }
    AppDelegate &delegate() { return m_delegate; }
    MainWindowScene &mainWindow() const { return *m_main; }
    MenuBarExtra &menuBarExtra() const { return *m_extra; }
    SceneEngine &engines() { return m_engines; }

    // For the menu-bar panel: a regular application again, the main window
    // opened and brought to the front.
    Q_INVOKABLE void openMain();
    // For the menu-bar panel: opens the window with that id ("main").
    Q_INVOKABLE void openWindow(const QString &id);
    // A regular application again: Dock icon and menu bar.
    Q_INVOKABLE void makeRegular();
    // Brings the application to the front, ignoring other applications.
    Q_INVOKABLE void activate();
    // Ends a running boost session first, as its End button does, so that the
    // slowed processes are put back before the process goes.
    Q_INVOKABLE void terminate();

private:
    void lastWindowClosed();

    AppDelegate m_delegate;
    AppModel *m_model;
    MenuBarState *m_menuBar;
    SceneEngine m_engines;
    std::unique_ptr<MainWindowScene> m_main;
    std::unique_ptr<MenuBarExtra> m_extra;
    std::unique_ptr<SceneRelief> m_relief;
};
