/*
 * Checks how HardwareDetails gathers graphics, memory, processor and security facts from command
 * line tools. A default object holds placeholders, and the static read() runs the probes on the
 * current SimMac and returns a filled object. Two parsing steps, value() and readGraphics(), are
 * also tested directly on report text. The remaining tests change the simulated state or remove
 * tools before read() and check which fallback each field ends up with.
 */
#include "support/QtPrinters.h"
#include "support/SimMac.h"
#include "Sysctl.h"

#include "System/HardwareDetails.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

// No probe has run at this point: the object is only constructed, and read() is not called.
TEST(HardwareDetails, PlaceholderShowsAtOnce)
{
    SimMac mac;
    const HardwareDetails d;
    EXPECT_EQ(d.gpuName, "Reading…");
    EXPECT_EQ(d.sip, "Unknown");
    EXPECT_TRUE(d.gatekeeperOn);
    EXPECT_TRUE(d.memorySticks.isEmpty());
    EXPECT_EQ(d.physicalCores, 12);
    // An optional in a condition tests for presence and not for its content, so a rosetta holding
    // false would fail here as well.
    EXPECT_FALSE(d.rosetta || d.baseGHz || d.vram || d.metal || d.gpuCores);
    EXPECT_TRUE(d.osBuild.isEmpty());
}

// Runs the full read() on four machines. Empty optionals in the table are expectations too: Apple
// silicon reports no separate video memory, memory speed or base clock, and the Intel machines
// report no GPU core count.
TEST(HardwareDetails, ReadsEachMachine)
{
    struct Case
    {
        QString machine;
        QString gpu;
        std::optional<QString> vram;
        std::optional<int> gpuCores;
        // One entry for each filled slot. Apple silicon lists no slots, so the list is empty there
        // while the memory type is still known.
        QStringList sticks;
        std::optional<QString> speed;
        QString type;
        int physical;
        std::optional<double> ghz;
        QString build;
        // Three outcomes: true when Rosetta is installed, false when it is missing on Apple
        // silicon, and empty on Intel, where the question does not arise.
        std::optional<bool> rosetta;
    };
    const QList<Case> cases = {
        {"laptop", "Apple M3 Pro", {}, 18, {}, {}, "LPDDR5", 12, {}, "23G93", true},
        {"intel-desktop", "AMD Radeon Pro 5500 XT", "8 GB", {}, {"16 GB", "16 GB"}, "2667 MHz", "DDR4", 8, 3.8,
         "23G93", {}},
        {"silicon-desktop", "Apple M2 Max", {}, 30, {}, {}, "LPDDR5", 12, {}, "23F79", false},
        // Integrated and discrete graphics: the discrete card, with its own memory.
        {"intel-laptop", "AMD Radeon Pro 5500M", "4 GB", {}, {"8 GB", "8 GB"}, "2667 MHz", "DDR4", 6, 2.6, "23G93", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.machine.toStdString());
        // Has to be built before read(), which takes its answers from this machine; a new one for
        // each case also keeps the record of runs separate.
        SimMac mac(c.machine);
        const HardwareDetails d = HardwareDetails::read();
        EXPECT_EQ(d.gpuName, c.gpu);
        EXPECT_EQ(d.vram, c.vram);
        EXPECT_EQ(d.metal, QString("Metal 3"));
        EXPECT_EQ(d.gpuCores, c.gpuCores);
        EXPECT_EQ(d.memorySticks, c.sticks);
        EXPECT_EQ(d.memorySpeed, c.speed);
        EXPECT_EQ(d.memoryType, c.type);
        EXPECT_EQ(d.physicalCores, c.physical);
        EXPECT_EQ(d.baseGHz, c.ghz);
        EXPECT_EQ(d.osBuild, c.build);
        EXPECT_EQ(d.sip, "On");
        EXPECT_TRUE(d.gatekeeperOn);
        EXPECT_EQ(d.rosetta, c.rosetta);
        // An Intel Mac is never asked about Rosetta.
        EXPECT_EQ(mac.runsOf("arch").isEmpty(), !c.rosetta.has_value());
    }
}

