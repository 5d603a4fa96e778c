#pragma once

#include "Monitor/CrashReport.h"

#include <QString>

// A crash group explained for the user: what happened, what to try, how sure.
struct CrashExplanation
{
    QString cause;
    QString tryThis;
    QString confidence;

    // The explanation of `count` reports of `app` of one kind, from the group's
    // exception and detail (empty text when none).
    static CrashExplanation of(CrashReport::Kind kind, const QString &app, int count, const QString &exception,
                               const QString &detail);

    // A process that is part of macOS: a known name, or a daemon's lower-case
    // name ending in "d" without spaces.
    static bool isMacOSProcess(const QString &app);

    friend bool operator==(const CrashExplanation &, const CrashExplanation &) = default;
};
