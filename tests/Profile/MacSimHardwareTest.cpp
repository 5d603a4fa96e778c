#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include <gtest/gtest.h>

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

TEST(MacSimHardware, StatesChangeWhatTheToolsSay)
{
    SimMac mac;
    mac.setState("csrutil", QJsonObject{{"status", "custom"}});
    const QString custom = mac.tool("csrutil", {"status"}).out;
    EXPECT_TRUE(custom.startsWith("System Integrity Protection status: unknown (Custom Configuration).\n\n"
                                  "Configuration:\n\tApple Internal: enabled\n"));
    EXPECT_TRUE(custom.contains("\tAuthenticated Root Requirement: enabled\n"));
    mac.setState("spctl", QJsonObject{{"assessments", false}});
    const ShellResult off = mac.tool("spctl", {"--status"});
    EXPECT_EQ(off.status, 1);
    EXPECT_EQ(off.out, "assessments disabled");
    mac.setState("arch", QJsonObject{{"rosetta", false}});
    EXPECT_EQ(mac.tool("arch", {"-x86_64", "/usr/bin/true"}).status, 1);
}

TEST(MacSimHardware, ReportsUseTheIndentedLayout)
{
    SimMac mac("intel-desktop");
    const QString memory = mac.tool("system_profiler", {"SPMemoryDataType"}).out;
    EXPECT_TRUE(memory.startsWith("Memory:\n\n    Memory Slots:\n\n      ECC: Disabled\n      Upgradeable Memory: Yes\n\n"
                                  "        BANK 0/ChannelA-DIMM0:\n\n          Size: 16 GB\n          Type: DDR4\n"
                                  "          Speed: 2667 MHz\n"));
    EXPECT_TRUE(memory.contains("        BANK 0/ChannelA-DIMM1:\n\n          Size: Empty\n          Type: Empty\n"));

    SimMac studio("silicon-desktop");
    const QString displays = studio.tool("system_profiler", {"SPDisplaysDataType"}).out;
    EXPECT_TRUE(displays.startsWith("Graphics/Displays:\n\n    Apple M2 Max:\n\n      Chipset Model: Apple M2 Max\n"
                                    "      Type: GPU\n      Bus: Built-In\n      Total Number of Cores: 30\n"));
    EXPECT_TRUE(displays.contains("      Displays:\n        Studio Display:\n          Resolution: 5120 x 2880 Retina\n"
                                  "          UI Looks like: 2560 x 1440 @ 60.00Hz\n          Main Display: Yes\n"));
    EXPECT_EQ(studio.tool("system_profiler", {"SPMemoryDataType"}).out,
              "Memory:\n\n      Memory: 32 GB\n      Type: LPDDR5\n      Manufacturer: Hynix");
}