// value() takes the first line that holds the label and returns the trimmed text after it. When
// the label occurs twice on one line, the text after the last one counts, so "x: 1 x: \t2\t" gives
// "2". A label with nothing behind it gives an empty string, while an absent label gives no value;
// callers can tell the two apart.
TEST(HardwareDetails, LabelledValues)
{
    struct Case { QString report; QString label; std::optional<QString> value; };
    const QList<Case> cases = {
        {"Graphics:\n\n      Chipset Model: Apple M1\n      Type: GPU", "Chipset Model:", "Apple M1"},
        {"      Chipset Model:", "Chipset Model:", ""},
        {"  Chipset Model: a\n  Chipset Model: b", "Chipset Model:", "a"},
        {"x: 1 x: \t2\t", "x:", "2"},
        {"Type: GPU", "Chipset Model:", {}},
        {"", "Type:", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HardwareDetails::value(c.report, c.label), c.value) << c.report.toStdString();
}

// Name, memory, Metal version and core count must all come from the same processor's section, with
// the discrete card preferred wherever it stands in the report.
TEST(HardwareDetails, GraphicsComeFromOneProcessor)
{
    // Ends with a nested Displays block. Its "Color LCD:" heading is indented deeper than a
    // processor name and must not pass for another processor.
    const QString integrated = "    Intel UHD Graphics 630:\n\n"
                               "      Chipset Model: Intel UHD Graphics 630\n"
                               "      Type: GPU\n"
                               "      Bus: Built-In\n"
                               "      VRAM (Dynamic, Max): 1536 MB\n"
                               "      Vendor: Intel\n"
                               "      Device ID: 0x3e9b\n"
                               "      Revision ID: 0x0002\n"
                               "      Automatic Graphics Switching: Supported\n"
                               "      gMux Version: 5.0.0\n"
                               "      Metal Support: Metal 3\n"
                               "      Displays:\n"
                               "        Color LCD:\n"
                               "          Display Type: Built-In Retina LCD\n"
                               "          Resolution: 3072 x 1920 Retina\n"
                               "          Framebuffer Depth: 24-Bit Color (ARGB8888)\n"
                               "          Main Display: Yes\n\n";
    // Metal 2 here against Metal 3 in the integrated section: a version picked from the wrong
    // section would show up in the comparison.
    const QString discrete = "    AMD Radeon Pro 5500M:\n\n"
                             "      Chipset Model: AMD Radeon Pro 5500M\n"
                             "      Type: GPU\n"
                             "      Bus: PCIe\n"
                             "      PCIe Lane Width: x16\n"
                             "      VRAM (Total): 8 GB\n"
                             "      Vendor: AMD (0x1002)\n"
                             "      Device ID: 0x7340\n"
                             "      Revision ID: 0x0040\n"
                             "      ROM Revision: 113-D3220E-190\n"
                             "      Automatic Graphics Switching: Supported\n"
                             "      gMux Version: 5.0.0\n"
                             "      Metal Support: Metal 2\n\n";
    // Has a core count but no VRAM line, the reverse of the two reports above.
    const QString silicon = "    Apple M2 Pro:\n\n"
                            "      Chipset Model: Apple M2 Pro\n"
                            "      Type: GPU\n"
                            "      Bus: Built-In\n"
                            "      Total Number of Cores: 19\n"
                            "      Vendor: Apple (0x106b)\n"
                            "      Metal Support: Metal 3\n\n";
    struct Case
    {
        const char *what;
        QString report;
        QString name;
        std::optional<QString> vram;
        std::optional<QString> metal;
        std::optional<int> cores;
    };
    const QString title = "Graphics/Displays:\n\n";
    // The first two cases hold the same sections in opposite order and expect the same result. The
    // one without processor names has no Metal line, so metal stays empty while name and memory
    // are still found.
    const QList<Case> cases = {
        {"dual GPU laptop", title + integrated + discrete, "AMD Radeon Pro 5500M", "8 GB", "Metal 2", {}},
        {"discrete listed first", title + discrete + integrated, "AMD Radeon Pro 5500M", "8 GB", "Metal 2", {}},
        {"integrated only", title + integrated, "Intel UHD Graphics 630", "1536 MB", "Metal 3", {}},
        {"Apple silicon", title + silicon, "Apple M2 Pro", {}, "Metal 3", 19},
        // Without the names of the processors the report is read as one.
        {"no processor names", "Chipset Model: X\nVRAM (Total): 2 GB\n", "X", "2 GB", {}, {}},
        {"empty report", "", "Unknown GPU", {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object for each report, so a value left empty cannot be hidden by one read from
        // the report before.
        HardwareDetails d;
        d.readGraphics(c.report);
        EXPECT_EQ(d.gpuName, c.name);
        EXPECT_EQ(d.vram, c.vram);
        EXPECT_EQ(d.metal, c.metal);
        EXPECT_EQ(d.gpuCores, c.cores);
    }
}

// Gives one slot a different speed and type, to show that both come from the first filled slot and
// are not mixed or overwritten by later ones. Both sticks must still be listed, and the empty
// slots left out.
TEST(HardwareDetails, MemoryReportKeepsFilledSlotsAndFirstSpeed)
{
    SimMac mac("intel-desktop");
    mac.updateState("system_profiler", [](QJsonObject &s) {
        // toObject() and toArray() return copies, so the changed slot has to be written back at
        // every level: into the array, then the memory object, then the state.
        QJsonObject mem = s.value("memory").toObject();
        QJsonArray banks = mem.value("slots").toArray();
        QJsonObject second = banks[2].toObject();
        second.insert("speed", "3200 MHz");
        second.insert("type", "DDR5");
        banks[2] = second;
        mem.insert("slots", banks);
        s.insert("memory", mem);
    });
    const HardwareDetails d = HardwareDetails::read();
    EXPECT_EQ(d.memorySticks, QStringList({"16 GB", "16 GB"}));
    EXPECT_EQ(d.memorySpeed, QString("2667 MHz"));
    EXPECT_EQ(d.memoryType, QString("DDR4"));
}

// Each case breaks one source and checks only the fields that depend on it.
TEST(HardwareDetails, ProbesThatGiveNothingKeepTheirFallbacks)
{
    struct Case
    {
        const char *what;
        // Runs after the machine is set up and before read(), so the damage is in place when the
        // probes start.
        std::function<void(SimMac &)> spoil;
        std::function<void(const HardwareDetails &)> check;
    };
    // Among the cases, 2600000000 hertz becomes 2.6 GHz. An arm64 answer of "yes" is not usable
    // and leaves rosetta empty, whereas a removed Rosetta gives a definite false.
    const QList<Case> cases = {
        {"no system_profiler",
         [](SimMac &m) { QFile::remove(m.path("/usr/sbin/system_profiler")); },
         [](const HardwareDetails &d) {
             // A finished read replaces the "Reading…" placeholder even when there is no report.
             EXPECT_EQ(d.gpuName, "Unknown GPU");
             EXPECT_FALSE(d.metal || d.gpuCores || d.memoryType);
             EXPECT_TRUE(d.memorySticks.isEmpty());
         }},
        {"garbage core counts and clock",
         [](SimMac &m) {
             setSysctl(m, "hw.physicalcpu", "twelve");
             // Not a plain number of hertz, so the clock stays empty instead of being read as 2.6.
             setSysctl(m, "hw.cpufrequency", "2.6GHz");
         },
         [](const HardwareDetails &d) {
             EXPECT_EQ(d.physicalCores, 12); // the placeholder's count
             EXPECT_FALSE(d.baseGHz);
         }},
        {"Intel clock in hertz",
         [](SimMac &m) { setSysctl(m, "hw.cpufrequency", "2600000000"); },
         [](const HardwareDetails &d) { EXPECT_DOUBLE_EQ(d.baseGHz.value_or(0), 2.6); }},
        {"no arm64 answer",
         [](SimMac &m) { setSysctl(m, "hw.optional.arm64", "yes"); },
         [](const HardwareDetails &d) { EXPECT_FALSE(d.rosetta); }},
        {"Rosetta removed",
         [](SimMac &m) { m.setState("arch", QJsonObject{{"rosetta", false}}); },
         [](const HardwareDetails &d) { EXPECT_EQ(d.rosetta, false); }},
        {"SIP custom configuration",
         [](SimMac &m) { m.setState("csrutil", QJsonObject{{"status", "custom"}}); },
         [](const HardwareDetails &d) { EXPECT_EQ(d.sip, "Custom"); }},
        {"SIP disabled",
         [](SimMac &m) { m.setState("csrutil", QJsonObject{{"status", "disabled"}}); },
         [](const HardwareDetails &d) { EXPECT_EQ(d.sip, "Off"); }},
        {"no csrutil, spctl or sw_vers",
         [](SimMac &m) {
             for (const char *p : {"/usr/bin/csrutil", "/usr/sbin/spctl", "/usr/bin/sw_vers"})
                 QFile::remove(m.path(p));
         },
         [](const HardwareDetails &d) {
             EXPECT_EQ(d.sip, "Unknown");
             // The placeholder says true, but a read without spctl reports Gatekeeper as off, so a
             // missing tool is not shown as protection.
             EXPECT_FALSE(d.gatekeeperOn);
             EXPECT_EQ(d.osBuild, "");
         }},
        {"Gatekeeper off",
         [](SimMac &m) { m.setState("spctl", QJsonObject{{"assessments", false}}); },
         [](const HardwareDetails &d) { EXPECT_FALSE(d.gatekeeperOn); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new machine for every case, as removed tools and changed states would otherwise carry
        // over to the next one.
        SimMac mac;
        c.spoil(mac);
        c.check(HardwareDetails::read());
    }
}
