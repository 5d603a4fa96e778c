/*
 * Reads the top level of a JSON object in one forward pass and keeps each member as two views into
 * the text, key and value. A Scanner moves a cursor over the bytes and reports Ok, Cut or Bad for
 * each piece; read() turns the first failure into the End state and keeps the members recorded
 * before it. string() and object() look a member up later and only then decode it or read it as a
 * nested object. decodeString() relies on the scanner having accepted the literal, so scanning has
 * to come first.
 */
#include "Monitor/ReportJson.h"

#include "Monitor/ReportText.h"

#include <QVarLengthArray>

#include <cctype>
#include <cstring>

namespace {

// How reading one piece of JSON ended: well-formed, cut off by the end of the
// text, or ill-formed.
enum class Step { Ok, Cut, Bad };

// A cursor over [begin, end). After Ok the cursor stands just past the piece that was read, or at
// the value in the case of key(). key() and scalar() read *p at once, so the caller must have
// ruled out the end of the text.
class Scanner
{
public:
    Scanner(const char *begin, const char *end)
        : p(begin)
        , m_end(end)
    {
    }

    bool atEnd() const { return p == m_end; }

    void skipSpace()
    {
        while (p != m_end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }

    // At the opening quote.
    Step string()
    {
        ++p;
        while (p != m_end) {
            const uchar c = uchar(*p++);
            if (c == '"')
                return Step::Ok;
            // JSON allows control characters in a string only as escapes.
            if (c < 0x20)
                return Step::Bad;
            if (c != '\\')
                continue;
            // A backslash as the last byte is an escape cut off, not a wrong one.
            if (p == m_end)
                return Step::Cut;
            const char e = *p++;
            // strchr also finds the terminating zero of its list, so a zero byte after the
            // backslash needs its own test below.
            if (e == 'u') {
                for (int k = 0; k < 4; ++k, ++p) {
                    if (p == m_end)
                        return Step::Cut;
                    if (!isxdigit(uchar(*p)))
                        return Step::Bad;
                }
            } else if (!strchr("\"\\/bfnrt", e) || e == 0) {
                return Step::Bad;
            }
        }
        return Step::Cut;
    }

    // Any value; containers are walked with an explicit stack, so deep nesting
    // in a hostile file costs memory, not the call stack.
    Step value()
    {
        if (p == m_end)
            return Step::Cut;
        if (*p != '{' && *p != '[')
            return scalar();
        // The openers of the containers still open, innermost last; up to 64 levels need no heap
        // allocation.
        QVarLengthArray<char, 64> open;
        open.append(*p++);
        // True only right after an opener, where the first element comes without a comma.
        bool afterOpen = true;
        for (;;) {
            skipSpace();
            if (p == m_end)
                return Step::Cut;
            // Only the closer that matches the innermost opener ends it. In "[}" the brace falls
            // through to scalar(), which rejects it.
            if (*p == (open.back() == '{' ? '}' : ']')) {
                ++p;
                open.removeLast();
                if (open.isEmpty())
                    return Step::Ok;
                // The closed container was itself an element of its parent, so a comma or another
                // closer must follow.
                afterOpen = false;
                continue;
            }
            if (!afterOpen) {
                // Between two elements.
                if (*p++ != ',')
                    return Step::Bad;
                // After a comma an element is required: in "[1,]" the bracket reaches scalar() and
                // is Bad.
                skipSpace();
                if (p == m_end)
                    return Step::Cut;
            }
            afterOpen = false;
            if (open.back() == '{') {
                // On Ok, key() has checked that the text goes on, so reading *p below stays inside
                // it.
                if (const Step s = key(); s != Step::Ok)
                    return s;
            }
            if (*p == '{' || *p == '[') {
                open.append(*p++);
                afterOpen = true;
                continue;
            }
            if (const Step s = scalar(); s != Step::Ok)
                return s;
        }
    }

    // A member's key and colon, leaving the scanner at the value; `keyEnd`
    // gets the position of the key's closing quote.
    Step key(const char **keyEnd = nullptr)
    {
        if (*p != '"')
            return Step::Bad;
        if (const Step s = string(); s != Step::Ok)
            return s;
        // string() stops just past the closing quote, so the quote is one byte back.
        if (keyEnd)
            *keyEnd = p - 1;
        skipSpace();
        if (p == m_end)
            return Step::Cut;
        if (*p++ != ':')
            return Step::Bad;
        skipSpace();
        return p == m_end ? Step::Cut : Step::Ok;
    }

    const char *p;

private:
    Step scalar()
    {
        switch (*p) {
        case '"':
            return string();
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }

    // "tru" at the end of the text is Cut, "trx" is Bad. A whole word at the very end also counts
    // as Cut, since inside an object something must follow it.
    Step word(const char *w)
    {
        for (; *w; ++w, ++p) {
            if (p == m_end)
                return Step::Cut;
            if (*p != *w)
                return Step::Bad;
        }
        return p == m_end ? Step::Cut : Step::Ok;
    }

    bool digit() const { return p != m_end && *p >= '0' && *p <= '9'; }

    // A number is only known to be whole when something follows it.
    Step number()
    {
        if (*p == '-')
            ++p;
        if (p == m_end)
            return Step::Cut;
        // A leading zero stands alone: "012" stops at the 1, which the caller rejects because it
        // is neither a comma nor a closer.
        if (*p == '0')
            ++p;
        else if (digit())
            while (digit())
                ++p;
        else
            return Step::Bad;
        if (p != m_end && *p == '.') {
            ++p;
            if (const Step s = digits(); s != Step::Ok)
                return s;
        }
        if (p != m_end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p != m_end && (*p == '+' || *p == '-'))
                ++p;
            if (const Step s = digits(); s != Step::Ok)
                return s;
        }
        return p == m_end ? Step::Cut : Step::Ok;
    }

    // One digit or more.
    Step digits()
    {
        if (p == m_end)
            return Step::Cut;
        if (!digit())
            return Step::Bad;
        while (digit())
            ++p;
        // Ok even at the end of the text; number() makes the final check for a cut.
        return Step::Ok;
    }

    const char *m_end;
};

// Expects a hex digit. Setting bit 0x20 folds capitals to small letters, so 'F' and 'f' both give
// 15.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

} // namespace

ReportJson::ReportJson(QByteArrayView text, std::optional<Until> until)
{
    m_end = read(text, until);
}

ReportJson::End ReportJson::read(QByteArrayView text, const std::optional<Until> &until)
{
    // Only called for a step that failed, so whatever is not Cut is Bad.
    const auto ended = [](Step step) { return step == Step::Cut ? End::Cut : End::Broken; };
    Scanner s(text.data(), text.data() + text.size());
    s.skipSpace();
    // Empty or blank text is NotObject too, not Cut.
    if (s.atEnd() || *s.p != '{')
        return End::NotObject;
    ++s.p;
    s.skipSpace();
    if (s.atEnd())
        return End::Cut;
    if (*s.p != '}') {
        for (;;) {
            const char *keyStart = s.p;
            const char *keyEnd = nullptr;
            if (const Step step = s.key(&keyEnd); step != Step::Ok)
                return ended(step);
            const char *valueStart = s.p;
            if (const Step step = s.value(); step != Step::Ok)
                return ended(step);
            // The key view leaves out both quotes; the value view ends where the scanner stopped,
            // without trailing space.
            const Member member{QByteArrayView(keyStart + 1, keyEnd), QByteArrayView(valueStart, s.p)};
            // Recorded only once the value is known to be whole. In {"a":1,"b":2 the member a is
            // kept and b is not, as its number might have gone on.
            m_members.append(member);
            // An accepted value has at least one byte, so front() is valid. A member with the
            // right key but another kind of value does not stop the reading.
            if (until && member.value.front() == until->opener && sameKey(member.key, until->key))
                return End::Stopped;
            s.skipSpace();
            if (s.atEnd())
                return End::Cut;
            if (*s.p == '}')
                break;
            if (*s.p++ != ',')
                return End::Broken;
            s.skipSpace();
            if (s.atEnd())
                return End::Cut;
        }
    }
    // Both the empty object and the loop's break arrive here with the cursor on the closing brace.
    ++s.p;
    s.skipSpace();
    return s.atEnd() ? End::Closed : End::Broken;
}

bool ReportJson::sameKey(QByteArrayView written, QByteArrayView key)
{
    if (written == key)
        return true;
    // A key written with escapes is compared by what it says.
    return written.contains('\\') && decodeString('"' + written.toByteArray() + '"') == QString::fromUtf8(key);
}

// Searches in text order, so the first of several members with the same name wins.
std::optional<QByteArrayView> ReportJson::value(QByteArrayView key) const
{
    for (const Member &m : m_members)
        if (sameKey(m.key, key))
            return m.value;
    return std::nullopt;
}

std::optional<QString> ReportJson::string(QByteArrayView key) const
{
    const std::optional<QByteArrayView> v = value(key);
    if (!v || !v->startsWith('"'))
        return std::nullopt;
    return decodeString(*v);
}

std::optional<ReportJson> ReportJson::object(QByteArrayView key) const
{
    const std::optional<QByteArrayView> v = value(key);
    if (!v || !v->startsWith('{'))
        return std::nullopt;
    // The nested reader scans the value again, in full, and its views point into the same text,
    // which must outlive it as well.
    return ReportJson(*v);
}

// Needs a literal the scanner accepted: every backslash then has its whole escape behind it, and
// the indexing below needs no bounds checks.
QString ReportJson::decodeString(QByteArrayView literal)
{
    const QByteArrayView inner = literal.sliced(1, literal.size() - 2);
    if (!inner.contains('\\'))
        return ReportText::decode(inner);
    QString text;
    // Start of the raw bytes not yet copied. They are decoded in stretches between escapes, which
    // cannot split a character because a backslash is never part of a multi-byte UTF-8 sequence.
    qsizetype run = 0;
    qsizetype i = 0;
    // The four hex digits at `at` as one UTF-16 unit: 00e9 gives 0xE9.
    const auto unit = [&](qsizetype at) {
        char32_t u = 0;
        for (int k = 0; k < 4; ++k)
            u = u * 16 + hexValue(inner[at + k]);
        return u;
    };
    while (i < inner.size()) {
        if (inner[i] != '\\') {
            ++i;
            continue;
        }
        text += ReportText::decode(inner.sliced(run, i - run));
        const char e = inner[i + 1];
        i += 2;
        switch (e) {
        case 'b':
            text += QChar(u'\b');
            break;
        case 'f':
            text += QChar(u'\f');
            break;
        case 'n':
            text += QChar(u'\n');
            break;
        case 'r':
            text += QChar(u'\r');
            break;
        case 't':
            text += QChar(u'\t');
            break;
        case 'u': {
            char32_t u = unit(i);
            i += 4;
            if (QChar::isHighSurrogate(u) && i + 6 <= inner.size() && inner[i] == '\\' && inner[i + 1] == 'u'
                && QChar::isLowSurrogate(unit(i + 2))) {
                u = QChar::surrogateToUcs4(char16_t(u), char16_t(unit(i + 2)));
                i += 6;
            } else if (QChar::isSurrogate(u)) {
                // Half a pair on its own is no character.
                u = QChar::ReplacementCharacter;
            }
            text += QString::fromUcs4(&u, 1);
            break;
        }
        default:
            // A quote, backslash or slash stands for itself.
            text += QChar(QLatin1Char(e));
            break;
        }
        run = i;
    }
    text += ReportText::decode(inner.sliced(run));
    return text;
}
