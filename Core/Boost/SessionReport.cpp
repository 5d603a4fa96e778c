/*
 * Computes a report's figures from its samples, words its verdict from its findings, and converts
 * the whole to and from JSON. The averages and totals are not stored, so they follow from the
 * samples after loading as well. Findings are stored and read back as they were, not drawn again,
 * so changed thresholds in the analysis leave saved reports alone.
 */
#include "Boost/SessionReport.h"

#include "System/JsonRead.h"
#include "System/StoredForm.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

double SessionReport::avgCPU() const
{
    // Without samples the result is 0, which also avoids a division by zero.
    if (samples.isEmpty())
        return 0;
    double sum = 0;
    for (const SessionSample &s : samples)
        sum += s.cpu;
    return sum / double(samples.size());
}

std::optional<double> SessionReport::avgGPU() const
{
    double sum = 0;
    int n = 0;
    // Samples without a reading are skipped, not counted as 0: readings of 90, none and 70 average
    // 80. With no readings at all the result is empty.
    for (const SessionSample &s : samples)
        if (s.gpu) {
            sum += *s.gpu;
            ++n;
        }
    return n > 0 ? std::optional<double>(sum / n) : std::nullopt;
}

std::optional<double> SessionReport::maxTemp() const
{
    std::optional<double> peak;
    // Samples with neither temperature are passed over, and the peak stays empty if that holds for
    // all of them.
    for (const SessionSample &s : samples)
        if (const auto t = s.hottest(); t && (!peak || *t > *peak))
            peak = t;
    return peak;
}

double SessionReport::throttledSeconds() const
{
    // Counts samples at thermal level 2 or above, each standing for 2 s.
    return double(std::count_if(samples.begin(), samples.end(), [](const SessionSample &s) { return s.throttled(); }))
           * 2;
}

QString SessionReport::verdict() const
{
    const auto any = [this](const char *severity) {
        return std::any_of(findings.begin(), findings.end(),
                           [&](const SessionFinding &f) { return f.severity == QLatin1String(severity); });
    };
    // The worst severity decides, so high is tested before medium. Findings of severity "info" do
    // not change the verdict.
    if (any("high"))
        return QStringLiteral("Something held the game back");
    if (any("medium"))
        return QStringLiteral("Mostly smooth, a few things to look at");
    return QStringLiteral("Clean session: nothing got in the way");
}

QString SessionReport::clock(double seconds)
{
    // Infinities and NaN become 0, because casting them to an integer is undefined. Fractions are
    // cut, not rounded: 125.7 gives "2:05".
    const long long s = std::isfinite(seconds) ? (long long)std::trunc(seconds) : 0;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QJsonObject SessionReport::toJson() const
{
    QJsonArray sampleList, findingList;
    for (const SessionSample &s : samples)
        sampleList.append(s.toJson());
    for (const SessionFinding &f : findings)
        findingList.append(f.toJson());
    return {{QStringLiteral("id"), id},
            {QStringLiteral("game"), game},
            {QStringLiteral("started"), StoredForm::isoTime(started)},
            {QStringLiteral("duration"), duration},
            {QStringLiteral("samples"), sampleList},
            {QStringLiteral("findings"), findingList}};
}

// All or nothing: one unreadable sample or finding rejects the whole report, so no figures are
// computed from part of a session.
std::optional<SessionReport> SessionReport::fromJson(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    const auto id = JsonRead::text(o, QStringLiteral("id"));
    const auto game = JsonRead::text(o, QStringLiteral("game"));
    const auto started = JsonRead::text(o, QStringLiteral("started"));
    const auto duration = JsonRead::number(o, QStringLiteral("duration"));
    const QJsonValue samples = o.value(QStringLiteral("samples"));
    const QJsonValue findings = o.value(QStringLiteral("findings"));
    // The id must parse as a UUID because the store builds the file name from it.
    if (!value.isObject() || !id || !StoredForm::parseUuid(*id) || !game || !started || !duration || !samples.isArray()
        || !findings.isArray())
        return std::nullopt;
    const auto when = StoredForm::parseIsoTime(*started);
    if (!when)
        return std::nullopt;
    SessionReport r{*id, *game, *when, *duration, {}, {}};
    for (const QJsonValue &v : samples.toArray()) {
        const auto s = SessionSample::fromJson(v);
        if (!s)
            return std::nullopt;
        r.samples.append(*s);
    }
    for (const QJsonValue &v : findings.toArray()) {
        const auto f = SessionFinding::fromJson(v);
        if (!f)
            return std::nullopt;
        r.findings.append(*f);
    }
    return r;
}
