// system_profiler: the graphics and memory reports, in macOS's indented
// "Label: value" text. The graphics processors and memory come from
// var/macsim/system_profiler.json, the displays from var/macsim/displays.json
// (the same list the program reads as the display list).
#include "MacSim.h"

#include <QJsonArray>


using namespace MacSim;

namespace {

// Works in two stages that meet only in the stored state. layout turns the machine's facts into
// graphics and memory records with gpus and memory, and saves the display list beside them; run
// later renders the requested reports from those records without looking at the facts. The key
// names written in the first stage must therefore match the ones the report functions read. Nearly
// every printed line goes through field, which sets the indent and the "Label: value" form.
QString field(int indent, const QString &label, const QString &value)
{
    return QString(indent, QLatin1Char(' ')) + label + QStringLiteral(": ") + value + QLatin1Char('\n');
}

// Two decimals are fixed, so 60 prints as "60.00Hz" and 59.94 as "59.94Hz".
QString rate(double hz)
{
    return QString::number(hz, 'f', 2) + QStringLiteral("Hz");
}

// Builds one display's lines, name at 8 spaces and fields at 10, to sit under a processor's
// "Displays:" heading. The caller decides which display is main; a display without a builtIn value
// is treated as external.
QString displayBlock(const QJsonObject &d, bool main)
{
    const QJsonObject cur = d.value(QStringLiteral("current")).toObject();
    const int w = cur.value(QStringLiteral("width")).toInt();
    const int h = cur.value(QStringLiteral("height")).toInt();
    const bool builtIn = d.value(QStringLiteral("builtIn")).toBool();
    const QString resolution = d.value(QStringLiteral("resolution")).toString();
    QString text = QStringLiteral("        ") + d.value(QStringLiteral("name")).toString() + QStringLiteral(":\n");
    if (builtIn)
        text += field(10, QStringLiteral("Display Type"), d.value(QStringLiteral("displayType")).toString());
    // trimmed drops the space left over when the display has no resolution name: 1920 by 1080
    // gives "1920 x 1080", not the same text with a trailing blank.
    text += field(10, QStringLiteral("Resolution"),
                  QStringLiteral("%1 x %2 %3").arg(w).arg(h).arg(resolution).trimmed());
    if (d.contains(QStringLiteral("framebufferDepth")))
        text += field(10, QStringLiteral("Framebuffer Depth"), d.value(QStringLiteral("framebufferDepth")).toString());
    // The interface size is shown just for an external display that has a current mode. Retina
    // draws at two pixels per point, so a current mode of 5120 x 2880 at 60 prints "2560 x 1440 @
    // 60.00Hz"; other displays repeat the full pixel size.
    if (!builtIn && !cur.isEmpty()) {
        const bool retina = resolution == QLatin1String("Retina");
        text += field(10, QStringLiteral("UI Looks like"),
                      QStringLiteral("%1 x %2 @ %3")
                          .arg(retina ? w / 2 : w)
                          .arg(retina ? h / 2 : h)
                          .arg(rate(cur.value(QStringLiteral("hz")).toDouble())));
    }
    if (main)
        text += field(10, QStringLiteral("Main Display"), QStringLiteral("Yes"));
    text += field(10, QStringLiteral("Mirror"), QStringLiteral("Off"));
    text += field(10, QStringLiteral("Online"), QStringLiteral("Yes"));
    if (builtIn) {
        text += field(10, QStringLiteral("Automatically Adjust Brightness"), QStringLiteral("Yes"));
        text += field(10, QStringLiteral("Connection Type"), QStringLiteral("Internal"));
    } else {
        text += field(10, QStringLiteral("Rotation"), QStringLiteral("Supported"));
    }
    return text;
}

// Joins two stored lists: each graphics processor names the ids it drives, and the matching
// displays are printed beneath it. A display whose id no processor lists doesn't appear.
QString displaysReport(const QString &root)
{
    const QJsonArray gpus = loadState(root, QStringLiteral("system_profiler")).value(QStringLiteral("gpus")).toArray();
    const QJsonArray displays = loadState(root, QStringLiteral("displays")).value(QStringLiteral("displays")).toArray();
    QString text = QStringLiteral("Graphics/Displays:\n\n");
    // Lives outside the processor loop so that just one display in the whole report is marked as
    // main: the first one matched, going by processor and then by the order of the display list.
    bool first = true;
    for (const QJsonValue &g : gpus) {
        const QJsonObject gpu = g.toObject();
        text += QStringLiteral("    ") + gpu.value(QStringLiteral("name")).toString() + QStringLiteral(":\n\n");
        // Each entry is a label and value pair made by pairs, printed in stored order.
        for (const QJsonValue &f : gpu.value(QStringLiteral("fields")).toArray())
            text += field(6, f[0].toString(), f[1].toString());
        const QJsonArray ids = gpu.value(QStringLiteral("displays")).toArray();
        // The displays are gathered before the heading is written, so a processor driving none,
        // such as the discrete card of a switching laptop, gets no empty "Displays:" section.
        QString block;
        for (const QJsonValue &d : displays) {
            // The ids are compared as JSON values, type included: the number 1 doesn't match the
            // string "1". layout copies them from the displays themselves, which keeps the types
            // equal.
            if (!ids.contains(d[QStringLiteral("id")]))
                continue;
            block += displayBlock(d.toObject(), first);
            first = false;
        }
        if (!block.isEmpty())
            text += QStringLiteral("      Displays:\n") + block;
        text += QLatin1Char('\n');
    }
    return text;
}

// The stored shape picks the form of the report: with no slots it prints three lines for memory as
// a whole, otherwise a block for each slot.
QString memoryReport(const QString &root)
{
    const QJsonObject mem = loadState(root, QStringLiteral("system_profiler")).value(QStringLiteral("memory")).toObject();
    QString text = QStringLiteral("Memory:\n\n");
    const QJsonArray banks = mem.value(QStringLiteral("slots")).toArray();
    if (banks.isEmpty()) {
        text += field(6, QStringLiteral("Memory"), mem.value(QStringLiteral("size")).toString());
        text += field(6, QStringLiteral("Type"), mem.value(QStringLiteral("type")).toString());
        text += field(6, QStringLiteral("Manufacturer"), mem.value(QStringLiteral("manufacturer")).toString());
        return text + QLatin1Char('\n');
    }
    text += QStringLiteral("    Memory Slots:\n\n");
    text += field(6, QStringLiteral("ECC"), mem.value(QStringLiteral("ecc")).toString(QStringLiteral("Disabled")));
    text += field(6, QStringLiteral("Upgradeable Memory"), mem.value(QStringLiteral("upgradeable")).toString(QStringLiteral("Yes")));
    text += QLatin1Char('\n');
    // labels and keys are read side by side by index, so an addition must go into both at the same
    // position. The loop counts labels alone and would run past the end of a shorter keys.
    static const char *const labels[] = {"Size", "Type", "Speed", "Status", "Manufacturer", "Part Number",
                                         "Serial Number"};
    static const char *const keys[] = {"size", "type", "speed", "status", "manufacturer", "part", "serial"};
    for (const QJsonValue &s : banks) {
        const QJsonObject slot = s.toObject();
        // A slot counts as unfilled when its size is missing or blank, and then all seven lines
        // read "Empty" whatever else is stored for it.
        const bool empty = slot.value(QStringLiteral("size")).toString().isEmpty();
        text += QStringLiteral("        ") + slot.value(QStringLiteral("slot")).toString() + QStringLiteral(":\n\n");
        for (size_t i = 0; i < std::size(labels); ++i)
            text += field(10, QLatin1String(labels[i]),
                          empty ? QStringLiteral("Empty") : slot.value(QLatin1String(keys[i])).toString());
        text += QLatin1Char('\n');
    }
    return text;
}

// Reports come out in argument order, and a type given twice is printed twice. Other arguments are
// skipped without a message, so the output may be empty while the status is still 0.
int run(Context &ctx)
{
    QString text;
    for (const QString &type : ctx.args) {
        if (type == QLatin1String("SPDisplaysDataType"))
            text += displaysReport(ctx.root);
        else if (type == QLatin1String("SPMemoryDataType"))
            text += memoryReport(ctx.root);
    }
    out(text);
    return 0;
}

// Builds an ordered list of label and value pairs, because a QJsonObject would sort them by key
// and lose the report order. Pairs with an empty value are dropped, so callers can pass a fact the
// machine may lack and the line simply vanishes.
QJsonArray pairs(std::initializer_list<std::pair<QString, QString>> list)
{
    QJsonArray arr;
    for (const auto &[k, v] : list)
        if (!v.isEmpty())
            arr.append(QJsonArray{k, v});
    return arr;
}

// The graphics processors in report order: Apple silicon's own; an Intel Mac's
// discrete card, after the integrated graphics on a laptop that switches between them.
QJsonArray gpus(const QJsonObject &m, const QJsonArray &displayIds)
{
    const QString name = m.value(QStringLiteral("gpu")).toString();
    if (m.value(QStringLiteral("appleSilicon")).toBool()) {
        const QJsonArray fields = pairs({{"Chipset Model", name},
                                         {"Type", "GPU"},
                                         {"Bus", "Built-In"},
                                         {"Total Number of Cores", QString::number(m.value(QStringLiteral("gpuCores")).toInt())},
                                         {"Vendor", "Apple (0x106b)"},
                                         {"Metal Support", "Metal 3"}});
        return {QJsonObject{{"name", name}, {"fields", fields}, {"displays", displayIds}}};
    }
    // Having an integratedGpu fact is what marks a laptop that switches; a missing or empty object
    // means the one card drives everything.
    const QJsonObject integrated = m.value(QStringLiteral("integratedGpu")).toObject();
    const bool switching = !integrated.isEmpty();
    // Left empty without switching, so pairs drops the gMux line, and the switching line with it,
    // from the discrete card's fields.
    const QString gMux = switching ? QStringLiteral("5.0.0") : QString();
    const QJsonArray discrete = pairs({{"Chipset Model", name},
                                       {"Type", "GPU"},
                                       {"Bus", "PCIe"},
                                       {"PCIe Lane Width", "x16"},
                                       {"VRAM (Total)", m.value(QStringLiteral("vram")).toString()},
                                       {"Vendor", m.value(QStringLiteral("gpuVendor")).toString()},
                                       {"Device ID", m.value(QStringLiteral("gpuDeviceId")).toString()},
                                       {"Revision ID", "0x0000"},
                                       {"ROM Revision", "113-D3220E-190"},
                                       {"VBIOS Version", "113-D32206U1-019"},
                                       {"Option ROM Version", "113-D32206U1-019"},
                                       {"EFI Driver Version", "01.A1.190"},
                                       {"Automatic Graphics Switching", switching ? "Supported" : ""},
                                       {"gMux Version", gMux},
                                       {"Metal Support", "Metal 3"}});
    if (!switching)
        return {QJsonObject{{"name", name}, {"fields", discrete}, {"displays", displayIds}}};
    // The integrated graphics drive the panel while nothing asks for the discrete card.
    const QString intel = integrated.value(QStringLiteral("name")).toString();
    const QJsonArray fields = pairs({{"Chipset Model", intel},
                                     {"Type", "GPU"},
                                     {"Bus", "Built-In"},
                                     {"VRAM (Dynamic, Max)", integrated.value(QStringLiteral("vram")).toString()},
                                     {"Vendor", "Intel"},
                                     {"Device ID", integrated.value(QStringLiteral("deviceId")).toString()},
                                     {"Revision ID", "0x0002"},
                                     {"Automatic Graphics Switching", "Supported"},
                                     {"gMux Version", gMux},
                                     {"Metal Support", "Metal 3"}});
    // Each display id goes to the first entry and the discrete card gets an empty list. Listing an
    // id under both would print that display twice.
    return {QJsonObject{{"name", intel}, {"fields", fields}, {"displays", displayIds}},
            QJsonObject{{"name", name}, {"fields", discrete}, {"displays", QJsonArray{}}}};
}

// Produces one of the two shapes memoryReport tells apart: a plain summary when the machine lists
// no slots, else a slots array.
QJsonObject memory(const QJsonObject &m)
{
    const QJsonArray facts = m.value(QStringLiteral("memorySlots")).toArray();
    const QString type = m.value(QStringLiteral("memoryType")).toString();
    const QString maker = m.value(QStringLiteral("memoryManufacturer")).toString();
    if (facts.isEmpty()) {
        // The shift divides by 1073741824 and rounds down, so 17179869184 bytes become "16 GB".
        const qint64 gb = qint64(m.value(QStringLiteral("memoryBytes")).toDouble()) >> 30;
        return QJsonObject{{"size", QStringLiteral("%1 GB").arg(gb)}, {"type", type}, {"manufacturer", maker}};
    }
    QJsonArray banks;
    // Counts filled slots only, to give each module its own serial: with slots filled, empty,
    // filled, the serials end in 1 and 2.
    int n = 0;
    for (const QJsonValue &f : facts) {
        QJsonObject slot = f.toObject();
        // Type, speed, maker and the rest are facts of the machine as a whole, copied into each
        // filled slot. An empty slot is passed on unchanged but still appended, so it keeps its
        // place and memoryReport can show it as "Empty".
        if (!slot.value(QStringLiteral("size")).toString().isEmpty()) {
            slot.insert(QStringLiteral("type"), type);
            slot.insert(QStringLiteral("speed"), m.value(QStringLiteral("memorySpeed")).toString());
            slot.insert(QStringLiteral("status"), QStringLiteral("OK"));
            slot.insert(QStringLiteral("manufacturer"), maker);
            slot.insert(QStringLiteral("part"), QStringLiteral("M471A2K43DB1-CTD"));
            slot.insert(QStringLiteral("serial"), QStringLiteral("3A51C2F%1").arg(++n));
        }
        banks.append(slot);
    }
    return QJsonObject{{"ecc", "Disabled"},
                       {"upgradeable", m.value(QStringLiteral("memoryUpgradeable")).toString(QStringLiteral("Yes"))},
                       {"slots", banks}};
}

void layout(const InitContext &ctx)
{
    const QJsonArray displays = ctx.machine.value(QStringLiteral("displays")).toArray();
    // These ids and the display list saved below come from the same array, which is what lets
    // displaysReport match them. The display objects are stored as they are, so displayBlock reads
    // the field names used in the machine's facts.
    QJsonArray ids;
    for (const QJsonValue &d : displays)
        ids.append(d[QStringLiteral("id")]);
    saveState(ctx.root, QStringLiteral("displays"), QJsonObject{{"displays", displays}});
    saveState(ctx.root, QStringLiteral("system_profiler"),
              QJsonObject{{"gpus", gpus(ctx.machine, ids)}, {"memory", memory(ctx.machine)}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("system_profiler"), {QStringLiteral("/usr/sbin/system_profiler")}, run, layout);
