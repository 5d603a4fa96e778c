#pragma once

struct ToolRun;

// sysctl: kernel variables kept in var/macsim/sysctl.json ("values": name to text,
// an empty text being a name without a value; "writable": the names -w may change).
namespace Sysctl {

inline constexpr const char *kPath = "/usr/sbin/sysctl";

int run(const ToolRun &run);

} // namespace Sysctl
