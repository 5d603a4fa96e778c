/*
 * Renders a QML view without a visible window and hands the picture out as an image, PNG bytes or
 * a file. The constructor loads the view, prepares a target (a bitmap for the software renderer,
 * else an OpenGL texture) and draws a first frame. Later scene changes start a timer that draws
 * the next frame, so the view goes on living while the event loop turns. capture() draws once more
 * and reads the target. A non-empty m_error marks a window that cannot draw, and capture() then
 * returns a null image.
 */
#include "OffscreenWindow.h"

#include "SceneRenderer.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlComponent>
#include <QQmlError>
#include <QQuickGraphicsDevice>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// The program's views import the "Zorvek" module, linked in statically.
Q_IMPORT_QML_PLUGIN(ZorvekPlugin)

OffscreenWindow::OffscreenWindow(QQmlEngine &engine, const QUrl &view, const QVariantMap &properties, QSize size,
                                 qreal pixelRatio)
    : m_size(size)
    , m_ratio(pixelRatio)
    , m_context(std::make_unique<QOpenGLContext>())
    , m_surface(std::make_unique<QOffscreenSurface>())
    , m_control(std::make_unique<QQuickRenderControl>())
    , m_window(std::make_unique<QQuickWindow>(m_control.get()))
{
    m_window->setGeometry(0, 0, size.width(), size.height());
    m_window->setColor(Qt::black);

    QQmlComponent component(&engine, view);
    QObject *object = component.createWithInitialProperties(properties);
    for (const QQmlError &e : component.errors())
        m_error += e.toString() + QLatin1Char('\n');
    // The cast gives null for a root that is no QQuickItem; that object is not owned by m_view and
    // is deleted below.
    m_view.reset(qobject_cast<QQuickItem *>(object));
    if (!m_view) {
        delete object;
        // Loading can succeed with the wrong kind of root and report no errors. A text is set all
        // the same, because capture() takes an empty m_error to mean the window can draw.
        if (m_error.isEmpty())
            m_error = QStringLiteral("not a view");
        qWarning("%s: %s", qPrintable(view.toString()), qPrintable(m_error));
        return;
    }
    m_view->setParentItem(m_window->contentItem());
    m_view->setSize(size);
    if (!prepareTarget())
        m_error = SceneRenderer::software() ? QStringLiteral("the scene cannot be drawn")
                                            : QStringLiteral("no OpenGL context to draw with");
    // Also true when the component reported errors but still made a view; such a window is not
    // drawn either.
    if (!m_error.isEmpty()) {
        qWarning("%s: %s", qPrintable(view.toString()), qPrintable(m_error));
        return;
    }
    m_nextFrame.setSingleShot(true);
    // Requests within about 16 ms are gathered into one frame, roughly 60 frames a second at most.
    m_nextFrame.setInterval(16);
    QObject::connect(&m_nextFrame, &QTimer::timeout, &m_nextFrame, [this] { frame(); });
    const auto request = [this] {
        // A running timer is left alone; restarting it at each request would put the frame off for
        // as long as requests keep coming.
        if (!m_nextFrame.isActive())
            m_nextFrame.start();
    };
    QObject::connect(m_control.get(), &QQuickRenderControl::renderRequested, &m_nextFrame, request);
    QObject::connect(m_control.get(), &QQuickRenderControl::sceneChanged, &m_nextFrame, request);
    frame();
}

bool OffscreenWindow::prepareTarget()
{
    if (!SceneRenderer::software())
        return prepareGLTarget();
    // The target is measured in device pixels: a size of 1100 by 760 at a ratio of 2 needs 2200 by
    // 1520. An image that cannot be allocated is null.
    m_bitmap = QImage(m_size * m_ratio, QImage::Format_ARGB32_Premultiplied);
    if (m_bitmap.isNull())
        return false;
    m_bitmap.setDevicePixelRatio(m_ratio);
    m_bitmap.fill(Qt::transparent);
    // The software renderer needs no initialize(): it has no graphics device.
    m_window->setRenderTarget(QQuickRenderTarget::fromPaintDevice(&m_bitmap));
    return true;
}

