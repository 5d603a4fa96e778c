#pragma once

#include "TagKind.h"
#include "TweakItem.h"

#include <QColor>
#include <QList>
#include <QString>

// What the Tweaks page draws for a tweak and for its list: the card's tags, whether
// the card is dimmed, the drift banner's count line and the list's identity.
namespace TweakCardLook {

// The colour a tag is drawn in; `none` for a plain tag.
enum class Tint { none, accent, medium, high };

struct Tag
{
    QString text;
    TagKind::Kind kind = TagKind::Plain;
    Tint tint = Tint::none;

    friend bool operator==(const Tag &, const Tag &) = default;
};

// Left to right: the risk, applied or already set, restart, log out, resets on
// restart, admin, recommended; each only under its condition.
QList<Tag> tags(const TweakItem &item);

// A tweak that does not fit this Mac and is off: drawn faded, its switch disabled.
// An applied one can always be switched off.
bool unfitOff(const TweakItem &item);

// A paragraph of rich text: the label in semibold and its colour, run on by the
// text in the paragraph's own font and colour. The text is escaped, so whatever
// it holds is shown as written.
QString runOn(const QString &label, const QColor &labelColor, const QString &text);

// "1 tweak was changed back", "3 tweaks were changed back".
QString driftLine(int count);

// The list's identity from its filters ("all-false-false"): a new one replays the
// rows' entrance; the search text is not part of it.
QString listIdentity(const QString &riskFilter, bool onlyApplied, bool onlyRecommended);

} // namespace TweakCardLook
