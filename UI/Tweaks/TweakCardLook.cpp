/*
 * Turns a TweakItem into the tags its card shows and tells whether the card is drawn as unfit. The
 * list is built afresh on each call, and tags appear in the order of the appends, so moving a
 * block moves its tag on the card.
 */
#include "TweakCardLook.h"

namespace TweakCardLook {

QList<Tag> tags(const TweakItem &item)
{
    QList<Tag> out;
    const Risk risk = item.riskLevel();
    const Tint riskTint = risk == Risk::high ? Tint::high : risk == Risk::medium ? Tint::medium : Tint::accent;
    out.append({riskText(risk) + QStringLiteral(" risk"), TagKind::Outline, riskTint});
    if (item.applied)
        out.append({item.byZorvek ? QStringLiteral("Applied") : QStringLiteral("Already set"), TagKind::Filled,
                    Tint::accent});
    // An item without a tweak has no definition to read, so its tags end with the risk and, where
    // it applies, the applied one.
    if (!item.tweak)
        return out;
    const TweakDefinition &def = item.def();
    if (def.reboot.value_or(false))
        out.append({QStringLiteral("Restart"), TagKind::Plain, Tint::none});
    if (def.logout.value_or(false))
        out.append({QStringLiteral("Log out"), TagKind::Plain, Tint::none});
    if (def.persistent == false)
        out.append({QStringLiteral("Resets on restart"), TagKind::Outline, Tint::medium});
    if (item.needsAdmin())
        out.append({QStringLiteral("Admin"), TagKind::Plain, Tint::none});
    if (def.recommended.value_or(false))
        out.append({QStringLiteral("Recommended"), TagKind::Plain, Tint::none});
    return out;
}

bool unfitOff(const TweakItem &item)
{
    return item.unfit.has_value();
}

} // namespace TweakCardLook
