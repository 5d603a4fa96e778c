#pragma once

struct ToolRun;

// ping: answers from the simulated Mac's state (var/macsim/ping.json) and never
// sends a packet. Each host has a reply time in ms with a random spread, a loss
// chance in percent, or "timeout": true; names resolve through "names".
namespace Ping {

inline constexpr const char *kPath = "/sbin/ping";

int run(const ToolRun &run);

} // namespace Ping
