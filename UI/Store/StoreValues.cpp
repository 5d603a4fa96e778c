#include "StoreValues.h"

#include <array>

namespace {

template <typename T>
QVariant optional(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

QString statusText(HealthItem::Status status)
{
    static const std::array<const char *, 4> texts = {"pass", "warn", "fail", "notMeasured"};
    return QString::fromLatin1(texts[size_t(status)]);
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
    return {
        {QStringLiteral("id"), uuidText(e.id)},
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

QVariantMap map(const HealthReport &report)
{
    QVariantList items;
    for (const HealthItem &i : report.items)
        items << QVariantMap{{QStringLiteral("id"), i.id},         {QStringLiteral("title"), i.title},
                             {QStringLiteral("detail"), i.detail}, {QStringLiteral("status"), statusText(i.status)},
                             {QStringLiteral("fix"), optional(i.fix)}, {QStringLiteral("icon"), i.icon}};
    return {{QStringLiteral("items"), items}, {QStringLiteral("score"), report.score()}};
}

QVariantList list(const QList<TweakItem> &items)
{
    QVariantList list;
    list.reserve(items.size());
    for (const TweakItem &i : items)
        list << QVariant::fromValue(i);
    return list;
}

} // namespace StoreValues
