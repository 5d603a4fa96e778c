/*
 * Pins down what the simulated command line tools print and which status they return, so that
 * tests built on SimMac parse realistic text. Each test picks a machine, sometimes overrides a
 * tool's state with setState(), runs the tool through SimMac::tool() and compares the ShellResult.
 * Spacing, tabs and line order are part of the expectations, because the hardware readers depend
 * on that layout.
 */
#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include <QJsonArray>

#include <gtest/gtest.h>

// Status, output and error text are compared in full for each call, so the table also shows that a
// tool keeps its error stream empty on success.
TEST(MacSimHardware, ToolsAnswerAsOnEachMachine)
{
    struct Case
    {
        QString machine;
        QString tool;
        QStringList args;
        int status;
        QString out;
        QString err;
    };
    // An absent thing is not always a failure: ioreg without a battery and system_profiler with an
    // unknown data type both return 0 with no text. A failed arch does return 1, and its message
    // goes to the error stream. Several sysctl names in one call are answered one per line in the
    // order asked. The expected texts end without a newline.
    const QList<Case> cases = {
        {"laptop", "sw_vers", {}, 0, "ProductName:\t\tmacOS\nProductVersion:\t\t14.6.1\nBuildVersion:\t\t23G93", ""},
        {"silicon-desktop", "sw_vers", {"-productVersion"}, 0, "14.5", ""},
        {"silicon-desktop", "sw_vers", {"-buildVersion"}, 0, "23F79", ""},
        {"laptop", "csrutil", {"status"}, 0, "System Integrity Protection status: enabled.", ""},
        {"laptop", "spctl", {"--status"}, 0, "assessments enabled", ""},
        {"laptop", "arch", {"-x86_64", "/usr/bin/true"}, 0, "", ""},
        {"intel-desktop", "arch", {"-x86_64", "/usr/bin/true"}, 0, "", ""},
        {"silicon-desktop", "arch", {"-x86_64", "/usr/bin/true"}, 1, "",
         "arch: posix_spawnp: /usr/bin/true: Bad CPU type in executable"},
        {"intel-desktop", "ioreg", {"-r", "-c", "AppleSmartBattery", "-a"}, 0, "", ""},
        {"silicon-desktop", "system_profiler", {"SPNoSuchDataType"}, 0, "", ""},
        {"intel-laptop", "arch", {"-x86_64", "/usr/bin/true"}, 0, "", ""},
        {"intel-laptop", "sysctl", {"-n", "hw.model", "hw.cpufrequency", "hw.nperflevels"}, 0,
         "MacBookPro16,1\n2600000000\n1", ""},
        {"intel-laptop", "pmset", {"-g", "batt"}, 0,
         "Now drawing from 'AC Power'\n -InternalBattery-0 (id=21823587)\t100%; charged; 0:00 remaining present: true", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.machine + " " + c.tool + " " + c.args.join(' ')).toStdString());
        SimMac mac(c.machine);
        const ShellResult r = mac.tool(c.tool, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// All overrides act on the same machine one after another; each touches its own tool, so they do
// not disturb each other.
TEST(MacSimHardware, StatesChangeWhatTheToolsSay)
{
    SimMac mac;
    mac.setState("csrutil", QJsonObject{{"status", "custom"}});
    const QString custom = mac.tool("csrutil", {"status"}).out;
    // The custom status adds a list of single protections after the first line. Only its start and
    // one later entry are checked, so the entries between them are not pinned.
    EXPECT_TRUE(custom.startsWith("System Integrity Protection status: unknown (Custom Configuration).\n\n"
                                  "Configuration:\n\tApple Internal: enabled\n"));
    EXPECT_TRUE(custom.contains("\tAuthenticated Root Requirement: enabled\n"));
    mac.setState("spctl", QJsonObject{{"assessments", false}});
    const ShellResult off = mac.tool("spctl", {"--status"});
    // The disabled state shows in both the status and the text, and the text is on standard
    // output, not the error stream.
    EXPECT_EQ(off.status, 1);
    EXPECT_EQ(off.out, "assessments disabled");
    mac.setState("arch", QJsonObject{{"rosetta", false}});
    EXPECT_EQ(mac.tool("arch", {"-x86_64", "/usr/bin/true"}).status, 1);
}

// Covers ping's replies, losses and usage errors, then the IOAccelerator report of ioreg, all
// driven by state set here.
TEST(MacSimHardware, PingAndTheAcceleratorsAnswerFromTheirStates)
{
    SimMac mac("intel-desktop");
    // Hosts are keyed by address, and "names" maps a host name to such an address. A host either
    // answers after "ms" milliseconds or never answers when "timeout" is set.
    mac.setState("ping", QJsonObject{{"hosts", QJsonObject{{"10.0.0.9", QJsonObject{{"ms", 5.25}, {"ttl", 61}}},
                                                           {"10.0.0.8", QJsonObject{{"timeout", true}}}}},
                                     {"names", QJsonObject{{"box.local", "10.0.0.9"}}}});
    // The state has the name in lower case: the lookup ignores case, while the output repeats the
    // name as it was typed.
    const ShellResult named = mac.tool("ping", {"-c", "2", "Box.Local"});
    EXPECT_EQ(named.status, 0);
    // Sequence numbers start at 0, times carry three decimals, and the deviation is 0.000 because
    // both replies take the same 5.25 ms.
    EXPECT_EQ(named.out, "PING Box.Local (10.0.0.9): 56 data bytes\n"
                         "64 bytes from 10.0.0.9: icmp_seq=0 ttl=61 time=5.250 ms\n"
                         "64 bytes from 10.0.0.9: icmp_seq=1 ttl=61 time=5.250 ms\n\n"
                         "--- Box.Local ping statistics ---\n"
                         "2 packets transmitted, 2 packets received, 0.0% packet loss\n"
                         "round-trip min/avg/max/stddev = 5.250/5.250/5.250/0.000 ms");
    // A known host without a reply gives status 2 and still prints the statistics, but no
    // round-trip line, as there is nothing to average.
    const ShellResult lost = mac.tool("ping", {"-c", "1", "-W", "1000", "10.0.0.8"});
    EXPECT_EQ(lost.status, 2);
    EXPECT_EQ(lost.out, "PING 10.0.0.8 (10.0.0.8): 56 data bytes\n\n--- 10.0.0.8 ping statistics ---\n"
                        "1 packets transmitted, 0 packets received, 100.0% packet loss");
    // The wait is in milliseconds: 5.25 is more than 1, so the reply counts as lost.
    EXPECT_EQ(mac.tool("ping", {"-c", "1", "-W", "1", "10.0.0.9"}).status, 2) << "a reply later than the wait";
    const ShellResult unknown = mac.tool("ping", {"nowhere"});
    // A name that cannot be resolved has its own status, apart from the 2 for lost packets and the
    // 64 for an unknown option or a missing host.
    EXPECT_EQ(unknown.status, 68);
    EXPECT_EQ(unknown.err, "ping: cannot resolve nowhere: Unknown host");
    EXPECT_EQ(mac.tool("ping", {"-x", "10.0.0.9"}).status, 64);
    EXPECT_EQ(mac.tool("ping", {}).status, 64);

    // No utilization reading leaves its key out; other statistics keep their places.
    mac.setState("gpu", QJsonObject{{"accelerators", QJsonArray{QJsonObject{
                                        {"class", "IntelAccelerator"}, {"id", "0x1"}, {"model", "Intel UHD"},
                                        {"utilization", QJsonValue::Null},
                                        {"statistics", QJsonArray{QJsonArray{"Device Utilization %", 0},
                                                                  QJsonArray{"GPU Activity(%)", 4.7}}}}}}});
    const ShellResult gpu = mac.tool("ioreg", {"-r", "-d", "1", "-w", "0", "-c", "IOAccelerator"});
    EXPECT_EQ(gpu.status, 0);
    // The null utilization drops "Device Utilization %" although its pair in the statistics holds
    // 0. The other value is cut to a whole number, so 4.7 prints as 4 and not 5.
    EXPECT_EQ(gpu.out, "+-o IntelAccelerator  <class IntelAccelerator, id 0x1, registered, matched, active, busy 0 "
                       "(0 ms), retain 84>\n    {\n      \"IOClass\" = \"IntelAccelerator\"\n"
                       "      \"IOMatchCategory\" = \"IOAccelerator\"\n"
                       "      \"PerformanceStatistics\" = {\"GPU Activity(%)\"=4}\n"
                       "      \"model\" = \"Intel UHD\"\n    }");
}

// Indentation carries the structure: processor names stand at four spaces, their values at six,
// and memory slots at eight with values at ten.
TEST(MacSimHardware, ReportsUseTheIndentedLayout)
{
    SimMac mac("intel-desktop");
    const QString memory = mac.tool("system_profiler", {"SPMemoryDataType"}).out;
    EXPECT_TRUE(memory.startsWith("Memory:\n\n    Memory Slots:\n\n      ECC: Disabled\n      Upgradeable Memory: Yes\n\n"
                                  "        BANK 0/ChannelA-DIMM0:\n\n          Size: 16 GB\n          Type: DDR4\n"
                                  "          Speed: 2667 MHz\n"));
    // An empty slot is still listed, with "Empty" as its size, so a reader has to filter it out to
    // count the sticks.
    EXPECT_TRUE(memory.contains("        BANK 0/ChannelA-DIMM1:\n\n          Size: Empty\n          Type: Empty\n"));

    SimMac studio("silicon-desktop");
    const QString displays = studio.tool("system_profiler", {"SPDisplaysDataType"}).out;
    EXPECT_TRUE(displays.startsWith("Graphics/Displays:\n\n    Apple M2 Max:\n\n      Chipset Model: Apple M2 Max\n"
                                    "      Type: GPU\n      Bus: Built-In\n      Total Number of Cores: 30\n"));
    EXPECT_TRUE(displays.contains("      Displays:\n        Studio Display:\n          Resolution: 5120 x 2880 Retina\n"
                                  "          UI Looks like: 2560 x 1440 @ 60.00Hz\n          Main Display: Yes\n"));
    // Apple silicon has no slots and gives its size under "Memory:" directly. The whole text is
    // compared, which also shows that there is no speed line.
    EXPECT_EQ(studio.tool("system_profiler", {"SPMemoryDataType"}).out,
              "Memory:\n\n      Memory: 32 GB\n      Type: LPDDR5\n      Manufacturer: Hynix");

    // Two graphics processors: the integrated one, driving the panel, before the discrete card.
    SimMac laptop("intel-laptop");
    const QString dual = laptop.tool("system_profiler", {"SPDisplaysDataType"}).out;
    EXPECT_TRUE(dual.startsWith("Graphics/Displays:\n\n    Intel UHD Graphics 630:\n\n"
                                "      Chipset Model: Intel UHD Graphics 630\n      Type: GPU\n      Bus: Built-In\n"
                                "      VRAM (Dynamic, Max): 1536 MB\n      Vendor: Intel\n"));
    EXPECT_TRUE(dual.contains("          Resolution: 3072 x 1920 Retina\n"
                              "          Framebuffer Depth: 24-Bit Color (ARGB8888)\n          Main Display: Yes\n"));
    // The blank line before the name separates the two processor sections, and the card's memory
    // is labelled "Total" where the integrated one has "Dynamic, Max".
    EXPECT_TRUE(dual.contains("\n\n    AMD Radeon Pro 5500M:\n\n      Chipset Model: AMD Radeon Pro 5500M\n"
                              "      Type: GPU\n      Bus: PCIe\n      PCIe Lane Width: x16\n      VRAM (Total): 4 GB\n"));
    // Two matches, one for each processor section.
    EXPECT_EQ(dual.count("      Automatic Graphics Switching: Supported\n      gMux Version: 5.0.0\n"), 2);
    // Equal first and last positions rule out a second Displays block; the next check places the
    // block ahead of the discrete card's section.
    EXPECT_EQ(dual.indexOf("      Displays:"), dual.lastIndexOf("      Displays:"));
    EXPECT_LT(dual.indexOf("      Displays:"), dual.indexOf("AMD Radeon Pro 5500M:"));
    // The slots of this laptop are marked as fixed, unlike those of the Intel desktop above.
    EXPECT_TRUE(laptop.tool("system_profiler", {"SPMemoryDataType"}).out.contains("      Upgradeable Memory: No\n"));
}
