/*
 * Hashes the same fields that the defaulted comparison looks at, so equal providers get equal
 * hashes; a new field belongs in both.
 */
#include "Maintenance/DNSProvider.h"

size_t qHash(const DNSProvider &provider, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, provider.id);
    seed = combine(seed, provider.name);
    seed = combine(seed, provider.servers.size());
    for (const QString &server : provider.servers)
        seed = combine(seed, server);
    seed = combine(seed, provider.note);
    return seed;
}
