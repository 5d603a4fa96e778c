#pragma once

#include "TweakItem.h"

#include "Tweaks/Risk.h"

#include <QString>

#include <optional>

// The Tweaks page's search text and filters, and which items they keep.
struct TweakFilter
{
    QString search;
    std::optional<Risk> risk; // none: every risk
    bool onlyApplied = false;
    bool onlyRecommended = false;

    // Whether the item belongs to the category ("All" holds every item) and
    // passes the filters and the search text, which is trimmed of horizontal
    // white space and found in the name or description in any case.
    bool keeps(const TweakItem &item, const QString &category) const;

    // The search text as it is looked for.
    static QString searchKey(const QString &text);

    friend bool operator==(const TweakFilter &, const TweakFilter &) = default;
};
