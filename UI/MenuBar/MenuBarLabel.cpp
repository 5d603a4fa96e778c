/*
 * Draws the menu-bar label as a picture and keeps the latest one. The readout passes on the
 * sampler's changes, `redraw` compares the new text with the drawn one, and `changed` goes out
 * once the new image is stored.
 */
#include "MenuBarLabel.h"

#include "MenuBarReadout.h"
#include "SymbolIcon.h"
#include "ZorFont.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

const QString kSymbol = QStringLiteral("bolt.horizontal.circle.fill");
constexpr qreal kHeight = 22;
constexpr qreal kSymbolSide = 16;
constexpr qreal kSpacing = 4;

} // namespace

MenuBarLabel::MenuBarLabel(SystemSampler *sampler, QObject *parent)
    : QObject(parent)
    , m_readout(std::make_unique<MenuBarReadout>())
{
    m_readout->setSampler(sampler);
    // The label redraws whenever the sampler publishes.
    connect(m_readout.get(), &MenuBarReadout::changed, this, &MenuBarLabel::redraw);
    // The readout's signal from `setSampler` came before the connection, so the first picture has
    // to be drawn here.
    redraw();
}

// Defined here, where MenuBarReadout is a complete type, as the unique_ptr needs to delete it.
MenuBarLabel::~MenuBarLabel() = default;

QString MenuBarLabel::text() const
{
    return m_readout->label();
}

void MenuBarLabel::redraw()
{
    const QString now = text();
    // The null check lets the first drawing through even if the text is empty and so equals the
    // initial `m_drawnText`.
    if (!m_image.isNull() && now == m_drawnText)
        return;
    m_drawnText = now;
    m_image = draw(kSymbol, now, 2);
    emit changed();
}

QImage MenuBarLabel::draw(const QString &symbol, const QString &text, qreal pixelRatio)
{
    const QFont font = ZorFont::font(QStringLiteral("IBMPlexMono-Medium"), 12);
    const qreal textWidth = text.isEmpty() ? 0 : kSpacing + QFontMetricsF(font).horizontalAdvance(text);
    // A text 40 points wide gives 16 + 4 + 40 = 60 by 22 points, or 120 by 44 pixels at a ratio of
    // 2.
    const QSizeF size(kSymbolSide + textWidth, kHeight);
    QImage image((size * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    // A new QImage's pixels are uninitialised, so they are cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SymbolIcon::draw(&painter, QRectF(0, (kHeight - kSymbolSide) / 2, kSymbolSide, kSymbolSide), symbol, Qt::white);
    if (!text.isEmpty()) {
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(kSymbolSide + kSpacing, 0, textWidth, kHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         text);
    }
    return image;
}
