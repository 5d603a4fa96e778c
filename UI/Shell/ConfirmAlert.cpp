/*
 * Picks the confirmation text for the tweak held in a QVariant, working it out on each read so
 * that the item is the only state.
 */
#include "ConfirmAlert.h"

#include "TweakItem.h"

void ConfirmAlert::setItem(const QVariant &item)
{
    if (item == m_item)
        return;
    m_item = item;
    emit itemChanged();
}

QString ConfirmAlert::message() const
{
    if (m_item.metaType() != QMetaType::fromType<TweakItem>())
        return QString();
    // A TweakItem can still hold no tweak, so that is tested before def() is used.
    const TweakItem tweak = m_item.value<TweakItem>();
    return tweak.tweak ? messageOf(tweak.def()) : QString();
}

QString ConfirmAlert::messageOf(const TweakDefinition &def)
{
    if (def.confirm)
        return *def.confirm;
    if (def.caution)
        return *def.caution;
    return QStringLiteral("This is a high-risk tweak.");
}
