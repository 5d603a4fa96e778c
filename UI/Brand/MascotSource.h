#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The mascot pictures for views: `MascotImages.source(mood)` gives the address of the
// cut-out picture for the current palette, served from the picture cache by the
// "mascot" image provider, which the singleton installs on its engine.
// `MascotImages.shadow(mood, radius, color)` gives its soft shadow, blurred once on
// the processor at the size asked for ("mascotshadow" provider): the picture's
// frame grown by `shadowMargin(radius)` on each side.
class MascotSource : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MascotImages)
    QML_SINGLETON

public:
    // "image://mascot/<key>", or an empty address when the mood has no picture (the
    // caller then draws what it shows without one).
    Q_INVOKABLE QUrl source(const QString &mood) const;
    // The shadow's address, or an empty one when the mood has no picture. `radius` is
    // in device pixels, as a Gaussian blur's.
    Q_INVOKABLE QUrl shadow(const QString &mood, qreal radius, const QColor &color) const;
    // How far the shadow of `radius` device pixels reaches past the picture's frame.
    Q_INVOKABLE static int shadowMargin(qreal radius);
    // The picture's alpha, fitted into `size` less the margins, blurred and tinted.
    static QImage shadowImage(const QImage &picture, qreal radius, const QColor &color, QSize size);

    static MascotSource *create(QQmlEngine *engine, QJSEngine *);

private:
    MascotSource() = default;
};
