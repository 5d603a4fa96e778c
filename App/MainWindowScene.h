#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QSize>
#include <QString>

class AppModel;
class SceneEngine;

// The scene of the main window, id "main": at most one window titled "Zorvek",
// 1440 × 900 when first made and never smaller than 1200 × 780, hosting the
// store's root view with its splash, rebuilt at every theme change. Closing the
// window destroys it with all its views; opening again builds a new one, where
// the last one was, with a new root view; the QML engine goes with the last
// window that uses it. No command makes a second one.
class MainWindowScene : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *id = "main";
    static constexpr QSize defaultSize{1440, 900};
    static constexpr QSize minimumSize{1200, 780};

    MainWindowScene(SceneEngine &engines, AppModel *model, QObject *parent = nullptr);
    ~MainWindowScene() override;

    // Shows the window, building it when there is none, and raises it.
    void open();

    // The window while it exists; nullptr once it has closed.
    QQuickWindow *window() const { return m_window; }
    bool hasVisibleWindow() const;
    // What went wrong building the window's view; empty when nothing did.
    QString error() const { return m_error; }

    // The window has closed and its views are gone.
    Q_SIGNAL void closed();

private:
    void build();
    void windowClosed();

    SceneEngine &m_engines;
    AppModel *m_model;
    QPointer<QQuickWindow> m_window;
    QRect m_lastGeometry;
    QString m_error;
};
