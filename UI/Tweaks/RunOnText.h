#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A paragraph of rich text: the label in semibold and its colour, run on by the
// text in the paragraph's own font and colour. The text is escaped, so whatever
// it holds is shown as written.
class RunOnText : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY htmlChanged)
    Q_PROPERTY(QColor labelColor READ labelColor WRITE setLabelColor NOTIFY htmlChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY htmlChanged)
    Q_PROPERTY(QString html READ html NOTIFY htmlChanged)
    QML_ELEMENT

public:
    using QObject::QObject;

    QString label() const { return m_label; }
    void setLabel(const QString &label);

    QColor labelColor() const { return m_labelColor; }
    void setLabelColor(const QColor &color);

    QString text() const { return m_text; }
    void setText(const QString &text);

    QString html() const { return compose(m_label, m_labelColor, m_text); }
    Q_SIGNAL void htmlChanged();

    static QString compose(const QString &label, const QColor &labelColor, const QString &text);

private:
    QString m_label;
    QColor m_labelColor;
    QString m_text;
};
