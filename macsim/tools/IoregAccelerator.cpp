// The GPUs of the simulated Mac (var/macsim/gpu.json), laid out here. The macsim
// entry program answers ioreg -c IOAccelerator from them (entry/IoregAccelerator.cpp).
#include "MacSim.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace MacSim;

namespace {

QJsonArray statistics(std::initializer_list<std::pair<const char *, double>> list)
{
    QJsonArray arr;
    for (const auto &[k, v] : list)
        arr.append(QJsonArray{QString::fromLatin1(k), v});
    return arr;
}

// The accelerator class of an Apple chip: G13 for M1, G14 for M2, G15 for M3;
// X for the Pro and Max chips, G otherwise.
QString appleClass(const QString &chip)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("M(\\d)( Pro| Max| Ultra)?")).match(chip);
    const int generation = m.hasMatch() ? m.captured(1).toInt() : 1;
    return QStringLiteral("AGXAcceleratorG%1%2").arg(12 + generation).arg(m.captured(2).isEmpty() ? "G" : "X");
}

void layout(const InitContext &ctx)
{
    const QJsonObject &m = ctx.machine;
    QJsonObject gpu;
    QJsonArray accelerators;
    // A laptop that switches graphics lists its integrated accelerator first.
    const QJsonObject integrated = m.value(QStringLiteral("integratedGpu")).toObject();
    if (!integrated.isEmpty())
        accelerators.append(QJsonObject{{"class", "IntelAccelerator"},
                                        {"id", "0x100000419"},
                                        {"model", integrated.value(QStringLiteral("name"))},
                                        {"utilization", 4},
                                        {"statistics", statistics({{"Device Utilization %", 0}, {"GPU Activity(%)", 4}})}});
    if (m.value(QStringLiteral("appleSilicon")).toBool()) {
        gpu = {{"class", appleClass(m.value("chip").toString())},
               {"id", "0x1000009a7"},
               {"model", m.value("chip").toString()},
               {"coreCount", m.value("gpuCores").toInt()},
               {"utilization", 9},
               {"statistics", statistics({{"In use system memory (driver)", 0}, {"Alloc system memory", 1245347840},
                                          {"Tiler Utilization %", 3}, {"recoveryCount", 0}, {"lastRecoveryTime", 0},
                                          {"Renderer Utilization %", 7}, {"TiledSceneBytes", 786432},
                                          {"Device Utilization %", 0}, {"SplitSceneCount", 0},
                                          {"Allocated PB Size", 167772160}, {"In use system memory", 402653184}})}};
    } else {
        gpu = {{"class", "AMDRadeonX6000_AMDNavi14GraphicsAccelerator"},
               {"id", "0x100000482"},
               {"model", m.value("gpu").toString()},
               {"utilization", 6},
               {"statistics", statistics({{"Device Utilization %", 0}, {"GPU Activity(%)", 6}, {"Temperature(C)", 52},
                                          {"Fan Speed(%)", 24}, {"Core Clock(MHz)", 1205}, {"Memory Clock(MHz)", 875}})}};
    }
    accelerators.append(gpu);
    saveState(ctx.root, QStringLiteral("gpu"), QJsonObject{{"accelerators", accelerators}});
}

} // namespace

MACSIM_LAYOUT(layout);
