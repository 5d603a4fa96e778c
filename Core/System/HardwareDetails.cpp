/*
 * Runs macOS command-line tools and picks labelled values out of their text to fill one
 * HardwareDetails record. The graphics report is cut into one block per processor, a single block
 * is chosen, and its fields are all looked up there by label. The memory report is instead walked
 * line by line, because its labels repeat for each module. Probes with no usable number leave the
 * constructor's or the header's value standing, so the record is built first and then overwritten.
 */
#include "System/HardwareDetails.h"

#include "System/ProcessInfo.h"
#include "System/Probe.h"
#include "System/Shell.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Spaces and tabs only, as the reports indent with them.
QString trimBlanks(QString text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Splits at either a carriage return or a line feed and drops empty lines, so "\r\n" endings add
// no blank entries.
QStringList reportLines(const QString &report)
{
    static const QRegularExpression breaks(QStringLiteral("[\r\n]"));
    return report.split(breaks, Qt::SkipEmptyParts);
}

QString sysctl(const QString &name)
{
    return Probe::output(QStringLiteral("/usr/sbin/sysctl"), {QStringLiteral("-n"), name});
}

// The report's graphics processors: each block runs from its name, indented by four
// spaces, to the next one. A report without such names is one block.
QStringList gpuBlocks(const QString &report)
{
    // Exactly four spaces and then a non-blank: "    Apple M1:" starts a block, while "
    // Chipset Model: Apple M1" is indented deeper and has text after its colon, so it stays inside
    // one.
    static const QRegularExpression name(QStringLiteral("^    [^ \t].*:[ \t]*$"));
    QStringList blocks;
    for (const QString &line : reportLines(report)) {
        if (name.match(line).hasMatch())
            blocks.append(QString());
        // Lines before the first name, such as the report's own heading, belong to no processor
        // and are dropped.
        if (!blocks.isEmpty())
            blocks.last() += line + QLatin1Char('\n');
    }
    return blocks.isEmpty() ? QStringList{report} : blocks;
}

bool isDiscrete(const QString &block)
{
    // A missing "Bus:" line compares unequal to "Built-In", so a block with its own VRAM and no
    // bus line counts as discrete.
    return HardwareDetails::value(block, QStringLiteral("VRAM (Total):"))
           && HardwareDetails::value(block, QStringLiteral("Bus:")) != QStringLiteral("Built-In");
}

void readMemory(HardwareDetails &d)
{
    const QString report = Probe::output(QStringLiteral("/usr/sbin/system_profiler"),
                                         {QStringLiteral("SPMemoryDataType")});
    for (const QString &raw : reportLines(report)) {
        const QString line = trimBlanks(raw);
        // An unfilled slot reports "Empty" as its values; skipping those lines keeps it out of the
        // module list and lets a filled slot supply the speed and type.
        if (line.contains(QLatin1String("Empty")))
            continue;
        // Each size is one module, so "Size: 8 GB" twice gives two entries of "8 GB". Speed and
        // type are kept from the first line that has them.
        if (line.startsWith(QLatin1String("Size:")))
            d.memorySticks << line.mid(5).trimmed();
        else if (line.startsWith(QLatin1String("Speed:")) && !d.memorySpeed)
            d.memorySpeed = line.mid(6).trimmed();
        else if (line.startsWith(QLatin1String("Type:")) && !d.memoryType)
            d.memoryType = line.mid(5).trimmed();
    }
}

QString sipState(const QString &status)
{
    if (status.contains(QLatin1String("status: enabled")))
        return QStringLiteral("On");
    if (status.contains(QLatin1String("status: disabled")))
        return QStringLiteral("Off");
    if (status.contains(QLatin1String("Custom")))
        return QStringLiteral("Custom");
    return QStringLiteral("Unknown");
}

} // namespace

HardwareDetails::HardwareDetails()
    : physicalCores(ProcessInfo::activeProcessorCount())
{
}

HardwareDetails HardwareDetails::read()
{
    HardwareDetails d;
    d.readGraphics(Probe::output(QStringLiteral("/usr/sbin/system_profiler"), {QStringLiteral("SPDisplaysDataType")}));

    // Only asked on Apple silicon; elsewhere the field stays unset. Running a trivial program as
    // x86_64 exits with 0 only if Intel code can be run.
    if (sysctl(QStringLiteral("hw.optional.arm64")) == QLatin1String("1"))
        d.rosetta = Shell::run(QStringLiteral("/usr/bin/arch"),
                               {QStringLiteral("-x86_64"), QStringLiteral("/usr/bin/true")})
                        .status == 0;

    readMemory(d);

    if (const auto cores = Probe::wholeInt(sysctl(QStringLiteral("hw.physicalcpu"))))
        d.physicalCores = *cores;

    // Hertz to gigahertz: 2400000000 gives 2.4. A missing or zero frequency leaves the clock
    // unset.
    if (const auto hz = Probe::decimal(sysctl(QStringLiteral("hw.cpufrequency"))); hz && *hz > 0)
        d.baseGHz = *hz / 1000000000.0;

    d.osBuild = Probe::output(QStringLiteral("/usr/bin/sw_vers"), {QStringLiteral("-buildVersion")});
    d.sip = sipState(Probe::output(QStringLiteral("/usr/bin/csrutil"), {QStringLiteral("status")}));
    d.gatekeeperOn = Probe::output(QStringLiteral("/usr/sbin/spctl"), {QStringLiteral("--status")})
                         .contains(QLatin1String("enabled"));
    return d;
}

void HardwareDetails::readGraphics(const QString &displaysReport)
{
    // The list has at least one block, since a report without names comes back whole, so the
    // fallback to the first entry finds something.
    const QStringList blocks = gpuBlocks(displaysReport);
    const auto discrete = std::find_if(blocks.cbegin(), blocks.cend(), isDiscrete);
    const QString gpu = discrete != blocks.cend() ? *discrete : blocks.value(0);
    gpuName = value(gpu, QStringLiteral("Chipset Model:")).value_or(QStringLiteral("Unknown GPU"));
    vram = value(gpu, QStringLiteral("VRAM (Total):"));
    if (!vram)
        vram = value(gpu, QStringLiteral("VRAM (Dynamic, Max):"));
    metal = value(gpu, QStringLiteral("Metal Support:"));
    if (!metal)
        metal = value(gpu, QStringLiteral("Metal Family:"));
    // Cleared first because a record may be filled again: a report without a core count must not
    // keep the former one.
    gpuCores.reset();
    if (const auto cores = value(gpu, QStringLiteral("Total Number of Cores:")))
        gpuCores = Probe::wholeInt(*cores);
}

std::optional<QString> HardwareDetails::value(const QString &report, const QString &label)
{
    for (const QString &line : reportLines(report)) {
        if (line.contains(label))
            return trimBlanks(line.split(label).last());
    }
    return std::nullopt;
}
