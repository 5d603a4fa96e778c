/*
 * Prints property-list values as old-style text and parses such text into QVariant trees. Printing
 * runs from topLevel to block, which wraps the output of dictEntries or arrayItems; these call
 * block again for nested collections and inner for scalars, so the recursion follows the value.
 * Parsing hands trimmed text that starts with a bracket to a Reader, a recursive-descent parser
 * whose methods share one cursor. Parsed scalars are strings, so numbers and dates do not regain
 * their types.
 */
#include "OldStylePlist.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <optional>

namespace {

QString pad(int n)
{
    return QString(n, QLatin1Char(' '));
}

// QStringList is included because toList() in block converts it. Anything not named here, an
// invalid value included, is treated as a scalar.
bool isCollection(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::QVariantList || t == QMetaType::QStringList || t == QMetaType::QVariantMap;
}

// The offset is fixed text, so the time must be converted to UTC first: 14:00 at two hours east
// prints as 12:00:00 +0000.
QString dateText(const QDateTime &d)
{
    return d.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

QString hexGroups(const QByteArray &b)
{
    QString out;
    for (qsizetype i = 0; i < b.size(); ++i) {
        // Puts a space before each fourth byte except the first, so none leads or trails: the six
        // bytes 1 to 6 give "01020304 0506".
        if (i > 0 && i % 4 == 0)
            out += QLatin1Char(' ');
        // Without the cast a byte such as 0x80 could be sign-extended and print as ffffff80.
        out += QString::asprintf("%02x", uchar(b[i]));
    }
    return out;
}

QString dataText(const QByteArray &b)
{
    // Up to 24 bytes are shown whole. Longer data shows its first 16 and last 8, which never
    // overlap: at 25 bytes exactly one is left out.
    if (b.size() <= 24)
        return QStringLiteral("{length = %1, bytes = 0x%2}").arg(b.size()).arg(hexGroups(b));
    return QStringLiteral("{length = %1, bytes = 0x%2 ... %3 }")
        .arg(b.size())
        .arg(hexGroups(b.left(16)), hexGroups(b.right(8)));
}

QString numberText(const QVariant &v)
{
    // Uses the fewest digits that read back as the same double, so 0.1 prints as 0.1. Integers
    // take the other path, since a double would lose digits beyond 2^53.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    return QString::number(v.toLongLong());
}

// Only a non-empty run of ASCII letters and digits stays bare; "a-b", "1.5" and the empty string
// get quotes.
QString quoted(const QString &s)
{
    bool bare = !s.isEmpty();
    for (QChar c : s) {
        if (!(c.unicode() < 128 && c.isLetterOrNumber())) {
            bare = false;
            break;
        }
    }
    if (bare)
        return s;
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == QLatin1Char('"'))
            out += QStringLiteral("\\\"");
        else if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c.unicode() >= 128)
            out += QString::asprintf("\\U%04x", c.unicode());
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// A scalar inside a collection: as at the top level, quoted where needed
// (truth values and data never are).
QString inner(const QVariant &v)
{
    // Data text has braces and spaces of its own and would gain quotes below. Dates and negative
    // numbers do gain them, while 42 stays bare.
    const int t = v.typeId();
    if (t == QMetaType::Bool || t == QMetaType::QByteArray)
        return OldStylePlist::scalar(v);
    return quoted(OldStylePlist::scalar(v));
}

// Declared early because it and the two functions below call each other. `content` is the indent
// of the entries, `close` that of the closing bracket.
QString block(const QVariant &v, int content, int close);

QString dictEntries(const QVariantMap &map, int indent)
{
    QString out;
    // QVariantMap keeps its keys in plain string order, as defaults sorts them.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        out += pad(indent) + quoted(it.key()) + QStringLiteral(" =");
        // The opening bracket is pushed right by the current indent as well as one space. At
        // indent 4 a nested value has five spaces after the equals sign, its entries at 8 and its
        // closing bracket at 4.
        if (isCollection(it.value()))
            out += QLatin1Char(' ') + pad(indent) + block(it.value(), indent + 4, indent);
        else
            out += QLatin1Char(' ') + inner(it.value());
        out += QStringLiteral(";\n");
    }
    return out;
}

QString arrayItems(const QVariantList &list, int indent)
{
    QString out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QVariant &item = list[i];
        // The opening bracket of a nested item stands at twice the indent: at indent 4 it is at 8,
        // as are its own items, while its closing bracket returns to 4.
        if (isCollection(item))
            out += pad(indent * 2) + block(item, indent + 4, indent);
        else
            out += pad(indent) + inner(item);
        // Commas only separate items, unlike the semicolon that ends each dictionary entry.
        if (i + 1 < list.size())
            out += QLatin1Char(',');
        out += QLatin1Char('\n');
    }
    return out;
}

// Whatever is not a map is taken as a list, so callers must have checked isCollection. Empty
// collections still span two lines, the opening bracket and the closing one.
QString block(const QVariant &v, int content, int close)
{
    if (v.typeId() == QMetaType::QVariantMap)
        return QStringLiteral("{\n") + dictEntries(v.toMap(), content) + pad(close) + QLatin1Char('}');
    return QStringLiteral("(\n") + arrayItems(v.toList(), content) + pad(close) + QLatin1Char(')');
}

