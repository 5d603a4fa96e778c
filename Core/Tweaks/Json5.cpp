/*
 * Decodes UTF-8 bytes and reads the text in one forward pass with a recursive-descent parser that
 * builds Qt JSON values. parse() creates a Parser over the decoded text, and document() reads one
 * value and insists that only space and comments surround it. value() picks a reader by the first
 * character, and object() and array() call it again one level deeper. The readers share the text
 * and a cursor, m_pos, that is never moved back. Errors are thrown as Failure with a UTF-16
 * position, which parse() catches and converts to a line and column.
 */
#include "Tweaks/Json5.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Bounds the recursion between value(), object() and array(), so a long run of opening brackets
// ends in an error and not in an exhausted stack. The outermost value has depth 0, so depths 0 to
// 1023 are accepted.
constexpr int maxDepth = 1024;

bool isLineTerminator(char32_t c)
{
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

bool isWhiteSpace(char32_t c)
{
    return c == '\t' || c == '\v' || c == '\f' || c == ' ' || c == 0xA0 || c == 0xFEFF
           || QChar::category(c) == QChar::Separator_Space;
}

bool isHex(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that passed isHex(). Setting bit 0x20 folds capitals to small letters: 'B'
// (0x42) becomes 'b' (0x62), which gives 1 + 10 = 11.
int hexValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    return int((c | 0x20) - 'a' + 10);
}

bool isDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

// ECMAScript 5.1 IdentifierStart (without the escape) and IdentifierPart.
bool isIdentifierStart(char32_t c)
{
    if (c == '$' || c == '_')
        return true;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_Letter:
        return true;
    default:
        return false;
    }
}

bool isIdentifierPart(char32_t c)
{
    // The two extra code points are the zero-width non-joiner and joiner, which may appear inside
    // a name but not begin one.
    if (isIdentifierStart(c) || c == 0x200C || c == 0x200D)
        return true;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_DecimalDigit:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return false;
    }
}

