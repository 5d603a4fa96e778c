/*
 * Derives the names by which this program and launchctl know a startup job, and a hash for keeping
 * such jobs in hashed containers.
 */
#include "Maintenance/StartupItem.h"

#include "Platform/SystemRoot.h"

QString StartupItem::id() const
{
    return scope + QLatin1Char(':') + label;
}

QString StartupItem::domain() const
{
    if (scope == QLatin1String("system"))
        return QStringLiteral("system");
    return QStringLiteral("gui/") + QString::number(SystemRoot::userId());
}

QString StartupItem::target() const
{
    return domain() + QLatin1Char('/') + label;
}

size_t qHash(const StartupItem &item, size_t seed) noexcept
{
    // Covers the same five fields that the defaulted equality compares, so equal items hash alike.
    QtPrivate::QHashCombine combine;
    seed = combine(seed, item.label);
    seed = combine(seed, item.plist);
    seed = combine(seed, item.program);
    seed = combine(seed, item.scope);
    seed = combine(seed, item.disabled);
    return seed;
}