// A small reader of the old-style form.
class Reader
{
public:
    // Each method starts at the cursor m_i and on success leaves it just past what it read. A
    // failure does not move it back, so a Reader serves for one document only.
    explicit Reader(const QString &t) : m_t(t) {}

    std::optional<QVariant> document()
    {
        auto v = value();
        skip();
        // The whole text must be used up: "(a) b" is rejected although its first part is valid.
        if (!v || m_i != m_t.size())
            return std::nullopt;
        return v;
    }

private:
    void skip()
    {
        while (m_i < m_t.size() && m_t[m_i].isSpace())
            ++m_i;
    }

    // Reads a quoted or bare word. An empty pair of quotes is a valid empty string; failure means
    // the end of the text, an unclosed quote or a delimiter where a word should start.
    std::optional<QString> word()
    {
        skip();
        if (m_i >= m_t.size())
            return std::nullopt;
        if (m_t[m_i] == QLatin1Char('"')) {
            QString s;
            ++m_i;
            while (m_i < m_t.size() && m_t[m_i] != QLatin1Char('"')) {
                // Takes the escaped character together with its backslash, so an escaped quote
                // does not end the word. Only n has a special meaning here; other characters stand
                // for themselves.
                if (m_t[m_i] == QLatin1Char('\\') && m_i + 1 < m_t.size()) {
                    ++m_i;
                    const QChar c = m_t[m_i];
                    s += c == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : c;
                } else {
                    s += m_t[m_i];
                }
                ++m_i;
            }
            if (m_i >= m_t.size())
                return std::nullopt;
            ++m_i;
            return s;
        }
        const qsizetype start = m_i;
        while (m_i < m_t.size() && !m_t[m_i].isSpace() && !QStringLiteral("(){},;=").contains(m_t[m_i]))
            ++m_i;
        // Nothing was consumed, so a delimiter stands here. This is what makes "(,)" fail.
        if (m_i == start)
            return std::nullopt;
        return m_t.mid(start, m_i - start);
    }

    std::optional<QVariant> value()
    {
        skip();
        if (m_i >= m_t.size())
            return std::nullopt;
        if (m_t[m_i] == QLatin1Char('(')) {
            ++m_i;
            QVariantList list;
            // The empty list is handled ahead of the loop, which demands an item each time round.
            // For the same reason "(a, )" is rejected.
            skip();
            if (m_i < m_t.size() && m_t[m_i] == QLatin1Char(')')) {
                ++m_i;
                return QVariant(list);
            }
            for (;;) {
                auto v = value();
                if (!v)
                    return std::nullopt;
                list.append(*v);
                skip();
                if (m_i < m_t.size() && m_t[m_i] == QLatin1Char(',')) {
                    ++m_i;
                    continue;
                }
                if (m_i < m_t.size() && m_t[m_i] == QLatin1Char(')')) {
                    ++m_i;
                    return QVariant(list);
                }
                return std::nullopt;
            }
        }
        if (m_t[m_i] == QLatin1Char('{')) {
            ++m_i;
            QVariantMap map;
            for (;;) {
                // Looking for the closing brace before each key accepts both "{}" and the end
                // after a semicolon. Each entry needs its semicolon, the last included, so "{ a =
                // 1 }" is rejected.
                skip();
                if (m_i < m_t.size() && m_t[m_i] == QLatin1Char('}')) {
                    ++m_i;
                    return QVariant(map);
                }
                auto k = word();
                skip();
                if (!k || m_i >= m_t.size() || m_t[m_i] != QLatin1Char('='))
                    return std::nullopt;
                ++m_i;
                auto v = value();
                skip();
                if (!v || m_i >= m_t.size() || m_t[m_i] != QLatin1Char(';'))
                    return std::nullopt;
                ++m_i;
                // A repeated key keeps the value that came last.
                map.insert(*k, *v);
            }
        }
        auto w = word();
        if (!w)
            return std::nullopt;
        return QVariant(*w);
    }

    QString m_t;
    qsizetype m_i = 0;
};

} // namespace

namespace OldStylePlist {

QString scalar(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return dateText(v.toDateTime());
    case QMetaType::QByteArray:
        return dataText(v.toByteArray());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(v);
    // Strings arrive here unquoted; quoting is added by inner, and only inside collections.
    default:
        return v.toString();
    }
}

QString topLevel(const QVariant &v)
{
    if (isCollection(v))
        return block(v, 4, 0);
    return scalar(v);
}

std::optional<QVariant> parse(const QString &text)
{
    const QString t = text.trimmed();
    // The Reader would accept a lone word as a document, so plain text such as hello is turned
    // away here and gives nothing.
    if (!t.startsWith(QLatin1Char('(')) && !t.startsWith(QLatin1Char('{')))
        return std::nullopt;
    return Reader(t).document();
}

} // namespace OldStylePlist
