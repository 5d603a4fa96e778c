#pragma once

#include <QObject>
#include <QTimer>

class AppModel;
class MainWindowScene;
class SceneEngine;

// Once the window has rested on a page (or the Ask panel) for a moment, gives back
// what the pages left behind: the renderer's cached pipelines and glyph textures,
// the compiled pages no view uses, the script heap's garbage, and what the
// allocator then keeps free. The page shown builds what it needs again. While the
// window is open, what the allocator keeps free after the live pages' steady
// churn goes back once a minute too.
class SceneRelief : public QObject
{
    Q_OBJECT

public:
    SceneRelief(SceneEngine &engines, AppModel *model, MainWindowScene &window, QObject *parent = nullptr);

    static constexpr int kRestMs = 3000;
    // The threaded renderer lets go of its resources at its next frame.
    static constexpr int kReleaseMs = 1000;
    static constexpr int kTrimMs = 60000;

private:
    void rested();

    SceneEngine &m_engines;
    MainWindowScene &m_window;
    QTimer m_rest;
    QTimer m_trim;
};
