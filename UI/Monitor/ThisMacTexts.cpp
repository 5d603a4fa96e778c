/*
 * Composes each row of the card on demand from the store's profile and hardware details; nothing
 * is cached here. The static functions do the composing from plain values, and the getters feed
 * them the store's current ones, or default-built ones without a store. One signal,
 * hardwareChanged, refreshes all the texts, whether the store itself or its hardware details
 * changed.
 */
#include "ThisMacTexts.h"

#include "HardwareNames.h"
#include "PrintfText.h"

#include <QStringList>

ThisMacTexts::ThisMacTexts(QObject *parent)
    : StoreWatcher(parent)
{
    // Another store, or none, changes what the getters return even if no hardware signal follows.
    connect(this, &StoreWatcher::modelChanged, this, &ThisMacTexts::hardwareChanged);
}

void ThisMacTexts::watch(AppModel *model)
{
    connect(model, &AppModel::hardwareChanged, this, &ThisMacTexts::hardwareChanged);
}

const SystemProfile &ThisMacTexts::profile() const
{
    // Static, so the reference stays valid after the return when there is no store.
    static const SystemProfile none;
    return model() ? model()->profile() : none;
}

const HardwareDetails &ThisMacTexts::hardware() const
{
    static const HardwareDetails none;
    return model() ? model()->hardware() : none;
}

QString ThisMacTexts::chip() const
{
    return HardwareNames::processor(profile().cpu);
}

QString ThisMacTexts::graphics() const
{
    return HardwareNames::graphics(hardware().gpuName);
}

QString ThisMacTexts::gatekeeper() const
{
    return hardware().gatekeeperOn ? QStringLiteral("On") : QStringLiteral("Off");
}

QString ThisMacTexts::coreLine(const SystemProfile &profile, const HardwareDetails &hardware)
{
    // An absent count and a count of 0 both lead to the line of cores and threads. Past this
    // branch efficiencyCores holds at least 1, which is what allows the dereference below.
    if (profile.efficiencyCores.value_or(0) < 1) {
        QString line = QString::number(hardware.physicalCores) + QStringLiteral(" cores · ")
            + QString::number(profile.cores) + QStringLiteral(" threads");
        // PrintfText keeps a decimal point in any locale and takes an exact half to the even
        // digit: 2.25 gives "2.2".
        if (hardware.baseGHz)
            line += PrintfText::format(" · %.1f GHz base", *hardware.baseGHz);
        return line;
    }
    return QString::number(profile.performanceCores.value_or(0)) + QStringLiteral(" performance + ")
        + QString::number(*profile.efficiencyCores) + QStringLiteral(" efficiency cores");
}

QString ThisMacTexts::graphicsLineOf(const SystemProfile &profile, const HardwareDetails &hardware)
{
    QStringList parts;
    if (hardware.gpuCores)
        parts << QString::number(*hardware.gpuCores) + QStringLiteral("-core GPU");
    // A known VRAM size wins over "unified memory", so the line never shows both. With neither
    // VRAM nor Apple silicon the part is left out.
    if (hardware.vram)
        parts << *hardware.vram + QStringLiteral(" VRAM");
    else if (profile.isAppleSilicon)
        parts << QStringLiteral("unified memory");
    if (hardware.metal)
        parts << *hardware.metal;
    return parts.join(QStringLiteral(" · "));
}

QString ThisMacTexts::memorySize(const SystemProfile &profile)
{
    return QString::number(profile.memoryGB) + QStringLiteral(" GB ")
        + (profile.isAppleSilicon ? QStringLiteral("unified memory") : QStringLiteral("RAM"));
}

QString ThisMacTexts::memorySub(const HardwareDetails &hardware)
{
    QStringList parts;
    const QStringList &sticks = hardware.memorySticks;
    if (!sticks.isEmpty()) {
        // Two sticks of "8 GB" give "2× 8 GB", while "8 GB" and "16 GB" give "8 GB + 16 GB". A
        // single stick gives "1× 8 GB".
        const bool alike = std::all_of(sticks.cbegin(), sticks.cend(), [&](const QString &s) { return s == sticks.first(); });
        parts << (alike ? QString::number(sticks.size()) + QStringLiteral("× ") + sticks.first()
                        : sticks.join(QStringLiteral(" + ")));
    }
    if (hardware.memorySpeed)
        parts << *hardware.memorySpeed;
    // A type of plain "RAM" is left out, so on its own it still leaves the line at "Reading…".
    if (hardware.memoryType && *hardware.memoryType != QLatin1String("RAM"))
        parts << *hardware.memoryType;
    return parts.isEmpty() ? QStringLiteral("Reading…") : parts.join(QStringLiteral(" · "));
}

QString ThisMacTexts::systemLineOf(const SystemProfile &profile, const HardwareDetails &hardware)
{
    return QStringLiteral("Build ") + hardware.osBuild + QStringLiteral(" · ") + profile.model;
}
