/*
 * Builds one paragraph of rich text from a label, its colour and a body; a setter given an equal
 * value emits nothing.
 */
#include "RunOnText.h"

void RunOnText::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    emit htmlChanged();
}

void RunOnText::setLabelColor(const QColor &color)
{
    if (color == m_labelColor)
        return;
    m_labelColor = color;
    emit htmlChanged();
}

void RunOnText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit htmlChanged();
}

QString RunOnText::compose(const QString &label, const QColor &labelColor, const QString &text)
{
    // Escape first: done after the replacement, it would turn the inserted line breaks into
    // visible text.
    QString body = text.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<span style=\"font-weight:600; color:%1\">%2</span>")
               .arg(labelColor.name(QColor::HexRgb), label.toHtmlEscaped())
        + body;
}
