#pragma once

#include "Boost/SessionFinding.h"
#include "Boost/SessionSample.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the Mac was doing while one boosted game ran: every sample of the
// session and the findings drawn from them (SessionAnalysis makes it). Never
// changes once made.
struct SessionReport
{
    QString id; // a UUID, upper-case with dashes; also the report's file name
    QString game;
    QDateTime started;
    double duration = 0; // seconds: samples × 2
    QList<SessionSample> samples;
    QList<SessionFinding> findings;

    friend bool operator==(const SessionReport &, const SessionReport &) = default;

    // Figures computed from the samples on every read.
    double avgCPU() const;
    std::optional<double> avgGPU() const;
    std::optional<double> maxTemp() const;
    double throttledSeconds() const;
    QString verdict() const;

    // "%d:%02d" of whole minutes and seconds, minutes not capped (3725 s: "62:05").
    static QString clock(double seconds);

    // "started" as ISO-8601 text in UTC with whole seconds.
    QJsonObject toJson() const;
    // Nothing when a key is missing or has the wrong type, any sample or finding
    // is unreadable, or "id" is not a UUID.
    static std::optional<SessionReport> fromJson(const QJsonValue &value);
};
