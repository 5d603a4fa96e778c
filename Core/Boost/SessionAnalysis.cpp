/*
 * Turns the samples of one session into findings with advice. analyze() builds the report first,
 * then runs one check after another over it or its samples and appends what each returns. A check
 * stays silent below its threshold, and the closing "clean" entry depends on the list still being
 * empty. Sample counts become seconds at two seconds per sample, here and in the report's
 * duration, so a change of sampling interval must reach every such place.
 */
#include "Boost/SessionAnalysis.h"

#include "Boost/BoostSession.h"
#include "System/StoredForm.h"

#include <QHash>
#include <QUuid>

#include <algorithm>
#include <cstdio>

namespace {

// The arguments follow the field order of SessionFinding. All six are strings, so swapping two
// would still compile and put text in the wrong field.
SessionFinding finding(const QString &key, const QString &title, const QString &detail, const QString &fix,
                       const QString &page, const QString &severity)
{
    return {key, title, detail, fix, page, severity};
}

std::optional<SessionFinding> throttling(const SessionReport &report)
{
    // The fraction is cut off before the test, so 19.9 s counts as 19 and gives no finding. 125 s
    // reads "2 min 5 s".
    const long long seconds = (long long)report.throttledSeconds();
    if (seconds < 20)
        return std::nullopt;
    // The result is dereferenced without comparing it to end(), which relies on throttledSeconds()
    // reaching 20 only when some sample is throttled().
    const auto first = std::find_if(report.samples.begin(), report.samples.end(),
                                    [](const SessionSample &s) { return s.throttled(); });
    return finding(QStringLiteral("throttle"),
                   QStringLiteral("The Mac throttled for %1 min %2 s").arg(seconds / 60).arg(seconds % 60),
                   QStringLiteral("macOS lowered clocks to cool down, first at %1. Frame rate drops when this happens.")
                       .arg(SessionReport::clock(first->t)),
                   QStringLiteral("Keep vents clear, raise the Mac, turn off Low Power Mode or turn on High Power Mode, "
                                  "or lower graphics settings."),
                   QStringLiteral("Power"), QStringLiteral("high"));
}

std::optional<SessionFinding> heat(const SessionReport &report)
{
    const auto peak = report.maxTemp();
    // Tested before rounding: 94.9 gives no finding although it would print as 95, while 97.6 is
    // reported as 98. No peak at all also means no finding.
    if (!peak || *peak < 95)
        return std::nullopt;
    char degrees[64];
    std::snprintf(degrees, sizeof degrees, "%.0f", *peak);
    return finding(QStringLiteral("heat"), QStringLiteral("Very hot: %1 °C").arg(QLatin1String(degrees)),
                   QStringLiteral("The chip reached its heat limit, so it can't hold top clocks for long."),
                   QStringLiteral("Check the fans (System Monitor) and airflow; a cooling pad helps MacBooks."),
                   QStringLiteral("Monitor"), QStringLiteral("medium"));
}

std::optional<SessionFinding> memory(const QList<SessionSample> &samples)
{
    // Adds up all samples at 90 or more, whether or not they are consecutive. Ten of them make 20
    // s and pass the test; nine make 18 s and do not.
    const long long seconds =
        std::count_if(samples.begin(), samples.end(), [](const SessionSample &s) { return s.memory >= 90; }) * 2;
    if (seconds < 20)
        return std::nullopt;
    return finding(QStringLiteral("memory"), QStringLiteral("Memory was nearly full for %1 s").arg(seconds),
                   QStringLiteral("When memory runs out macOS compresses and swaps, which causes hitches."),
                   QStringLiteral("Close browsers and heavy apps before playing, or free memory in Cleaner."),
                   QStringLiteral("Cleaner"), QStringLiteral("medium"));
}

// The three processes that most often took 40 % of the CPU or more; equal
// counts are ordered by name.
QList<SessionFinding> spikes(const QList<SessionSample> &samples)
{
    // Counts samples, not separate bursts: a process that stays on top at 40 or more for five
    // samples scores five. Samples without a top process are left out.
    QHash<QString, int> counts;
    for (const SessionSample &s : samples)
        if (s.top && s.topCPU >= 40)
            ++counts[*s.top];
    QList<std::pair<QString, int>> ranked;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ranked.append({it.key(), it.value()});
    // QHash has no fixed iteration order, so without the tie-break by name equal counts could be
    // ranked differently from one run to the next.
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    QList<SessionFinding> found;
    // The cut to three comes before the minimum of three samples. With counts A 12, B 4, C 2 and D
    // 1, D is cut off, C is skipped, A is rated "high" and B "medium".
    for (qsizetype i = 0; i < std::min<qsizetype>(3, ranked.size()); ++i) {
        const auto &[name, count] = ranked[i];
        if (count < 3)
            continue;
        // These are the exact-match lists that BoostSession::start() uses, so the advice points to
        // Game boost only for names its options cover.
        const bool boosted = BoostSession::backgroundApps.contains(name) || BoostSession::systemJobs.contains(name);
        // Hash keys are unique, so adding the process name keeps each finding's key unique within
        // the report.
        found.append(finding(
            QStringLiteral("spike-") + name, name + QStringLiteral(" used a lot of CPU"),
            QStringLiteral("It went above 40% of the CPU %1 times while you played.").arg(count),
            boosted ? QStringLiteral("Game boost slows it down; make sure that option is on.")
                    : QStringLiteral("Quit it before playing, or turn on \"Slow down every other open app\" in Game "
                                     "boost. If it starts by itself, check Startup items."),
            boosted ? QStringLiteral("Boost") : QStringLiteral("Startup"),
            count >= 10 ? QStringLiteral("high") : QStringLiteral("medium")));
    }
    return found;
}

std::optional<SessionFinding> gpuLimit(const SessionReport &report)
{
    const auto measured = std::count_if(report.samples.begin(), report.samples.end(),
                                        [](const SessionSample &s) { return s.gpu.has_value(); });
    // The count is tested first and || stops there, so avgGPU() is dereferenced only when at least
    // ten samples carry a GPU value. Fewer would also be too little to judge a whole session by.
    if (measured < 10 || *report.avgGPU() < 92)
        return std::nullopt;
    return finding(QStringLiteral("gpu"), QStringLiteral("The GPU was the limit"),
                   QStringLiteral("It ran near 100% most of the session, so the graphics settings set the frame rate."),
                   QStringLiteral("Lower resolution or effects, or use MetalFX / FSR upscaling if the game has it."),
                   QString(), QStringLiteral("info"));
}

} // namespace

SessionReport SessionAnalysis::analyze(const QString &game, const QDateTime &started,
                                       const QList<SessionSample> &samples)
{
    // The findings start out empty and the checks read the other fields, so the report must be
    // filled before the first of them runs. 300 samples give a duration of 600 s.
    SessionReport r{StoredForm::uuidText(QUuid::createUuid()), game, started, double(samples.size()) * 2, samples, {}};
    if (auto f = throttling(r))
        r.findings.append(*f);
    if (auto f = heat(r))
        r.findings.append(*f);
    if (auto f = memory(samples))
        r.findings.append(*f);
    r.findings.append(spikes(samples));
    if (auto f = gpuLimit(r))
        r.findings.append(*f);
    // Any earlier finding suppresses this one, even the GPU limit, which is only rated "info". A
    // report therefore always leaves here with at least one finding, including one made from no
    // samples.
    if (r.findings.isEmpty())
        r.findings.append(finding(
            QStringLiteral("clean"), QStringLiteral("Nothing got in the way"),
            QStringLiteral("No throttling, memory pressure or background spikes during this session."),
            QStringLiteral("If the game still stutters, it's likely the game or its settings; try lowering shadows "
                           "and effects."),
            QString(), QStringLiteral("info")));
    return r;
}
