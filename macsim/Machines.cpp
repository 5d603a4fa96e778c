/*
 * Builds the facts of four fixed Macs as JSON objects and hands one out by name. Each machine has
 * its own builder, which writes its values inline and calls shared helpers for displays and memory
 * slots. facts() compares the name and runs the matching builder on request, so nothing is cached
 * and the caller gets a fresh object. A new machine needs a builder, an entry in names() and a
 * branch in facts(), which are kept in step by hand. Some keys exist for certain kinds of machine:
 * battery on the laptops, gpuCores on Apple silicon, memorySlots on Intel.
 */
#include "Machines.h"

#include <QJsonArray>

namespace {

// A display's modes: every refresh rate at its native size, then the scaled
// sizes at the rates they offer.
QJsonArray modes(int width, int height, const QList<double> &rates, const QList<double> &scaledRates)
{
    QJsonArray list;
    for (double hz : rates)
        list.append(QJsonObject{{"width", width}, {"height", height}, {"hz", hz}});
    // The scaled sizes are a half and two thirds of the native one in whole pixels: 3024 x 1964
    // gives 1512 x 982 and 2016 x 1309. Multiplying before dividing loses less: 5120 becomes 3413,
    // where 5120 / 3 * 2 would give 3412.
    for (const auto &[w, h] : {std::pair{width / 2, height / 2}, std::pair{width * 2 / 3, height * 2 / 3}})
        for (double hz : scaledRates)
            list.append(QJsonObject{{"width", w}, {"height", h}, {"hz", hz}});
    return list;
}

// The screen name "iMac" selects the iMac's name and display type; another panel is called Color
// LCD and has its screen name as type. The same rates serve the native and both scaled sizes, so
// five rates make fifteen modes. Callers pass an hz that also occurs in rates, which keeps the
// current mode among the listed ones.
QJsonObject builtInDisplay(int id, const QString &screenName, int width, int height, double hz,
                           const QList<double> &rates)
{
    return QJsonObject{{"id", id},
                       {"name", screenName == QLatin1String("iMac") ? "iMac" : "Color LCD"},
                       {"screenName", screenName},
                       {"displayType", screenName == QLatin1String("iMac") ? "Built-In Retina LCD" : screenName},
                       {"builtIn", true},
                       {"resolution", "Retina"},
                       {"current", QJsonObject{{"width", width}, {"height", height}, {"hz", hz}}},
                       {"modes", modes(width, height, rates, rates)}};
}

// An Intel Mac's panel: the report's own type and the framebuffer depth it adds.
QJsonObject intelPanel(QJsonObject display, const QString &displayType, const QString &depth)
{
    // Replaces the type that builtInDisplay filled in, while the depth is a new key. The display
    // is taken by value, so the change stays in the returned object.
    display.insert("displayType", displayType);
    display.insert("framebufferDepth", depth);
    return display;
}

QJsonObject externalDisplay(int id, const QString &name, int width, int height, double hz,
                            const QList<double> &rates, const QList<double> &scaledRates)
{
    // Width alone picks the label. Below 5120 it is the QHD text, which fits the 2560 x 1440
    // monitor in siliconDesktop(); a display of another size would need a further case.
    const bool retina = width >= 5120;
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"screenName", name},
                       {"builtIn", false},
                       {"resolution", retina ? "Retina" : "(QHD/WQHD - Wide Quad High Definition)"},
                       {"current", QJsonObject{{"width", width}, {"height", height}, {"hz", hz}}},
                       {"modes", modes(width, height, rates, scaledRates)}};
}

// One memory slot; an empty size is an empty slot.
QJsonObject dimm(const QString &slot, const QString &size)
{
    return QJsonObject{{"slot", slot}, {"size", size}};
}

