#pragma once

#include "Boost/CompatTool.h"
#include "Maintenance/InstalledApp.h"
#include "Maintenance/Leftover.h"
#include "Monitor/CrashGroup.h"
#include "Monitor/SensorReading.h"
#include "System/BatteryInfo.h"
#include "System/DisplayInfo.h"
#include "Updates/UpdateInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The one-pass report of `zorvek --diagnose`: the probes the pages use, printed as
// plain lines. The line functions make the report's texts from what each probe
// found; run() makes the probes and prints them.
namespace Diagnose {

// Runs every probe in order and prints the report. Needs the application object;
// returns after the update check has answered.
void run();

// A measured value as a whole number, cut toward zero; "-" when it is not finite.
QString whole(double value);
// Texts as ["a", "b"], with quotes and backslashes escaped.
QString textList(const QStringList &texts);

QString sensorsLine(const SensorReading &reading);
QString displayLine(const DisplayInfo &display);
QString batteryLine(const std::optional<BatteryInfo> &battery);
// The count line and one line for each of the first five groups.
QStringList crashLines(const QList<CrashGroup> &groups);
// The count line, and the leftovers of the first app with a bundle identifier.
QStringList uninstallerLines(const QList<InstalledApp> &apps,
                             const std::function<QList<Leftover>(const InstalledApp &)> &leftovers);
QString windowsGamesLine(const QList<CompatTool> &tools, qsizetype bottles);
QString helperLine(const QString &status);
// What the update check gave: a release, none, or its error's message.
QString updatesLine(const std::optional<UpdateInfo> &release, const std::optional<QString> &error = std::nullopt);

} // namespace Diagnose
