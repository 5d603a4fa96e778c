/*
 * Gives the free and total bytes of a volume, from the simulated Mac's volume table or from
 * QStorageInfo.
 */
#include "Platform/VolumeCapacity.h"

#include "Platform/MacSimState.h"
#include "Platform/SystemRoot.h"

#include <QJsonObject>
#include <QStorageInfo>

namespace VolumeCapacity {

std::optional<Capacity> of(const QString &macPath)
{
    if (SystemRoot::simulated()) {
        // Missing levels yield empty objects, so the chain needs no checks. The path is matched as
        // exact text against the table's keys.
        const QJsonObject volume = MacSimState::load(SystemRoot::root(), QStringLiteral("diskutil"))
                                       .value(QStringLiteral("volumes"))
                                       .toObject()
                                       .value(macPath)
                                       .toObject();
        const QJsonValue available = volume.value(QStringLiteral("availableBytes"));
        const QJsonValue total = volume.value(QStringLiteral("totalBytes"));
        // Both numbers must be present; a missing or non-numeric one gives no capacity instead of
        // a misleading zero.
        if (!available.isDouble() || !total.isDouble())
            return std::nullopt;
        return Capacity{qint64(available.toDouble()), qint64(total.toDouble())};
    }
    const QStorageInfo storage(macPath);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return Capacity{storage.bytesAvailable(), storage.bytesTotal()};
}

} // namespace VolumeCapacity
