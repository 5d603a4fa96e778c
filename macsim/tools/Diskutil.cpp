// diskutil: `diskutil info <disk>` for the internal disk, from var/macsim/diskutil.json:
// "disks" (identifier → facts; "smartStatus" absent or null prints no SMART line)
// and "volumes" (mount point → "totalBytes" and "availableBytes", the capacities
// the file system reports for that volume).
#include "MacSim.h"

using namespace MacSim;

namespace {

// Pads the label and its colon to 27 columns; the negative width aligns it to the left. With the
// three leading spaces, values start in column 31: "Whole:" is 6 characters and gets 21 spaces.
// The value is filled in last, so a percent sign in it is not taken for a placeholder.
QString line(const QString &label, const QString &value)
{
    return QStringLiteral("   %1%2\n").arg(label + QLatin1Char(':'), -27).arg(value);
}

// Uses decimal units with one digit after the point: 1000555581440 bytes give "1.0 TB",
// 500277790720 give "500.3 GB". Whatever lies below 1e12 is shown in GB, however small.
QString sizeText(double bytes)
{
    return bytes >= 1e12 ? QStringLiteral("%1 TB").arg(bytes / 1e12, 0, 'f', 1)
                         : QStringLiteral("%1 GB").arg(bytes / 1e9, 0, 'f', 1);
}

// Builds the whole report as one string from the stored facts and fixed text. A fact missing from
// the state becomes an empty value, or 0 for the size; only the SMART line is left out altogether.
QString info(const QString &id, const QJsonObject &disk)
{
    const auto s = [&](const char *key) { return disk.value(QLatin1String(key)).toString(); };
    const double bytes = disk.value(QStringLiteral("sizeBytes")).toDouble();
    // The stored protocol, not the machine's description, decides which of two closing lines is
    // printed near the end.
    const bool silicon = s("protocol") == QLatin1String("Apple Fabric");
    QString text;
    text += line("Device Identifier", id);
    text += line("Device Node", QStringLiteral("/dev/") + id);
    text += line("Whole", "Yes");
    text += line("Part of Whole", id);
    text += line("Device / Media Name", s("mediaName"));
    text += QLatin1Char('\n');
    text += line("Volume Name", "Not applicable (no file system)");
    text += line("Mounted", "Not applicable (no file system)");
    text += line("File System", "None");
    text += QLatin1Char('\n');
    text += line("Content (IOContent)", "GUID_partition_scheme");
    text += line("OS Can Be Installed", "No");
    text += line("Media Type", "Generic");
    text += line("Protocol", s("protocol"));
    // Tests for a string, so null leaves the line out just as a missing key does.
    if (disk.value(QStringLiteral("smartStatus")).isString())
        text += line("SMART Status", s("smartStatus"));
    text += QLatin1Char('\n');
    // The casts to qint64 print the byte count in plain digits and make the division a whole one:
    // 1000555581440 / 512 is 1954210120 units.
    text += line("Disk Size", QStringLiteral("%1 (%2 Bytes) (exactly %3 512-Byte-Units)")
                                  .arg(sizeText(bytes))
                                  .arg(qint64(bytes))
                                  .arg(qint64(bytes) / 512));
    text += line("Device Block Size", "4096 Bytes");
    text += QLatin1Char('\n');
    text += line("Media OS Use Only", "No");
    text += line("Media Read-Only", "No");
    text += line("Volume Read-Only", "Not applicable (no file system)");
    text += QLatin1Char('\n');
    text += line("Device Location", "Internal");
    text += line("Removable Media", "Fixed");
    text += QLatin1Char('\n');
    text += line("Solid State", "Yes");
    text += silicon ? line("Hardware AES Support", "Yes") : line("Virtual", "No");
    return text + QLatin1Char('\n');
}

int run(Context &ctx)
{
    // value(0) yields an empty string when there are no arguments, so it may be tested before the
    // size.
    if (ctx.args.value(0) != QLatin1String("info") || ctx.args.size() != 2) {
        err(QStringLiteral("Usage:  diskutil info[rmation] [-plist] MountPoint|DiskIdentifier|DeviceNode\n"));
        return 1;
    }
    // Accepts both "disk0" and "/dev/disk0", as the state is keyed by the bare identifier.
    QString id = ctx.args[1];
    if (id.startsWith(QLatin1String("/dev/")))
        id = id.mid(5);
    const QJsonObject disk =
        loadState(ctx.root, QStringLiteral("diskutil")).value(QStringLiteral("disks")).toObject().value(id).toObject();
    // An unknown identifier and a missing state entry both end up as an empty object here.
    if (disk.isEmpty()) {
        err(QStringLiteral("Could not find disk: %1\n").arg(ctx.args[1]));
        return 1;
    }
    out(info(id, disk));
    return 0;
}

// The internal disk of each machine, and a startup volume with room to spare.
void layout(const InitContext &ctx)
{
    const bool silicon = ctx.machine.value(QStringLiteral("appleSilicon")).toBool();
    const bool small = ctx.machineName == QLatin1String("silicon-desktop");
    const double size = small ? 500277790720.0 : 1000555581440.0;
    const QJsonObject disk{
        {"mediaName", small ? "APPLE SSD AP0512Z" : (silicon ? "APPLE SSD AP1024Z" : "APPLE SSD AP1024N")},
        {"protocol", silicon ? "Apple Fabric" : "PCI-Express"},
        {"smartStatus", "Verified"},
        {"sizeBytes", size},
    };
    // The volume is 5.9 GB smaller than its disk: 494377790720 bytes on the small one. The
    // available bytes have to stay below this total.
    const double total = size - 5.9e9;
    const QJsonObject root{{"totalBytes", total}, {"availableBytes", small ? 48.2e9 : 212.4e9}};
    saveState(ctx.root, QStringLiteral("diskutil"),
              QJsonObject{{"disks", QJsonObject{{"disk0", disk}}}, {"volumes", QJsonObject{{"/", root}}}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("diskutil"), {QStringLiteral("/usr/sbin/diskutil")}, run, layout);
