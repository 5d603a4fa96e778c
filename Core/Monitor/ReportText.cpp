/*
 * Turns report bytes into text without failing on bad UTF-8, and shortens text without splitting a
 * visible character. decode() walks the bytes and asks sequenceAt() about each non-ASCII one; good
 * stretches are converted together and each bad sequence becomes one replacement character.
 */
#include "Monitor/ReportText.h"

#include <QTextBoundaryFinder>

namespace {

// How many bytes of `s` from `i` form the longest start of a well-formed
// sequence (Unicode's table of well-formed UTF-8), and whether it is complete.
struct Sequence
{
    // Never less than one, so decode() moves forward on bad input too.
    qsizetype length = 1;
    bool complete = false;
};

Sequence sequenceAt(QByteArrayView s, qsizetype i)
{
    const auto at = [&](qsizetype k) { return uchar(s[k]); };
    const uchar lead = at(i);
    int needed = 0;
    // Narrowed below for the leads whose full range would let in overlong forms, surrogates or
    // values above U+10FFFF.
    uchar low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return {1, false};
    }
    Sequence seq;
    for (int k = 1; k <= needed; ++k) {
        // Cut off by the end: E2 82 gives length 2, so both bytes share one replacement.
        if (i + k >= s.size())
            return seq;
        const uchar b = at(i + k);
        // The byte that does not fit is left out of the length and looked at afresh: in E2 41 the
        // letter A survives.
        if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF))
            return seq;
        seq.length = k + 1;
    }
    seq.complete = true;
    return seq;
}

} // namespace

namespace ReportText {

QString decode(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    qsizetype run = 0; // start of the well-formed stretch not yet appended
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (uchar(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const Sequence seq = sequenceAt(bytes, i);
        if (seq.complete) {
            i += seq.length;
            continue;
        }
        // Copy the good stretch before the replacement, to keep the order.
        text += QString::fromUtf8(bytes.sliced(run, i - run));
        text += QChar::ReplacementCharacter;
        i += seq.length;
        run = i;
    }
    text += QString::fromUtf8(bytes.sliced(run));
    return text;
}

QString prefix(const QString &text, int count)
{
    // A character takes at least one UTF-16 unit, so text this short cannot hold more than
    // `count`.
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (seen < count && graphemes.toNextBoundary() >= 0)
        ++seen;
    // The position is -1 when the finder ran past the end, meaning the whole text fits.
    const qsizetype end = graphemes.position();
    return end < 0 ? text : text.left(end);
}

} // namespace ReportText