bool OffscreenWindow::prepareGLTarget()
{
    if (!m_context->create())
        return false;
    // The surface takes the format the context really got, as the two must be compatible for
    // makeCurrent().
    m_surface->setFormat(m_context->format());
    m_surface->create();
    // The device must be set before initialize(), or Qt Quick would set up a context of its own
    // and the texture below would not belong to it.
    m_window->setGraphicsDevice(QQuickGraphicsDevice::fromOpenGLContext(m_context.get()));
    if (!m_control->initialize() || !m_context->makeCurrent(m_surface.get()))
        return false;
    const QSize pixels = m_size * m_ratio;
    QOpenGLFunctions *gl = m_context->functions();
    gl->glGenTextures(1, &m_texture);
    gl->glBindTexture(GL_TEXTURE_2D, m_texture);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width(), pixels.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    // This framebuffer serves capture(), which reads the texture's pixels through it; the scene
    // itself is given the texture as its target.
    gl->glGenFramebuffers(1, &m_framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    const bool complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_context->defaultFramebufferObject());
    QQuickRenderTarget target = QQuickRenderTarget::fromOpenGLTexture(m_texture, pixels);
    target.setDevicePixelRatio(m_ratio);
    m_window->setRenderTarget(target);
    return complete;
}

// The members are taken down by hand because the order matters: view, window and render control,
// then the texture they drew into, and the context last. With the software renderer the context
// was never created, so the OpenGL steps are skipped.
OffscreenWindow::~OffscreenWindow()
{
    m_nextFrame.stop();
    // The scene goes first, with the context current, as its GPU resources live there.
    if (m_context->isValid())
        m_context->makeCurrent(m_surface.get());
    m_view.reset();
    m_window.reset();
    m_control.reset();
    if (m_context->isValid() && QOpenGLContext::currentContext() == m_context.get()) {
        QOpenGLFunctions *gl = m_context->functions();
        gl->glDeleteFramebuffers(1, &m_framebuffer);
        gl->glDeleteTextures(1, &m_texture);
        m_context->doneCurrent();
    }
}

void OffscreenWindow::frame()
{
    // The render control leaves each step to its user, and the order is fixed: items settle their
    // layout, the scene is copied to the renderer, then it is drawn, with the last two inside one
    // begun frame.
    m_control->polishItems();
    m_control->beginFrame();
    m_control->sync();
    m_control->render();
    m_control->endFrame();
}

QImage OffscreenWindow::capture()
{
    if (!m_error.isEmpty())
        return {};
    // The frame drawn next includes whatever the pending one would have shown.
    m_nextFrame.stop();
    frame();
    // A copy, because m_bitmap is drawn over by later frames and dies with this object.
    if (SceneRenderer::software())
        return m_bitmap.copy();
    // Another context may have become current since the last frame, and the calls below act on the
    // current one.
    if (!m_context->makeCurrent(m_surface.get()))
        return {};
    const QSize pixels = m_size * m_ratio;
    // Matches the bytes glReadPixels() delivers. At four bytes a pixel the rows need no padding,
    // so they can be read straight into the image.
    QImage image(pixels, QImage::Format_RGBA8888_Premultiplied);
    QOpenGLFunctions *gl = m_context->functions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl->glReadPixels(0, 0, pixels.width(), pixels.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_context->defaultFramebufferObject());
    // OpenGL's rows run from the bottom up.
    image = image.mirrored();
    image.setDevicePixelRatio(m_ratio);
    return image;
}

QByteArray OffscreenWindow::png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // A null image and a failed encoding both give an empty array, the one failure sign callers
    // need to test.
    if (image.isNull() || !writer.write(image))
        return {};
    return bytes;
}

bool OffscreenWindow::writeFile(const QByteArray &bytes, const QString &path)
{
    QFile file(path);
    // QFile buffers what it is given, so the full count from write() does not yet mean the bytes
    // were passed on; flush() brings a late failure, such as a full disk, into the result.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}
