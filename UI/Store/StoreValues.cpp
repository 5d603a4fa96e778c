/*
 * Flattens records into string-keyed maps and lists of variants, copying field by field so that
 * the result holds no reference to its source. One helper turns an optional into either its value
 * or an invalid QVariant, which QML reads as undefined. The keys are what views look up, so
 * renaming one here breaks its readers without a compile error.
 */
#include "StoreValues.h"

#include "System/StoredForm.h"

namespace {

// Keeps absent apart from zero or empty: an optional holding 0 gives a QVariant of 0, an empty one
// gives an invalid QVariant.
template <typename T>
QVariant optional(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

namespace StoreValues {

QVariantMap map(const ChangeEntry &e)
{
    QVariantList lines;
    for (const ChangeLine &l : e.lines)
        lines << QVariantMap{{QStringLiteral("target"), l.target},
                             {QStringLiteral("before"), l.before},
                             {QStringLiteral("after"), l.after}};
    // The key error is present even without an error, with an invalid value, so test the value and
    // not the key.
    return {
        {QStringLiteral("id"), StoredForm::uuidText(e.id)},
        {QStringLiteral("time"), e.time},
        {QStringLiteral("kind"), e.kind},
        {QStringLiteral("title"), e.title},
        {QStringLiteral("tweakId"), e.tweakId},
        {QStringLiteral("error"), optional(e.error)},
        {QStringLiteral("lines"), lines},
    };
}

QVariantMap map(const HardwareDetails &h)
{
    return {
        {QStringLiteral("gpuName"), h.gpuName},
        {QStringLiteral("vram"), optional(h.vram)},
        {QStringLiteral("metal"), optional(h.metal)},
        {QStringLiteral("memorySticks"), h.memorySticks},
        {QStringLiteral("memorySpeed"), optional(h.memorySpeed)},
        {QStringLiteral("memoryType"), optional(h.memoryType)},
        {QStringLiteral("physicalCores"), h.physicalCores},
        {QStringLiteral("baseGHz"), optional(h.baseGHz)},
        {QStringLiteral("osBuild"), h.osBuild},
        {QStringLiteral("sip"), h.sip},
        {QStringLiteral("gatekeeperOn"), h.gatekeeperOn},
        {QStringLiteral("gpuCores"), optional(h.gpuCores)},
        {QStringLiteral("rosetta"), optional(h.rosetta)},
    };
}

QVariantMap map(const SystemProfile &p)
{
    // Sorted so that the list's order does not depend on how the profile holds its keys.
    QStringList pmsetKeys(p.pmsetKeys.cbegin(), p.pmsetKeys.cend());
    pmsetKeys.sort();
    return {
        {QStringLiteral("model"), p.model},
        {QStringLiteral("cpu"), p.cpu},
        {QStringLiteral("cores"), p.cores},
        {QStringLiteral("memoryGB"), p.memoryGB},
        {QStringLiteral("osVersion"), p.osVersion},
        {QStringLiteral("isLaptop"), p.isLaptop},
        {QStringLiteral("isAppleSilicon"), p.isAppleSilicon},
        {QStringLiteral("pmsetKeys"), pmsetKeys},
        {QStringLiteral("performanceCores"), optional(p.performanceCores)},
        {QStringLiteral("efficiencyCores"), optional(p.efficiencyCores)},
    };
}

QVariantList list(const QList<TweakItem> &items)
{
    QVariantList list;
    list.reserve(items.size());
    // Each item stays a TweakItem inside its variant, so views read its gadget properties rather
    // than map keys.
    for (const TweakItem &i : items)
        list << QVariant::fromValue(i);
    return list;
}

} // namespace StoreValues
