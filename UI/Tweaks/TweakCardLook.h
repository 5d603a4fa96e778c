#pragma once

#include "TagKind.h"
#include "TweakItem.h"

#include <QList>
#include <QString>

// What a tweak's card draws: its tags and whether it is dimmed.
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

// A tweak that does not fit this Mac: drawn faded, its switch off and disabled.
// It never counts as applied, so the window neither applies nor reverts it.
bool unfitOff(const TweakItem &item);

} // namespace TweakCardLook
