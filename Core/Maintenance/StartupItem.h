#pragma once

#include <QHash>
#include <QString>

// One launchd job that starts with the Mac, read from its property list.
struct StartupItem
{
    QString label;
    QString plist;   // the property list it was read from
    QString program; // "Program", else the first of "ProgramArguments", else empty
    QString scope;   // "user", "all" or "system": the folder it came from
    bool disabled = false;

    // scope:label, e.g. "user:com.example.agent".
    QString id() const;
    // "system" for system daemons, else the user's GUI domain ("gui/501").
    QString domain() const;
    // The job as launchctl names it: domain/label.
    QString target() const;

    friend bool operator==(const StartupItem &, const StartupItem &) = default;
};

size_t qHash(const StartupItem &item, size_t seed = 0) noexcept;
