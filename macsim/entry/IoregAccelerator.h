#pragma once

#include <string>
#include <vector>

struct ToolRun;

// ioreg -c IOAccelerator: the GPUs of the simulated Mac (var/macsim/gpu.json), in
// ioreg's text form; the other classes are the Qt tools' own.
namespace IoregAccelerator {

inline constexpr const char *kPath = "/usr/sbin/ioreg";

// Whether the arguments ask for the accelerators.
bool claims(const std::vector<std::string> &args);

int run(const ToolRun &run);

} // namespace IoregAccelerator