// Created once on first use and kept for the life of the process. A number must be read with '.'
// as its decimal point whatever locale the program runs in; under a comma locale, plain strtod
// would stop at the point in "1.5".
locale_t cLocale()
{
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

// Carries an error from any depth of the parser straight to parse(). The position is a UTF-16
// index, so lines and columns need counting only when something went wrong.
struct Failure
{
    qsizetype pos;
    QString message;
};

// Holds a reference to the text, not a copy, so the text must outlive the parser. On entry to a
// reader the cursor stands on the first character of its construct, and on return just behind the
// last one.
class Parser
{
public:
    explicit Parser(const QString &text) : m_s(text) {}

    QJsonValue document()
    {
        skipSpace();
        QJsonValue v = value(0);
        skipSpace();
        // An empty document has already failed in value(); this catches a second value or stray
        // text, as in "[] 1".
        if (!atEnd())
            fail(QStringLiteral("unexpected %1 after the end of the document").arg(describe(peek())));
        return v;
    }

private:
    [[noreturn]] void fail(const QString &message) const { throw Failure{m_pos, message}; }
    [[noreturn]] void failAt(qsizetype pos, const QString &message) const { throw Failure{pos, message}; }

    bool atEnd() const { return m_pos >= m_s.size(); }

    // The code point at `pos` (0 at the end) and its length in UTF-16 units.
    char32_t at(qsizetype pos, int *length = nullptr) const
    {
        // Positions past the end are allowed, so callers can look at m_pos + 1 without a bounds
        // check.
        if (pos >= m_s.size()) {
            if (length)
                *length = 0;
            return 0;
        }
        const QChar c = m_s[pos];
        // A proper surrogate pair counts as one code point of length 2. An unpaired half is
        // returned as it is, with length 1.
        if (c.isHighSurrogate() && pos + 1 < m_s.size() && m_s[pos + 1].isLowSurrogate()) {
            if (length)
                *length = 2;
            return QChar::surrogateToUcs4(c, m_s[pos + 1]);
        }
        if (length)
            *length = 1;
        return c.unicode();
    }
    char32_t peek() const { return at(m_pos); }
    // At the end the length is 0, so the cursor stays where it is and further calls keep returning
    // 0.
    char32_t next()
    {
        int n = 0;
        const char32_t c = at(m_pos, &n);
        m_pos += n;
        return c;
    }

    static QString describe(char32_t c)
    {
        if (c == 0)
            return QStringLiteral("end of the document");
        // Control characters and line breaks would spoil a one-line message, so they are shown by
        // number: a tab becomes U+0009.
        if (c < 0x20 || c == 0x7F || isLineTerminator(c))
            return QStringLiteral("character U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        return QStringLiteral("character '%1'").arg(QString::fromUcs4(&c, 1));
    }

    void skipSpace()
    {
        while (!atEnd()) {
            const char32_t c = peek();
            if (isWhiteSpace(c) || isLineTerminator(c)) {
                next();
            } else if (c == '/' && at(m_pos + 1) == '/') {
                // The line terminator is left for the next round of the outer loop, which skips it
                // as space.
                while (!atEnd() && !isLineTerminator(peek()))
                    next();
            } else if (c == '/' && at(m_pos + 1) == '*') {
                const qsizetype start = m_pos;
                m_pos += 2;
                for (;;) {
                    // The error points at the opening of the comment, since the end of the text
                    // would not tell which comment was left open.
                    if (atEnd())
                        failAt(start, QStringLiteral("unterminated comment"));
                    if (peek() == '*' && at(m_pos + 1) == '/') {
                        m_pos += 2;
                        break;
                    }
                    next();
                }
            } else if (c == '/') {
                fail(QStringLiteral("unexpected character '/'"));
            } else {
                return;
            }
        }
    }

    QJsonValue value(int depth)
    {
        if (depth >= maxDepth)
            fail(QStringLiteral("values are nested too deeply"));
        const char32_t c = peek();
        if (c == '{')
            return object(depth);
        if (c == '[')
            return array(depth);
        if (c == '"' || c == '\'')
            return QJsonValue(string());
        if (c == '-' || c == '+' || c == '.' || isDigit(c) || c == 'I' || c == 'N')
            return number();
        if (isIdentifierStart(c) || c == '\\') {
            const qsizetype start = m_pos;
            const QString word = identifier();
            if (word == QLatin1String("true"))
                return QJsonValue(true);
            if (word == QLatin1String("false"))
                return QJsonValue(false);
            if (word == QLatin1String("null"))
                return QJsonValue(QJsonValue::Null);
            failAt(start, QStringLiteral("unexpected word '%1'").arg(word));
        }
        fail(QStringLiteral("unexpected %1").arg(describe(c)));
    }

    QJsonValue object(int depth)
    {
        next(); // {
        QJsonObject o;
        skipSpace();
        // A missing '}' cannot loop forever: at the end peek() gives 0, which is neither a key
        // start nor a separator, and the parser fails.
        while (peek() != '}') {
            QString key;
            const char32_t c = peek();
            if (c == '"' || c == '\'')
                key = string();
            else if (isIdentifierStart(c) || c == '\\')
                key = identifier();
            else
                fail(QStringLiteral("expected a key or '}' but found %1").arg(describe(c)));
            skipSpace();
            if (peek() != ':')
                fail(QStringLiteral("expected ':' after the key but found %1").arg(describe(peek())));
            next();
            skipSpace();
            // Inserting a key that is already there replaces its value, so the last duplicate
            // wins.
            o.insert(key, value(depth + 1));
            skipSpace();
            // After a comma the loop condition is tested again, which lets {a: 1,} end with a
            // trailing comma. A lone comma, as in {,}, fails as a missing key.
            if (peek() == ',') {
                next();
                skipSpace();
            } else if (peek() != '}') {
                fail(QStringLiteral("expected ',' or '}' but found %1").arg(describe(peek())));
            }
        }
        next(); // }
        return o;
    }

    QJsonValue array(int depth)
    {
        next(); // [
        QJsonArray a;
        skipSpace();
        while (peek() != ']') {
            // Reached for "[" or "[1," at the end of the text; it gives a message that names the
            // missing bracket before value() can report a general one.
            if (atEnd())
                fail(QStringLiteral("expected a value or ']' but found end of the document"));
            a.append(value(depth + 1));
            skipSpace();
            if (peek() == ',') {
                next();
                skipSpace();
            } else if (peek() != ']') {
                fail(QStringLiteral("expected ',' or ']' but found %1").arg(describe(peek())));
            }
        }
        next(); // ]
        return a;
    }

    // Four hexadecimal digits after "\u".
    char32_t unicodeEscape()
    {
        // Builds the number digit by digit: 0041 gives 4 * 16 + 1 = 65. The result is one UTF-16
        // unit, so it may be half of a surrogate pair.
        char32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            if (!isHex(peek()))
                fail(QStringLiteral("a \\u escape needs four hexadecimal digits"));
            v = v * 16 + char32_t(hexValue(next()));
        }
        return v;
    }

    // Reads up to the first character that cannot belong to a name and leaves the cursor on it.
    // Callers check the first character beforehand; without that, the result could be empty.
    QString identifier()
    {
        QString out;
        bool first = true;
        for (;;) {
            const qsizetype start = m_pos;
            char32_t c = peek();
            bool escaped = false;
            if (c == '\\') {
                next();
                if (next() != 'u')
                    failAt(start, QStringLiteral("only \\u escapes may appear in a key"));
                c = unicodeEscape();
                escaped = true;
            } else if (first ? !isIdentifierStart(c) : !isIdentifierPart(c)) {
                return out;
            } else {
                next();
            }
            if (escaped && (first ? !isIdentifierStart(c) : !isIdentifierPart(c)))
                failAt(start, QStringLiteral("the escape gives a character that cannot appear in a key"));
            if (QChar::requiresSurrogates(c)) {
                out += QChar(QChar::highSurrogate(c));
                out += QChar(QChar::lowSurrogate(c));
            } else {
                out += QChar(char16_t(c));
            }
            first = false;
        }
    }

    // Works on UTF-16 units, not code points, and accepts either quote mark; the other one is
    // ordinary text inside the string.
    QString string()
    {
        const qsizetype start = m_pos;
        const char32_t quote = next();
        QString out;
        for (;;) {
            if (atEnd())
                failAt(start, QStringLiteral("unterminated string"));
            const qsizetype here = m_pos;
            const QChar raw = m_s[m_pos];
            if (raw == QChar(quote)) {
                ++m_pos;
                return out;
            }
            // Only these two breaks are refused. U+2028 and U+2029 may stand unescaped in a string
            // and are copied like other characters.
            if (raw == QLatin1Char('\n') || raw == QLatin1Char('\r'))
                fail(QStringLiteral("a line break inside a string must be escaped"));
            if (raw != QLatin1Char('\\')) {
                out += raw; // surrogate halves are copied one by one
                ++m_pos;
                continue;
            }
            ++m_pos;
            const char32_t e = next();
            switch (e) {
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'v': out += QLatin1Char('\v'); break;
            case '0':
                // Rejects what would look like an octal escape, such as \01.
                if (isDigit(peek()))
                    failAt(here, QStringLiteral("invalid escape: \\0 may not be followed by a digit"));
                out += QChar(0);
                break;
            case 'x': {
                if (!isHex(peek()) || !isHex(at(m_pos + 1)))
                    failAt(here, QStringLiteral("a \\x escape needs two hexadecimal digits"));
                // The high digit is read in a statement of its own so that it is taken first: \x41
                // gives 4 * 16 + 1 = 65, the letter A.
                const int hi = hexValue(next());
                out += QChar(char16_t(hi * 16 + hexValue(next())));
                break;
            }
            case 'u':
                out += QChar(char16_t(unicodeEscape()));
                break;
            case '\r':
                // CR LF is one line break, so the LF must go too; otherwise the next round would
                // report it as unescaped.
                if (peek() == '\n')
                    next();
                break;
            case '\n':
            case 0x2028:
            case 0x2029:
                break; // an escaped line break continues the string
            // next() gives 0 at the end of the text, so a backslash as the last character ends
            // here.
            case 0:
                failAt(start, QStringLiteral("unterminated string"));
            default:
                if (isDigit(e))
                    failAt(here, QStringLiteral("invalid escape: \\%1").arg(QChar(char16_t(e))));
                out += QString::fromUcs4(&e, 1); // any other character stands for itself
            }
        }
    }

    // Tries for an exact 64-bit integer and computes a double beside it as the fallback. This
    // matters above 2 to the power 53: 9007199254740993 stays exact as an integer but would become
    // 9007199254740992 as a double.
    QJsonValue number()
    {
        const qsizetype start = m_pos;
        bool negative = false;
        if (peek() == '+' || peek() == '-')
            negative = next() == '-';
        const qsizetype body = m_pos;
        double result = 0;
        bool exactInteger = false;
        qint64 integer = 0;
        if (peek() == 'I' || peek() == 'N') {
            const QString word = identifier();
            if (word == QLatin1String("Infinity"))
                result = std::numeric_limits<double>::infinity();
            else if (word == QLatin1String("NaN"))
                result = std::numeric_limits<double>::quiet_NaN();
            else
                failAt(body, QStringLiteral("unexpected word '%1'").arg(word));
            return QJsonValue(negative ? -result : result);
        }
        if (peek() == '0' && (at(m_pos + 1) == 'x' || at(m_pos + 1) == 'X')) {
            m_pos += 2;
            if (!isHex(peek()))
                fail(QStringLiteral("a hexadecimal number needs at least one digit"));
            quint64 v = 0;
            bool overflow = false;
            while (isHex(peek())) {
                const int d = hexValue(next());
                // Tested before the shift, because four more bits would push the top bits out. The
                // double in result keeps growing, so 0xFFFFFFFFFFFFFFFF, too large for a signed
                // integer, is still returned as about 1.8e19.
                overflow = overflow || v > (std::numeric_limits<quint64>::max() >> 4);
                v = (v << 4) | quint64(d);
                result = result * 16 + d;
            }
            if (!overflow && v <= quint64(std::numeric_limits<qint64>::max())) {
                exactInteger = true;
                integer = qint64(v);
            }
        } else {
            // The minus sign goes into the digits so that the smallest 64-bit integer parses, as
            // its positive counterpart would not fit. A plus sign is left out, since from_chars
            // does not accept one.
            std::string digits = negative ? "-" : "";
            bool intDigits = false, fracDigits = false, fraction = false, exponent = false;
            if (peek() == '0') {
                digits += char(next());
                intDigits = true;
                if (isDigit(peek()))
                    fail(QStringLiteral("numbers may not start with 0 (octal numbers are not allowed)"));
            } else {
                while (isDigit(peek())) {
                    digits += char(next());
                    intDigits = true;
                }
            }
            if (peek() == '.') {
                fraction = true;
                digits += char(next());
                while (isDigit(peek())) {
                    digits += char(next());
                    fracDigits = true;
                }
            }
            // Either side of the point may be empty, as in "5." or ".5", but not both.
            if (!intDigits && !fracDigits)
                failAt(start, QStringLiteral("a number needs at least one digit"));
            if (peek() == 'e' || peek() == 'E') {
                exponent = true;
                digits += char(next());
                if (peek() == '+' || peek() == '-')
                    digits += char(next());
                if (!isDigit(peek()))
                    fail(QStringLiteral("an exponent needs at least one digit"));
                while (isDigit(peek()))
                    digits += char(next());
            }
            const char *first = digits.data();
            const char *last = first + digits.size();
            if (!fraction && !exponent) {
                // Fails on a number beyond 64 bits, which then falls back to the double.
                const auto r = std::from_chars(first, last, integer);
                exactInteger = r.ec == std::errc() && r.ptr == last && !(negative && integer == 0);
            }
            // strtod in the C locale: overflow gives infinity, as JSON readers do.
            result = ::strtod_l(digits.c_str(), nullptr, cLocale());
            // The sign is already in the digits; leaving the flag set would negate the result a
            // second time below.
            negative = false;
        }
        // Stops "12px" from being read as 12 followed by something else.
        if (isIdentifierPart(peek()) || peek() == '\\')
            fail(QStringLiteral("unexpected %1 after a number").arg(describe(peek())));
        if (exactInteger)
            return QJsonValue(negative ? -integer : integer);
        if (negative)
            result = -result;
        // Like QJsonDocument, whole numbers within 64 bits are kept as integers.
        if (std::isfinite(result) && std::trunc(result) == result && result >= -9223372036854775808.0
            && result < 9223372036854775808.0)
            return QJsonValue(qint64(result));
        // Left for infinity, NaN, fractions and whole numbers beyond 64 bits. The upper bound in
        // the test above is exclusive because 2 to the power 63 itself does not fit a qint64.
        return QJsonValue(result);
    }

    const QString &m_s;
    qsizetype m_pos = 0;
};

// 1-based line and column of a UTF-16 position; CR LF counts as one line break.
void locate(const QString &s, qsizetype pos, int &line, int &column)
{
    line = 1;
    column = 1;
    for (qsizetype i = 0; i < pos && i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\r') && i + 1 < s.size() && s[i + 1] == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() == 0x2028 || c.unicode() == 0x2029) {
            ++line;
            // A surrogate pair advances the column once, for its high half only.
            column = 1;
        } else if (!c.isLowSurrogate()) {
            ++column;
        }
    }
}

} // namespace

namespace Json5 {

QString Error::text() const
{
    // The message is filled in last, because it can quote document text; a "%1" in it would
    // otherwise be replaced by a later arg() call.
    return QStringLiteral("Syntax error at line %1, column %2: %3").arg(line).arg(column).arg(message);
}

std::optional<QJsonValue> parse(const QByteArray &utf8, Error *error)
{
    // Stateless makes a sequence cut off at the end of the input an error, where a stateful
    // decoder would wait for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Stored as a QString outside the try block: the conversion has to run before hasError() is
    // asked, and the handler needs the text to locate the error.
    const QString text = decoder.decode(utf8);
    try {
        if (decoder.hasError()) {
            const qsizetype bad = text.indexOf(QChar(QChar::ReplacementCharacter));
            throw Failure{bad < 0 ? text.size() : bad, QStringLiteral("the text is not valid UTF-8")};
        }
        Parser parser(text);
        return parser.document();
    } catch (const Failure &f) {
        if (error) {
            locate(text, f.pos, error->line, error->column);
            error->message = f.message;
        }
        return std::nullopt;
    }
}

} // namespace Json5
