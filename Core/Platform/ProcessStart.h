#pragma once

#include <QDateTime>

#include <optional>

// When a running process started, as the kernel keeps it (macOS: the process
// table's start time; Linux: /proc/<pid>/stat against the boot time). Together
// with the process id it names one process: a later process given the same id
// has another start time.
namespace ProcessStart {

// Nothing when no such process runs (an ended process that was not reaped yet
// counts as ended) or its entry cannot be read.
std::optional<QDateTime> of(qint64 pid);

// Whether the process with that id still runs and started at `started` (within
// the kernel's clock resolution).
bool isRunning(qint64 pid, const QDateTime &started);

} // namespace ProcessStart
