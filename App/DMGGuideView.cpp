/*
 * Draws the install guide's view off screen and saves it as a PNG. The fonts are registered before
 * the view is built, and the file is opened only once there are bytes to write.
 */
#include "DMGGuideView.h"

#include "AppViews.h"
#include "Console.h"
#include "OffscreenWindow.h"
#include "ZorFont.h"

#include <QQmlEngine>
#include <QUrl>

namespace DMGGuideView {

int render(const QString &path)
{
    ZorFont::registerFonts();
    QQmlEngine engine;
    OffscreenWindow window(engine, AppViews::own(QStringLiteral("DMGGuideView")), {}, size, scale);
    const QByteArray png = OffscreenWindow::png(window.capture());
    // Covers a view that failed to load as well as a failed encoding, since png() gives no bytes
    // for a null image.
    if (png.isEmpty()) {
        Console::line(QStringLiteral("Could not render the guide."));
        return 1;
    }
    if (!OffscreenWindow::writeFile(png, path)) {
        Console::line(QStringLiteral("Could not write the guide to ") + path + QStringLiteral("."));
        return 1;
    }
    Console::line(path);
    return 0;
}

} // namespace DMGGuideView