// The byte count is 18 * 1024^3. It is written as a double because it exceeds a 32-bit int, and a
// double holds whole numbers of this size exactly. The battery has a raw and a nominal capacity
// here, while intelLaptop() gives a single MaxCapacity, so a reader has to cope with both sets of
// keys.
QJsonObject laptop()
{
    // A 14-inch MacBook Pro with an M3 Pro: six performance and six efficiency cores.
    return QJsonObject{
        {"name", "laptop"},
        {"description", "MacBook Pro (14-inch, Nov 2023), Apple M3 Pro, 18 GB"},
        {"user", "alex"},
        {"uid", 501},
        {"hostname", "Alexs-MacBook-Pro"},
        {"model", "Mac15,6"},
        {"chip", "Apple M3 Pro"},
        {"appleSilicon", true},
        {"laptop", true},
        {"rosetta", true},
        {"performanceCores", 6},
        {"efficiencyCores", 6},
        {"physicalCores", 12},
        {"logicalCores", 12},
        {"memoryBytes", 19327352832.0},
        {"memoryType", "LPDDR5"},
        {"memoryManufacturer", "Micron"},
        {"gpuCores", 18},
        {"macOS", "14.6.1"},
        {"build", "23G93"},
        {"gpu", "Apple M3 Pro"},
        {"displays", QJsonArray{builtInDisplay(1, "Built-in Liquid Retina XDR Display", 3024, 1964, 120,
                                               {120, 60, 50, 48, 47.95})}},
        {"battery", QJsonObject{{"DesignCapacity", 6249}, {"AppleRawMaxCapacity", 5912},
                                {"NominalChargeCapacity", 6010}, {"CycleCount", 143}}},
    };
}

// Performance and efficiency cores are zero because this processor has one kind of core; the 16
// logical cores are two threads on each of 8 physical ones. The filled slots must add up to
// memoryBytes: 2 * 16 GB is 32 * 1024^3, or 34359738368. Empty slots stay in the list with an
// empty size.
QJsonObject intelDesktop()
{
    return QJsonObject{
        {"name", "intel-desktop"},
        {"description", "iMac (Retina 5K, 27-inch, 2020), Intel Core i7, 32 GB"},
        {"user", "sam"},
        {"uid", 501},
        {"hostname", "Sams-iMac"},
        {"model", "iMac20,1"},
        {"chip", "Intel(R) Core(TM) i7-10700K CPU @ 3.80GHz"},
        {"appleSilicon", false},
        {"laptop", false},
        {"rosetta", false},
        {"performanceCores", 0},
        {"efficiencyCores", 0},
        {"physicalCores", 8},
        {"logicalCores", 16},
        {"cpuFrequency", 3800000000.0},
        {"memoryBytes", 34359738368.0},
        {"memoryType", "DDR4"},
        {"memoryManufacturer", "0x80CE"},
        {"gpu", "AMD Radeon Pro 5500 XT"},
        {"macOS", "14.6.1"},
        {"build", "23G93"},
        {"gpuVendor", "AMD (0x1002)"},
        {"gpuDeviceId", "0x7340"},
        {"vram", "8 GB"},
        {"displays", QJsonArray{intelPanel(builtInDisplay(1, "iMac", 5120, 2880, 60, {60, 59.94, 50, 48}),
                                           "Built-In Retina LCD", "30-Bit Color (ARGB2101010)")}},
        // Two of the four slots are filled, the way these iMacs usually ship.
        {"memorySlots", QJsonArray{dimm("BANK 0/ChannelA-DIMM0", "16 GB"), dimm("BANK 0/ChannelA-DIMM1", ""),
                                   dimm("BANK 1/ChannelB-DIMM0", "16 GB"), dimm("BANK 1/ChannelB-DIMM1", "")}},
        {"memorySpeed", "2667 MHz"},
    };
}

