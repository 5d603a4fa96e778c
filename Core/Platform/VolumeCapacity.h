#pragma once

#include <QString>

#include <optional>

// The capacity of the volume that holds a path, as the file system reports it.
namespace VolumeCapacity {

struct Capacity
{
    qint64 available = 0; // bytes free for important use (what an app may still write)
    qint64 total = 0;
};

// The volume of `macPath` ("/" for the startup disk); nothing when it cannot be
// read. A simulated Mac keeps its volumes in var/macsim/diskutil.json.
std::optional<Capacity> of(const QString &macPath);

} // namespace VolumeCapacity
