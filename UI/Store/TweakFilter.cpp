/*
 * Decides whether a tweak is shown: category, risk, flags and search text must all agree, and a
 * filter left unset lets everything through.
 */
#include "TweakFilter.h"

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028)
           || c == QChar(0x2029);
}

} // namespace

bool TweakFilter::keeps(const TweakItem &item, const QString &category) const
{
    const QString key = searchKey(search);
    return (category == QLatin1String("All") || item.category() == category) && (!risk || *risk == item.riskLevel())
           && (!onlyApplied || item.applied) && (!onlyRecommended || item.recommended())
           && (key.isEmpty() || item.name().toLower().contains(key) || item.description().toLower().contains(key));
}

QString TweakFilter::searchKey(const QString &text)
{
    // Line breaks stop the trimming: two spaces before Dock are dropped, but a newline before it
    // stays part of the key.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].isSpace() && !isLineBreak(text[begin]))
        ++begin;
    while (end > begin && text[end - 1].isSpace() && !isLineBreak(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toLower();
}
