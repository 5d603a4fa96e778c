#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// The top-level members of a JSON object in a diagnostic report, read in order
// and decoded only when asked for. What was read counts even when the object is
// cut off by the end of the text (a read limit, a report written half-way) or
// stops being JSON; a caller that knows which member it is after can stop the
// reading there, so a large body costs only the part before it. The reader keeps
// views into `text`: it must outlive the reader.
class ReportJson
{
public:
    // Stop after the first member named `key` whose value opens with `opener`.
    struct Until
    {
        QByteArrayView key;
        char opener; // '{' for an object, '"' for a string
    };

    // How the reading ended.
    enum class End {
        NotObject, // the text does not open an object
        Closed,    // the object's closing brace, with nothing but white space after it
        Stopped,   // at the member the caller asked for
        Cut,       // the text ended inside the object
        Broken,    // the text stopped being JSON
    };

    explicit ReportJson(QByteArrayView text, std::optional<Until> until = std::nullopt);

    bool isObject() const { return m_end != End::NotObject; }
    End end() const { return m_end; }

    // The first member of that name, when it is a JSON string.
    std::optional<QString> string(QByteArrayView key) const;
    // The first member of that name, when it is a JSON object.
    std::optional<ReportJson> object(QByteArrayView key) const;

private:
    struct Member
    {
        QByteArrayView key;   // quotes excluded, escapes not resolved
        QByteArrayView value; // the value's text
    };

    End read(QByteArrayView text, const std::optional<Until> &until);
    std::optional<QByteArrayView> value(QByteArrayView key) const;
    static bool sameKey(QByteArrayView written, QByteArrayView key);
    // A well-formed JSON string literal, quotes included, as text.
    static QString decodeString(QByteArrayView literal);

    End m_end = End::NotObject;
    QList<Member> m_members;
};
