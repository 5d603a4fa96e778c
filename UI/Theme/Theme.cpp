/*
 * Keeps one palette for the whole process and turns its words into colours for QML. The first call
 * to current() fills it from the stored theme; after that only apply() replaces it, and announces
 * this on the shared instance. The warning, info and fill colours are constants that stay the same
 * in both themes.
 */
#include "Theme.h"

#include "AppSettings.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {

QString storedTheme()
{
    const QVariant v = AppSettings::value(QStringLiteral("theme"));
    return v.typeId() == QMetaType::QString ? v.toString() : QStringLiteral("dark");
}

} // namespace

Palette &Theme::current()
{
    static Palette palette = Palette::forTheme(storedTheme());
    return palette;
}

void Theme::apply(const QString &themeName)
{
    Palette &p = current();
    const Palette next = Palette::forTheme(themeName);
    // Names that map to the same set, such as "dark" and an unknown one, end here without a
    // signal.
    if (p == next)
        return;
    // Assigned before the signal, so that handlers reading current() get the new colours.
    p = next;
    emit instance()->paletteChanged();
}

QColor Theme::color(quint32 word, qreal opacity)
{
    // 0xFF7A00 splits into 255, 122, 0.
    QColor c = QColor::fromRgb((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
    c.setAlphaF(float(opacity));
    return c;
}

QColor Theme::medium()
{
    static const QColor c(245, 184, 61);
    return c;
}

QColor Theme::high()
{
    static const QColor c(255, 92, 108);
    return c;
}

QColor Theme::info()
{
    static const QColor c(62, 166, 255);
    return c;
}

QColor Theme::subtleFill()
{
    static const QColor c = QColor::fromRgbF(1, 1, 1, 0.04f);
    return c;
}

QColor Theme::hoverFill()
{
    static const QColor c = QColor::fromRgbF(1, 1, 1, 0.10f);
    return c;
}

bool Theme::extreme()
{
    return current() == Palette::orange();
}

QVariantList Theme::paletteColors() const
{
    QVariantList list;
    for (quint32 w : current().words)
        list.append(color(w));
    return list;
}

QColor Theme::entry(int n, qreal opacity) const
{
    // Palette's own index operator does not check its range; an outside index gives an invalid
    // colour here.
    if (n < 0 || n >= Palette::count)
        return QColor();
    return color(current()[n], opacity);
}

QColor Theme::faded(const QColor &c, qreal opacity)
{
    QColor out = c;
    // Scales the alpha already there, where color() sets it: 0.5 faded by 0.5 gives 0.25.
    out.setAlphaF(float(c.alphaF() * opacity));
    return out;
}

QColor Theme::alpha(const QColor &c, qreal opacity) const
{
    return faded(c, opacity);
}

Theme *Theme::instance()
{
    static Theme *theme = new Theme;
    return theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    // One notifier for every engine: the palette itself is process-wide.
    Theme *t = instance();
    QJSEngine::setObjectOwnership(t, QJSEngine::CppOwnership);
    return t;
}
