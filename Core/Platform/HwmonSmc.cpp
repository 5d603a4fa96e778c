/*
 * Presents the temperature, fan and power files of a hwmon folder as SMC keys. The constructor
 * walks the monitors and fills m_sources, which maps a packed key code to a file, a type and a
 * scale; key() later looks a code up, reads the file and encodes the value as the bytes of that
 * type. Most names are handed out in the order of discovery, so the sorting of monitors and inputs
 * decides which sensor gets which key. The map is fixed after construction: a monitor that appears
 * later is not seen, and one that vanishes makes key() return nothing.
 */
#include "Platform/HwmonSmc.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace {

const QStringList kCpuChips = {"coretemp", "k10temp", "zenpower", "cpu_thermal", "soc_thermal", "x86_pkg_temp"};
const QStringList kGpuChips = {"amdgpu", "radeon", "nouveau", "xe"};
// Handed out from the left, across all matching monitors together; temperatures beyond the end of
// a list get no key.
const char *const kCpuKeys[] = {"TC0D", "TC0E", "TC0F", "TC0P", "TC0H", "TCXC", "TCAD", "TC1C", "TC2C", "TC3C", "TC4C"};
const char *const kGpuKeys[] = {"TG0D", "TG0P", "TG0H", "TG0T", "TGDD"};
// The fan number has to fit in one digit of a four-character key, F0Ac to F9Ac.
constexpr int kMaxFans = 10;

QString readLine(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// The numbered inputs of one kind ("temp", "fan", "power") a monitor offers, in number order.
QList<int> inputs(const QDir &chip, const QString &kind, const QString &suffix)
{
    // The pattern is anchored at both ends: "temp1_input" gives 1, while "temp1_max" does not
    // match. Sorting by number puts temp10 after temp2.
    QList<int> numbers;
    const QRegularExpression re(QStringLiteral("^%1(\\d+)_%2$").arg(kind, suffix));
    for (const QString &name : chip.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = re.match(name);
        if (m.hasMatch())
            numbers << m.captured(1).toInt();
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The fixed-point types are written high byte first: 45.5 as sp78 is 45.5 * 256 = 11648, bytes 2D
// 80, and 1200 as fpe2 is 1200 * 4 = 4800, bytes 12 C0. Values are clamped before narrowing, so
// one out of range sticks at the limit instead of wrapping. An unknown type gives no bytes.
QByteArray encode(quint32 type, double v)
{
    QByteArray b;
    using P = SmcUserClient;
    if (type == P::pack("sp78")) {
        const auto raw = quint16(qint16(std::clamp(std::lround(v * 256), -32768L, 32767L)));
        b.append(char(raw >> 8)).append(char(raw & 0xff));
    } else if (type == P::pack("fpe2")) {
        const auto raw = quint16(std::clamp(std::lround(v * 4), 0L, 65535L));
        b.append(char(raw >> 8)).append(char(raw & 0xff));
    } else if (type == P::pack("flt ")) {
        const float f = float(v);
        b.resize(4);
        std::memcpy(b.data(), &f, 4); // native (little-endian) order, as the SMC keeps floats
    } else if (type == P::pack("ui8 ")) {
        b.append(char(quint8(std::clamp(std::lround(v), 0L, 255L))));
    }
    return b;
}

} // namespace

HwmonSmc::HwmonSmc(const QString &dir)
{
    int cpuKeys = 0, gpuKeys = 0, fans = 0;
    QDir base(dir);
    QStringList chips = base.entryList({QStringLiteral("hwmon*")}, QDir::Dirs | QDir::System);
    // Compares the number after "hwmon", so that hwmon10 follows hwmon2 and does not precede it.
    std::sort(chips.begin(), chips.end(), [](const QString &a, const QString &b) {
        return a.mid(5).toInt() < b.mid(5).toInt();
    });
    for (const QString &c : chips) {
        const QDir chip(base.filePath(c));
        const QString name = readLine(chip.filePath(QStringLiteral("name")));
        for (int n : inputs(chip, QStringLiteral("temp"), QStringLiteral("input"))) {
            const QString file = chip.filePath(QStringLiteral("temp%1_input").arg(n));
            const QString label = readLine(chip.filePath(QStringLiteral("temp%1_label").arg(n)));
            // A label of another length falls through, and as applesmc is in neither chip list,
            // that sensor gets no key.
            if (name == QLatin1String("applesmc") && label.size() == 4)
                add(label.toLatin1().constData(), "sp78", file, 1000); // Linux on a Mac names the keys itself
            else if (kCpuChips.contains(name) && cpuKeys < int(std::size(kCpuKeys)))
                add(kCpuKeys[cpuKeys++], "sp78", file, 1000);
            else if (kGpuChips.contains(name) && gpuKeys < int(std::size(kGpuKeys)))
                add(kGpuKeys[gpuKeys++], "sp78", file, 1000);
        }
        for (int n : inputs(chip, QStringLiteral("fan"), QStringLiteral("input"))) {
            if (fans == kMaxFans)
                break;
            // Fans are counted across monitors: after two fans on the first, fan1 of the next
            // becomes F2Ac.
            add(QStringLiteral("F%1Ac").arg(fans).toLatin1().constData(), "fpe2",
                chip.filePath(QStringLiteral("fan%1_input").arg(n)), 1);
            const QString max = chip.filePath(QStringLiteral("fan%1_max").arg(n));
            if (QFile::exists(max))
                add(QStringLiteral("F%1Mx").arg(fans).toLatin1().constData(), "fpe2", max, 1);
            ++fans;
        }
        // The first power meter with a usable file keeps the key, and its average is preferred to
        // its momentary reading.
        if (name == QLatin1String("power_meter") && !m_sources.contains(pack("PSTR"))) {
            for (const QString &file : {QStringLiteral("power1_average"), QStringLiteral("power1_input")}) {
                if (QFile::exists(chip.filePath(file))) {
                    add("PSTR", "flt ", chip.filePath(file), 1e6); // microwatts
                    break;
                }
            }
        }
    }
    // The fixed value is not negative, which makes key() skip the file. Without fans the key does
    // not exist at all.
    if (fans > 0)
        m_sources.insert(pack("FNum"), Source{QString(), pack("ui8 "), 1, double(fans)});
}

void HwmonSmc::add(const char *key, const char *type, const QString &file, double scale)
{
    // The -1 marks a source that is read from its file. A code added twice keeps the later source.
    m_sources.insert(pack(key), Source{file, pack(type), scale, -1});
}

std::optional<SmcUserClient::Key> HwmonSmc::key(quint32 code)
{
    const auto it = m_sources.constFind(code);
    if (it == m_sources.constEnd())
        return std::nullopt;
    double value = it->fixed;
    if (value < 0) {
        bool ok = false;
        const double raw = readLine(it->file).toDouble(&ok);
        if (!ok)
            return std::nullopt;
        // Brings the raw number to the unit encode() expects: 45500 millidegrees / 1000 = 45.5.
        value = raw / it->scale;
    }
    return Key{it->type, encode(it->type, value)};
}
