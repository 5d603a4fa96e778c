/*
 * Picks the hotter temperature of a sample and converts samples to and from JSON. Readings that
 * may be lacking stay empty through both directions instead of turning into 0, since averages and
 * peaks skip empty values but would count a zero.
 */
#include "Boost/SessionSample.h"

#include "System/JsonRead.h"

#include <algorithm>

std::optional<double> SessionSample::hottest() const
{
    if (cpuTemp && gpuTemp)
        return std::max(*cpuTemp, *gpuTemp);
    // With one temperature present that one is returned; with neither, the empty gpuTemp is.
    return cpuTemp ? cpuTemp : gpuTemp;
}

QJsonObject SessionSample::toJson() const
{
    QJsonObject o{{QStringLiteral("t"), t},
                  {QStringLiteral("cpu"), cpu},
                  {QStringLiteral("memory"), memory},
                  {QStringLiteral("thermal"), thermal},
                  {QStringLiteral("topCPU"), topCPU}};
    // Only the optional readings are conditional; topCPU is written even without a top process,
    // because fromJson requires it.
    if (gpu)
        o.insert(QStringLiteral("gpu"), *gpu);
    if (cpuTemp)
        o.insert(QStringLiteral("cpuTemp"), *cpuTemp);
    if (gpuTemp)
        o.insert(QStringLiteral("gpuTemp"), *gpuTemp);
    if (top)
        o.insert(QStringLiteral("top"), *top);
    return o;
}

std::optional<SessionSample> SessionSample::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto t = JsonRead::number(o, QStringLiteral("t"));
    const auto cpu = JsonRead::number(o, QStringLiteral("cpu"));
    const auto memory = JsonRead::number(o, QStringLiteral("memory"));
    const auto thermal = JsonRead::int32(o, QStringLiteral("thermal"));
    const auto topCPU = JsonRead::number(o, QStringLiteral("topCPU"));
    SessionSample s;
    // The optional readers fill s directly while the condition is evaluated. A failure part-way
    // leaves it half filled, which is harmless as it is then discarded.
    if (!t || !cpu || !memory || !thermal || !topCPU || !JsonRead::optionalNumber(o, QStringLiteral("gpu"), s.gpu)
        || !JsonRead::optionalNumber(o, QStringLiteral("cpuTemp"), s.cpuTemp)
        || !JsonRead::optionalNumber(o, QStringLiteral("gpuTemp"), s.gpuTemp)
        || !JsonRead::optionalText(o, QStringLiteral("top"), s.top))
        return std::nullopt;
    s.t = *t;
    s.cpu = *cpu;
    s.memory = *memory;
    s.thermal = *thermal;
    s.topCPU = *topCPU;
    return s;
}
