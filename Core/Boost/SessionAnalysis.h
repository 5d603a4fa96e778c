#pragma once

#include "Boost/SessionReport.h"
#include "Boost/SessionSample.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Draws a boosted session's findings from its samples, in a fixed order:
// throttling, heat, memory pressure, background spikes, the GPU limit, and a
// clean session only when none of them showed.
namespace SessionAnalysis {

// A new report with a fresh id, the samples unchanged and their findings.
SessionReport analyze(const QString &game, const QDateTime &started, const QList<SessionSample> &samples);

} // namespace SessionAnalysis
