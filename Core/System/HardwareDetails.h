#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The Mac in more depth than its profile: graphics, memory modules, cores and
// clock, the macOS build, System Integrity Protection, Gatekeeper and Rosetta.
// A default-built record holds placeholders the pages can show at once.
struct HardwareDetails
{
    QString gpuName = QStringLiteral("Reading…");
    std::optional<QString> vram;
    std::optional<QString> metal;
    QStringList memorySticks;
    std::optional<QString> memorySpeed;
    std::optional<QString> memoryType;
    int physicalCores = 0;
    std::optional<double> baseGHz;
    QString osBuild;
    QString sip = QStringLiteral("Unknown");
    bool gatekeeperOn = true;
    std::optional<int> gpuCores;
    std::optional<bool> rosetta;

    // The placeholder record; only the core count is read (the active logical processors).
    HardwareDetails();

    // Fills every field from the system's tools. Slow (two system_profiler
    // reports): never call it on the main thread. A probe that gives nothing
    // leaves its placeholder or fallback.
    static HardwareDetails read();

    // Fills the graphics fields from a `system_profiler SPDisplaysDataType` report,
    // all from one graphics processor's block: on a Mac with several, the first
    // discrete one (its own VRAM, not built in), else the first listed.
    void readGraphics(const QString &displaysReport);

    // The text after `label` on the first line of `report` that holds it, with
    // spaces and tabs trimmed (possibly empty); nothing when no line holds it.
    static std::optional<QString> value(const QString &report, const QString &label);

    friend bool operator==(const HardwareDetails &, const HardwareDetails &) = default;
};
