// ioreg -c IOAccelerator: the GPUs of the simulated Mac (var/macsim/gpu.json), in
// ioreg's text form. Each accelerator's "utilization" sets its "Device Utilization %";
// absent or null leaves that key out.
#include "MacSim.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace MacSim;

namespace {

QString number(const QJsonValue &v)
{
    return QString::number(qint64(v.toDouble()));
}

QString entry(const QJsonObject &gpu)
{
    const QString cls = gpu.value(QStringLiteral("class")).toString();
    QStringList stats;
    const QJsonValue utilization = gpu.value(QStringLiteral("utilization"));
    for (const QJsonValue &pair : gpu.value(QStringLiteral("statistics")).toArray()) {
        const QString key = pair[0].toString();
        if (key == QLatin1String("Device Utilization %")) {
            if (utilization.isDouble())
                stats << QStringLiteral("\"%1\"=%2").arg(key, number(utilization));
        } else {
            stats << QStringLiteral("\"%1\"=%2").arg(key, number(pair[1]));
        }
    }
    QString text = QStringLiteral("+-o %1  <class %1, id %2, registered, matched, active, busy 0 (%3 ms), retain %4>\n")
                       .arg(cls, gpu.value(QStringLiteral("id")).toString())
                       .arg(gpu.value(QStringLiteral("busyMs")).toInt())
                       .arg(gpu.value(QStringLiteral("retain")).toInt(84));
    text += QStringLiteral("    {\n");
    text += QStringLiteral("      \"IOClass\" = \"%1\"\n").arg(cls);
    text += QStringLiteral("      \"IOMatchCategory\" = \"IOAccelerator\"\n");
    text += QStringLiteral("      \"PerformanceStatistics\" = {%1}\n").arg(stats.join(QLatin1Char(',')));
    text += QStringLiteral("      \"model\" = \"%1\"\n").arg(gpu.value(QStringLiteral("model")).toString());
    if (gpu.contains(QStringLiteral("coreCount")))
        text += QStringLiteral("      \"gpu-core-count\" = %1\n").arg(number(gpu.value(QStringLiteral("coreCount"))));
    text += QStringLiteral("    }\n    \n");
    return text;
}

int run(Context &ctx, const QStringList &)
{
    QString text;
    for (const QJsonValue &gpu : loadState(ctx.root, QStringLiteral("gpu")).value(QStringLiteral("accelerators")).toArray())
        text += entry(gpu.toObject());
    out(text);
    return 0;
}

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

MACSIM_IOREG_CLASS(QStringLiteral("IOAccelerator"), run);
MACSIM_LAYOUT(layout);
