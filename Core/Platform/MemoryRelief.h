#pragma once

// Hands memory the allocator holds but no longer uses back to the system, as
// macOS does under memory pressure (malloc_zone_pressure_relief); on Linux, glibc's
// malloc_trim over every arena. Nothing in use is touched.
namespace MemoryRelief {

void giveBack();

} // namespace MemoryRelief
