/*
 * Selects Qt's software renderer outside macOS and reports whether it is in use.
 */
#include "SceneRenderer.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

namespace SceneRenderer {

void choose()
{
#ifndef Q_OS_MACOS
    // A renderer asked for in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
#endif
}

// A backend set in code wins over the environment variable. After choose() has picked the software
// renderer, Qt reports the backend as "software".
bool software()
{
    const QString name = QQuickWindow::sceneGraphBackend().isEmpty() ? qEnvironmentVariable("QT_QUICK_BACKEND")
                                                                     : QQuickWindow::sceneGraphBackend();
    return name == QLatin1String("software") || name == QLatin1String("softwarecontext");
}

} // namespace SceneRenderer
