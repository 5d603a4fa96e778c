#pragma once

#include <sys/types.h>

// Process priority as macOS's setpriority(2) sets it for a whole process. On
// Linux the background band is the idle CPU scheduling class together with the
// idle I/O class, applied to every thread of the process; normal priority puts
// both back to the defaults. Raising a process out of the idle class again
// needs CAP_SYS_NICE (or a high enough RLIMIT_NICE), so an unprivileged user can
// slow its own processes but may be refused the restore.
namespace ProcessPriority {

constexpr int PrioDarwinProcess = 4;
constexpr int PrioDarwinBackground = 0x1000;

// setpriority(which, who, priority) for which = PrioDarwinProcess and priority
// PrioDarwinBackground or 0. Returns 0, or -1 with errno set (ESRCH: no such
// process, EPERM: not permitted, EINVAL: another which or priority).
int set(int which, pid_t who, int priority);

// Whether this process may put a process back to normal priority after slowing
// it: always on macOS; on Linux with CAP_SYS_NICE or an RLIMIT_NICE of 20 or more.
bool canRestore();

} // namespace ProcessPriority
