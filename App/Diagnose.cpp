/*
 * Probes the machine once and prints what was found as plain text. run() goes through the probes
 * in a fixed order and hands each result to a function that only builds text, so the wording can
 * be checked without the hardware. Names and messages that come from outside pass through
 * Console::printable() on the way. The update check comes last because it may have to turn the
 * event loop until its answer arrives.
 */
#include "Diagnose.h"

#include "Console.h"

#include "Boost/WindowsGames.h"
#include "Maintenance/Uninstaller.h"
#include "Monitor/CrashReports.h"
#include "Monitor/Sensors.h"
#include "Platform/SystemRoot.h"
#include "System/HardwareChecks.h"
#include "System/PrivilegedHelper.h"
#include "Updates/Updater.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>

#include <cmath>
#include <exception>

namespace {

const QString kDegrees = QStringLiteral(" \u00B0C");

// A missing reading and an infinite or NaN one both give "-" without a unit, while 61.8 with
// kDegrees gives 61 and the unit.
QString measured(const std::optional<double> &value, const QString &unit)
{
    return value && std::isfinite(*value) ? Diagnose::whole(*value) + unit : QStringLiteral("-");
}

// Whether the window system can tell about displays: a simulated Mac always can,
// a real desktop when it has a display to show on.
bool displaysKnown()
{
    if (SystemRoot::simulated())
        return true;
    // These two Qt platforms show nothing on a real screen, so display lines made under them would
    // describe no actual monitor.
    return QGuiApplication::platformName() != QLatin1String("offscreen")
           && QGuiApplication::platformName() != QLatin1String("minimal");
}

// The update check's line, after turning the event loop until it has answered.
QString checkUpdates()
{
    QFuture<std::optional<UpdateInfo>> check = Updater::check();
    if (!check.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<std::optional<UpdateInfo>> watcher;
        // Connected before setFuture(), so that a check finishing at once cannot be missed.
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(check);
        // Asked again because the check may have finished during the set-up; the loop is then not
        // needed.
        if (!check.isFinished())
            loop.exec();
    }
    try {
        // result() rethrows an exception stored in the future, so a failed check ends in the
        // handlers below and still gives a line.
        return Diagnose::updatesLine(check.result());
    } catch (const std::exception &e) {
        return Diagnose::updatesLine(std::nullopt, QString::fromUtf8(e.what()));
    } catch (...) {
        return Diagnose::updatesLine(std::nullopt, QStringLiteral("The update check failed."));
    }
}

} // namespace

