#pragma once

#include "TweakItem.h"

#include "System/ChangeEntry.h"
#include "System/HardwareDetails.h"
#include "System/SystemProfile.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

// The store's plain records as the values views read: maps keyed by field name,
// absent optionals as undefined.
namespace StoreValues {

QVariantMap map(const ChangeEntry &entry);
QVariantMap map(const HardwareDetails &details);
QVariantMap map(const SystemProfile &profile);
QVariantList list(const QList<TweakItem> &items);

} // namespace StoreValues
