/*
 * Turns the store's state into one mood by testing conditions in order of priority, and converts
 * moods to and from their texts through one table.
 */
#include "MascotMood.h"

#include <array>

namespace {

// In the order of Value, whose number is the index in both directions: cool is 6, the seventh
// text.
const std::array<const char *, 8> kTexts = {"normal", "happy",    "thinking", "working",
                                            "goodjob", "wink", "cool", "surprised"};

} // namespace

QString MascotMood::text() const
{
    return QString::fromLatin1(kTexts[size_t(m_value)]);
}

std::optional<MascotMood> MascotMood::fromText(const QString &text)
{
    for (size_t i = 0; i < kTexts.size(); ++i)
        if (text == QLatin1String(kTexts[i]))
            return MascotMood(Value(i));
    return std::nullopt;
}

MascotMood MascotMood::of(const Signals &s)
{
    if (s.bulkBusy || s.anyBusy || s.assistantThinking)
        return working;
    if (s.celebrating)
        return goodjob;
    if (s.loading)
        return thinking;
    if (s.errorToast)
        return surprised;
    // A score that is not a number fails the comparison and stays normal.
    if (s.healthScore >= 90 && s.nothingRecommendedPending && s.nothingRecommendedPending())
        return cool;
    return normal;
}
