#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QQmlEngine;
class QQuickItem;
class QQuickRenderControl;
class QQuickWindow;

// A window that is never shown: it hosts one view at a fixed size and draws it
// into a picture of its own, at a chosen pixel ratio, frame by frame while the
// scene changes, as a window on screen does, so layouts, animations and timers
// go on with the main loop between captures. It draws with the renderer the
// windows use: Qt's software renderer into a bitmap, or the GPU-backed one
// (OpenGL) into a texture; where no OpenGL context can be had that one draws
// nothing.
class OffscreenWindow
{
public:
    OffscreenWindow(QQmlEngine &engine, const QUrl &view, const QVariantMap &properties, QSize size,
                    qreal pixelRatio = 1);
    ~OffscreenWindow();
    OffscreenWindow(const OffscreenWindow &) = delete;
    OffscreenWindow &operator=(const OffscreenWindow &) = delete;

    // Empty when the view was built and can be drawn; what went wrong otherwise.
    QString error() const { return m_error; }
    QQuickItem *view() const { return m_view.get(); }

    // The view as it is now, size × pixel ratio pixels; a null image when no
    // bitmap could be made.
    QImage capture();

    // The picture encoded as PNG with no extra properties; empty when it cannot be.
    static QByteArray png(const QImage &image);
    // Writes the bytes to a file plainly (not atomically); false when that fails.
    static bool writeFile(const QByteArray &bytes, const QString &path);

private:
    bool prepareTarget();
    bool prepareGLTarget();
    // Lays out, synchronises and draws the scene once.
    void frame();

    QSize m_size;
    qreal m_ratio;
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QQuickRenderControl> m_control;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_view;
    // The software renderer's target.
    QImage m_bitmap;
    unsigned m_texture = 0;
    unsigned m_framebuffer = 0;
    // A changed scene is drawn at the next frame's time, once.
    QTimer m_nextFrame;
    QString m_error;
};