// The gpu, gpuVendor, gpuDeviceId and vram keys describe the discrete card, and the integrated one
// sits in its own object. Both slots are filled, and 2 * 8 GB matches memoryBytes. The worn
// battery holds 7604 of 8790, about 86.5 percent of its design capacity.
QJsonObject intelLaptop()
{
    // A 16-inch MacBook Pro of 2019: integrated Intel and discrete AMD graphics with
    // automatic switching, soldered memory, a battery counted in milliamp-hours.
    return QJsonObject{
        {"name", "intel-laptop"},
        {"description", "MacBook Pro (16-inch, 2019), Intel Core i7, 16 GB, Intel UHD Graphics 630 + AMD Radeon Pro 5500M"},
        {"user", "riley"},
        {"uid", 501},
        {"hostname", "Rileys-MacBook-Pro"},
        {"model", "MacBookPro16,1"},
        {"chip", "Intel(R) Core(TM) i7-9750H CPU @ 2.60GHz"},
        {"appleSilicon", false},
        {"laptop", true},
        {"rosetta", false},
        {"performanceCores", 0},
        {"efficiencyCores", 0},
        {"physicalCores", 6},
        {"logicalCores", 12},
        {"cpuFrequency", 2600000000.0},
        {"memoryBytes", 17179869184.0},
        {"memoryType", "DDR4"},
        {"memoryManufacturer", "0x80CE"},
        {"memorySlots", QJsonArray{dimm("BANK 0/ChannelA-DIMM0", "8 GB"), dimm("BANK 2/ChannelB-DIMM0", "8 GB")}},
        {"memorySpeed", "2667 MHz"},
        {"memoryUpgradeable", "No"},
        {"gpu", "AMD Radeon Pro 5500M"},
        {"gpuVendor", "AMD (0x1002)"},
        {"gpuDeviceId", "0x7340"},
        {"vram", "4 GB"},
        {"integratedGpu", QJsonObject{{"name", "Intel UHD Graphics 630"}, {"vram", "1536 MB"}, {"deviceId", "0x3e9b"}}},
        {"macOS", "14.6.1"},
        {"build", "23G93"},
        {"displays", QJsonArray{intelPanel(builtInDisplay(1, "Built-in Retina Display", 3072, 1920, 60,
                                                          {60, 59.94, 50, 48, 47.95}),
                                           "Built-In Retina LCD", "24-Bit Color (ARGB8888)")}},
        {"battery", QJsonObject{{"DesignCapacity", 8790}, {"MaxCapacity", 7604}, {"CycleCount", 412}}},
    };
}

// With no panel of its own, this machine has two external displays, numbered from 2. The monitor's
// scaled sizes offer fewer rates than its native one, so it has 5 + 2 * 2 = 9 modes, and the
// Studio Display has 3 + 2 * 1 = 5.
QJsonObject siliconDesktop()
{
    // A Mac Studio with an M2 Max, without Rosetta installed.
    return QJsonObject{
        {"name", "silicon-desktop"},
        {"description", "Mac Studio (2023), Apple M2 Max, 32 GB, no Rosetta"},
        {"user", "jordan"},
        {"uid", 501},
        {"hostname", "Jordans-Mac-Studio"},
        {"model", "Mac14,13"},
        {"chip", "Apple M2 Max"},
        {"appleSilicon", true},
        {"laptop", false},
        {"rosetta", false},
        {"performanceCores", 8},
        {"efficiencyCores", 4},
        {"physicalCores", 12},
        {"logicalCores", 12},
        {"memoryBytes", 34359738368.0},
        {"memoryType", "LPDDR5"},
        {"memoryManufacturer", "Hynix"},
        {"gpuCores", 30},
        {"macOS", "14.5"},
        {"build", "23F79"},
        {"gpu", "Apple M2 Max"},
        // A Studio Display and a 144 Hz gaming monitor left at 60 Hz.
        {"displays", QJsonArray{externalDisplay(2, "Studio Display", 5120, 2880, 60, {60, 50, 48}, {60}),
                                externalDisplay(3, "LG ULTRAGEAR", 2560, 1440, 60, {144, 120, 100, 60, 50},
                                                {60, 50})}},
    };
}


} // namespace

namespace Machines {

// The spelling must match the comparisons in facts() and the "name" value inside the facts.
QStringList names()
{
    return {QStringLiteral("laptop"), QStringLiteral("intel-desktop"), QStringLiteral("silicon-desktop"),
            QStringLiteral("intel-laptop")};
}

// Must be one of names(), or facts() would return an empty object for the default.
QString defaultName()
{
    return QStringLiteral("laptop");
}

// The comparison is exact and case-sensitive, so "Laptop" yields the empty object.
QJsonObject facts(const QString &name)
{
    if (name == QLatin1String("laptop"))
        return laptop();
    if (name == QLatin1String("intel-desktop"))
        return intelDesktop();
    if (name == QLatin1String("silicon-desktop"))
        return siliconDesktop();
    if (name == QLatin1String("intel-laptop"))
        return intelLaptop();
    return {};
}

} // namespace Machines
