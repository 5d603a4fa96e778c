#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// The top-level members of a JSON object in a diagnostic report. The whole text
// is checked against JSON's grammar, but only the members asked for are decoded,
// so a large report body costs one pass. A text that is the start of an object
// cut off by its end (a read limit, a report written half-way) keeps the members
// completed before the cut. The reader keeps views into `text`: it must outlive it.
class ReportJson
{
public:
    explicit ReportJson(QByteArrayView text);

    // A JSON object, or the start of one cut off by the end of the text.
    bool isObject() const { return m_shape != Shape::NotObject; }
    bool isCut() const { return m_shape == Shape::Cut; }

    // The member's value when it is a JSON string (last one wins).
    std::optional<QString> string(QByteArrayView key) const;
    // The member's value when it is a JSON object.
    std::optional<ReportJson> object(QByteArrayView key) const;

private:
    enum class Shape { NotObject, Object, Cut };
    struct Member
    {
        QByteArrayView key;   // quotes excluded, escapes not resolved
        QByteArrayView value; // the value's text
    };

    Shape read(QByteArrayView text);
    std::optional<QByteArrayView> value(QByteArrayView key) const;
    // A well-formed JSON string literal, quotes included, as text.
    static QString decodeString(QByteArrayView literal);

    Shape m_shape = Shape::NotObject;
    QList<Member> m_members;
};
