#pragma once

#include <QString>

#include <optional>

// What the running process knows about its host: the operating system's version,
// the logical processors, the physical memory and whether it is Apple silicon. On a simulated Mac these are the
// simulated machine's, read once per system root from its own tools.
namespace ProcessInfo {

struct Version
{
    int major = 0;
    int minor = 0;
    int patch = 0;
    friend bool operator==(const Version &, const Version &) = default;
};

Version operatingSystemVersion();
int processorCount();
int activeProcessorCount();
qint64 physicalMemory();
// The hardware is Apple silicon (also when this process runs translated).
bool isAppleSilicon();

// "14.6.1" or "14.5" as a version; nothing for any other text.
std::optional<Version> parseVersion(const QString &text);

} // namespace ProcessInfo
