#pragma once

#include "Monitor/SystemSnapshot.h"
#include "System/HardwareDetails.h"
#include "System/SystemProfile.h"

#include <QList>
#include <QString>

#include <optional>

// What the four live metric cards (CPU, GPU, memory, latency) draw, made from the
// sampler's snapshot and histories and the store's profile and hardware details.
class MetricTexts
{
public:
    // One card's texts, sparkline samples and the value at the sparkline's top.
    struct Card
    {
        QString icon;
        QString title;
        QString badge;
        QString value;
        QString unit;
        QString secondary;
        QString detail;
        std::optional<QString> accent;
        QList<double> samples;
        double scale = 100;
        friend bool operator==(const Card &, const Card &) = default;
    };

    static Card cpu(const SystemSnapshot &s, const QList<double> &history, const SystemProfile &profile);
    static Card gpu(const SystemSnapshot &s, const QList<double> &history, const HardwareDetails &hardware);
    static Card memory(const SystemSnapshot &s, const QList<double> &history, const SystemProfile &profile,
                       const HardwareDetails &hardware);
    static Card latency(const SystemSnapshot &s, const QList<double> &history);

    // "1 stick", "2 sticks"; nothing for none.
    static std::optional<QString> sticks(qsizetype count);
};
