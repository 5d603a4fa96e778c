#pragma once

#include <QImage>
#include <QQuickView>
#include <QRectF>
#include <QString>

#include <memory>

// The gallery scene in a window of its own, rendered in one theme and grabbed.
class GalleryShot
{
public:
    // Rewrites the palette for the theme ("extreme" or any other name) and loads the scene.
    explicit GalleryShot(const QString &theme);

    // Empty when the scene loaded; the QML errors otherwise.
    QString error() const { return m_error; }

    // Shows the window, lets it run for a while (entrances finish) and grabs it.
    QImage grab(int settleMs);

    // The scene rectangle of the item with an objectName; empty when there is none.
    QRectF rectOf(const QString &objectName) const;

private:
    std::unique_ptr<QQuickView> m_view;
    QString m_error;
};
