#pragma once

#include "Boost/BoostSession.h"
#include "Boost/GameEntry.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

// Game boost's records as the values views read: maps keyed by field name,
// absent optionals as undefined.
namespace BoostValues {

QVariantList list(const QList<GameEntry> &games);
QVariantMap map(const BoostSession::State &session);

} // namespace BoostValues
