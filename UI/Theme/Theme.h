#pragma once

#include "Palette.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The one process-wide palette and the fixed colours around it.
// Views read colours by role; a theme change rewrites the palette in place and the
// shell rebuilds its views, which then read the new colours.
class Theme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor base READ base NOTIFY paletteChanged)
    Q_PROPERTY(QColor fieldHover READ fieldHover NOTIFY paletteChanged)
    Q_PROPERTY(QColor borderHover READ borderHover NOTIFY paletteChanged)
    Q_PROPERTY(QColor border READ border NOTIFY paletteChanged)
    Q_PROPERTY(QColor track READ track NOTIFY paletteChanged)
    Q_PROPERTY(QColor inset READ inset NOTIFY paletteChanged)
    Q_PROPERTY(QColor insetHover READ insetHover NOTIFY paletteChanged)
    Q_PROPERTY(QColor field READ field NOTIFY paletteChanged)
    Q_PROPERTY(QColor text READ text NOTIFY paletteChanged)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY paletteChanged)
    Q_PROPERTY(QColor textMuted READ textMuted NOTIFY paletteChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY paletteChanged)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY paletteChanged)
    Q_PROPERTY(QColor accentLight READ accentLight NOTIFY paletteChanged)
    Q_PROPERTY(QColor backdropCenter READ backdropCenter NOTIFY paletteChanged)
    Q_PROPERTY(QColor backdropMid READ backdropMid NOTIFY paletteChanged)
    Q_PROPERTY(QColor backdropEdge READ backdropEdge NOTIFY paletteChanged)
    Q_PROPERTY(QColor dialogCenter READ dialogCenter NOTIFY paletteChanged)
    Q_PROPERTY(QColor dialogMid READ dialogMid NOTIFY paletteChanged)
    Q_PROPERTY(QColor dialogEdge READ dialogEdge NOTIFY paletteChanged)
    Q_PROPERTY(QColor cardTop READ cardTop NOTIFY paletteChanged)
    Q_PROPERTY(QColor cardBottom READ cardBottom NOTIFY paletteChanged)
    Q_PROPERTY(QColor accentDeep READ accentDeep NOTIFY paletteChanged)
    Q_PROPERTY(QColor sidebar READ sidebar NOTIFY paletteChanged)
    Q_PROPERTY(QVariantList palette READ paletteColors NOTIFY paletteChanged)
    Q_PROPERTY(QColor medium READ medium CONSTANT)
    Q_PROPERTY(QColor high READ high CONSTANT)
    Q_PROPERTY(QColor info READ info CONSTANT)
    Q_PROPERTY(QColor subtleFill READ subtleFill CONSTANT)
    Q_PROPERTY(QColor hoverFill READ hoverFill CONSTANT)
    Q_PROPERTY(bool extreme READ extreme NOTIFY paletteChanged)
    QML_ELEMENT
    QML_SINGLETON

public:
    // The current palette. The first use reads "theme" from the stored settings.
    static Palette &current();
    // Overwrites all 25 entries with the set for a theme name ("extreme" or any other).
    static void apply(const QString &themeName);

    // A palette word as an sRGB colour.
    static QColor color(quint32 word, qreal opacity = 1.0);
    static QColor role(Palette::Role r, qreal opacity = 1.0) { return color(current()[r], opacity); }
    // A colour with its opacity multiplied.
    static QColor faded(const QColor &c, qreal opacity);

    static QColor medium();
    static QColor high();
    static QColor info();
    static QColor subtleFill();
    static QColor hoverFill();

    // True while the orange set is active.
    static bool extreme();

    QColor base() const { return role(Palette::base); }
    QColor fieldHover() const { return role(Palette::fieldHover); }
    QColor borderHover() const { return role(Palette::borderHover); }
    QColor border() const { return role(Palette::border); }
    QColor track() const { return role(Palette::track); }
    QColor inset() const { return role(Palette::inset); }
    QColor insetHover() const { return role(Palette::insetHover); }
    QColor field() const { return role(Palette::field); }
    QColor text() const { return role(Palette::text); }
    QColor textSecondary() const { return role(Palette::textSecondary); }
    QColor textMuted() const { return role(Palette::textMuted); }
    QColor accent() const { return role(Palette::accent); }
    QColor onAccent() const { return role(Palette::onAccent); }
    QColor accentLight() const { return role(Palette::accentLight); }
    QColor backdropCenter() const { return role(Palette::backdropCenter); }
    QColor backdropMid() const { return role(Palette::backdropMid); }
    QColor backdropEdge() const { return role(Palette::backdropEdge); }
    QColor dialogCenter() const { return role(Palette::dialogCenter); }
    QColor dialogMid() const { return role(Palette::dialogMid); }
    QColor dialogEdge() const { return role(Palette::dialogEdge); }
    QColor cardTop() const { return role(Palette::cardTop); }
    QColor cardBottom() const { return role(Palette::cardBottom); }
    QColor accentDeep() const { return role(Palette::accentDeep); }
    QColor sidebar() const { return role(Palette::sidebar); }

    QVariantList paletteColors() const;

    // Palette entry n (0 to 24) at an opacity.
    Q_INVOKABLE QColor entry(int n, qreal opacity = 1.0) const;
    // Any colour at an opacity.
    Q_INVOKABLE QColor alpha(const QColor &c, qreal opacity) const;

    static Theme *create(QQmlEngine *, QJSEngine *);
    static Theme *instance();

    Q_SIGNAL void paletteChanged();

private:
    Theme() = default;
};
