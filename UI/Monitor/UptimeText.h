#pragma once

#include "SamplerWatcher.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The header's uptime, following the store's sampler.
class UptimeText : public SamplerWatcher
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY sampled)
    QML_ELEMENT

public:
    using SamplerWatcher::SamplerWatcher;

    QString text() const;

    // Seconds cut to whole ones: "5h 7m" under a day, "3d 4h" from a day on.
    static QString of(double seconds);
};