namespace Diagnose {

QString whole(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    // Cuts toward zero: 61.9 gives "61" and -3.7 gives "-3".
    const double cut = std::trunc(value);
    // Converting a double outside the range of qint64 is undefined. The limit lies a little below
    // the type's maximum of about 9.22e18, so whatever passes can be converted.
    if (std::fabs(cut) >= 9.0e18)
        return QStringLiteral("-");
    return QString::number(qint64(cut));
}

QString textList(const QStringList &texts)
{
    QStringList quoted;
    for (QString t : texts) {
        // Backslashes are doubled before quotes are escaped; the other way round, the backslash
        // added for a quote would be doubled too. The text a"b becomes "a\"b".
        t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        t.replace(QLatin1Char('"'), QLatin1String("\\\""));
        quoted << QLatin1Char('"') + t + QLatin1Char('"');
    }
    return QLatin1Char('[') + quoted.join(QLatin1String(", ")) + QLatin1Char(']');
}

QString sensorsLine(const SensorReading &reading)
{
    QStringList fans;
    // Each fan gives one number, or "-" for a speed that is not finite; without fans the brackets
    // stay empty.
    for (const SensorReading::Fan &f : reading.fans)
        fans << whole(f.rpm);
    return QStringLiteral("Sensors: CPU %1, GPU %2, fans [%3], power %4")
        .arg(measured(reading.cpuTemp, kDegrees), measured(reading.gpuTemp, kDegrees),
             fans.join(QLatin1String(", ")), measured(reading.systemWatts, QStringLiteral(" W")));
}

QString displayLine(const DisplayInfo &display)
{
    QString line = QStringLiteral("Display: %1 %2x%3 at %4 Hz, best %5 Hz")
                       .arg(Console::printable(display.name))
                       .arg(display.width)
                       .arg(display.height)
                       .arg(whole(display.current), whole(display.best));
    // The gap must be at least 5 Hz, so small differences are not flagged: 59.94 against 60 adds
    // nothing, 60 against 120 adds the hint. The comparison uses the uncut values, not the printed
    // ones.
    if (display.best - display.current >= 5)
        line += QStringLiteral("  <- could be faster");
    return line;
}

QString batteryLine(const std::optional<BatteryInfo> &battery)
{
    if (!battery)
        return QStringLiteral("Battery: none (desktop)");
    // Health is cut, not rounded, so 87.9 prints as 87%.
    return QStringLiteral("Battery: %1%, %2 cycles").arg(whole(battery->health)).arg(battery->cycles);
}

QStringList crashLines(const QList<CrashGroup> &groups)
{
    // The total covers every group, also those past the fifth that get no line: groups of 3 and 4
    // reports give "7 in 2 groups".
    qsizetype reports = 0;
    for (const CrashGroup &g : groups)
        reports += g.reports.size();
    QStringList lines{QStringLiteral("Crash reports: %1 in %2 groups").arg(reports).arg(groups.size())};
    for (qsizetype i = 0; i < groups.size() && i < 5; ++i) {
        const CrashGroup &g = groups[i];
        QString exception;
        for (const CrashReport &r : g.reports) {
            // Stands for the whole group: the first report that names an exception supplies the
            // text. When none does, the line ends after the dash.
            if (r.exception) {
                exception = *r.exception;
                break;
            }
        }
        lines << QStringLiteral("  %1: %2 x%3 \u2014 %4")
                     .arg(CrashReport::title(g.kind), Console::printable(g.app))
                     .arg(g.reports.size())
                     .arg(Console::printable(exception));
    }
    return lines;
}

QStringList uninstallerLines(const QList<InstalledApp> &apps,
                             const std::function<QList<Leftover>(const InstalledApp &)> &leftovers)
{
    QStringList lines{QStringLiteral("Uninstaller: %1 apps").arg(apps.size())};
    for (const InstalledApp &app : apps) {
        // Apps without a bundle identifier are counted above but passed over here. The loop ends
        // after the first app that has one, so leftovers() is called at most once; with no such
        // app only the count line is returned.
        if (!app.bundleID)
            continue;
        QStringList names;
        for (const Leftover &l : leftovers(app))
            names << Console::printable(QFileInfo(l.url).fileName());
        lines << QStringLiteral("  leftovers for %1: %2").arg(Console::printable(app.name), textList(names));
        break;
    }
    return lines;
}

QString windowsGamesLine(const QList<CompatTool> &tools, qsizetype bottles)
{
    QStringList installed;
    for (const CompatTool &t : tools)
        if (t.installed)
            installed << Console::printable(t.name);
    return QStringLiteral("Windows games tools: %1 bottles: %2").arg(textList(installed)).arg(bottles);
}

QString helperLine(const QString &status)
{
    return QStringLiteral("Helper: ") + Console::printable(status);
}

QString updatesLine(const std::optional<UpdateInfo> &release, const std::optional<QString> &error)
{
    // An error takes precedence, even if a release were passed along with it.
    if (error)
        return QStringLiteral("Updates: ") + Console::printable(*error);
    if (release)
        return QStringLiteral("Updates: version %1 available").arg(Console::printable(release->version));
    return QStringLiteral("Updates: no Mac release published (or up to date)");
}

void run()
{
    Console::line(sensorsLine(Sensors::read()));
    if (displaysKnown())
        for (const DisplayInfo &d : HardwareChecks::displays())
            Console::line(displayLine(d));
    Console::line(batteryLine(HardwareChecks::battery()));
    for (const QString &line : crashLines(CrashReports::group(CrashReports::scan(60))))
        Console::line(line);
    // The leftovers function is passed on, not called here, so the search runs for a single app
    // instead of the whole list.
    for (const QString &line : uninstallerLines(Uninstaller::apps(), &Uninstaller::leftovers))
        Console::line(line);
    Console::line(windowsGamesLine(WindowsGames::tools(), WindowsGames::bottles().size()));
    Console::line(helperLine(PrivilegedHelper::statusText()));
    // By now each earlier line has been written and flushed, so a slow check delays only its own.
    Console::line(checkUpdates());
}

} // namespace Diagnose
