#pragma once

#include "Monitor/CrashExplanation.h"
#include "Monitor/CrashReport.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The reports of one application and kind, newest first, as one card.
struct CrashGroup
{
    QString app;
    CrashReport::Kind kind = CrashReport::Kind::Crash;
    QList<CrashReport> reports;

    // The application followed by the kind's title ("SafariCrash").
    QString id() const;
    // The newest and the oldest report's date; the earliest representable time without reports.
    QDateTime latest() const;
    QDateTime first() const;
    // What happened, what to try and how sure that is, in plain words.
    CrashExplanation explanation() const;

    friend bool operator==(const CrashGroup &, const CrashGroup &) = default;
};
