/*
 * Paints an application's icon centred in the item, or a rounded tile with a controller symbol
 * when there is no image. setPath() fetches the image when the path changes, and paint() draws
 * from the kept one.
 */
#include "GameIcon.h"

#include "BundleIcons.h"
#include "SymbolIcon.h"
#include "Theme.h"

#include "Platform/AppBundle.h"

#include <QPainter>

GameIcon::GameIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void GameIcon::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    // Set before the signal, since generic shares pathChanged and reads m_image.
    m_image = bundleIcon(path);
    emit pathChanged();
    update();
}

QImage GameIcon::bundleIcon(const QString &bundle)
{
    const QString file = AppBundle::iconOf(bundle);
    return file.isEmpty() ? QImage() : BundleIcons::image(file);
}

void GameIcon::paint(QPainter *painter)
{
    const qreal side = std::min(width(), height());
    // The largest centred square: an item of 60 by 40 gives a side of 40 at (10, 0).
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    if (!m_image.isNull()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(box, m_image);
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Theme::role(Palette::border), 1));
    painter->setBrush(Theme::role(Palette::field));
    // Half a unit inwards keeps the outline, 1 wide, inside the box.
    painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), side * 0.22, side * 0.22);
    const qreal inner = side * 0.55;
    SymbolIcon::draw(painter, QRectF(box.center().x() - inner / 2, box.center().y() - inner / 2, inner, inner),
                     QStringLiteral("gamecontroller"), Theme::role(Palette::textSecondary));
}
