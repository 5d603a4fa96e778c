#pragma once

#include "Maintenance/DNSProvider.h"

#include <optional>

// One provider's speed-test outcome: its typical answer time, or nothing when
// none of its lookups was answered.
struct DNSResult
{
    DNSProvider provider;
    std::optional<double> ms;

    friend bool operator==(const DNSResult &, const DNSResult &) = default;
};
