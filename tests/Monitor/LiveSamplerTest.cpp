// The sampler with its real readers on a simulated Mac: this machine's CPU and
// memory, the simulated SMC, GPU, thermal state and ping.
#include "Monitor/SystemSampler.h"
#include "Platform/HostStatistics.h"
#include "support/SimMac.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstring>

TEST(LiveSampler, SnapshotsOfTheSimulatedMac)
{
    int argc = 1;
    char name[] = "live";
    char *argv[] = {name};
    QCoreApplication app(argc, argv);
    SimMac mac;
    SystemSampler sampler;
    sampler.setEfficiencyCores(2);
    sampler.start();
    sampler.waitForWork();
    const SystemSnapshot first = sampler.snapshot();
    // The simulated laptop's 18 GB, in use in the share this machine's memory is.
    EXPECT_NEAR(first.memoryTotalGB * 1024 * 1024 * 1024, 19327352832.0, 1);
    EXPECT_GT(first.memoryUsedGB, 0);
    EXPECT_LT(first.memoryUsedGB, first.memoryTotalGB);
    const double hostShare = SystemSampler::memoryUsedGB() / first.memoryTotalGB;
    const std::optional<HostStatistics::VmStatistics> vm = HostStatistics::system().vmStatistics();
    ASSERT_TRUE(vm);
    const double ownShare = double(vm->activeCount + vm->wireCount + vm->compressorPageCount)
                            * HostStatistics::pageSize() / double(HostStatistics::system().physicalMemory());
    EXPECT_NEAR(hostShare, ownShare, 0.05);
    EXPECT_NEAR(first.sensors.cpuTemp.value_or(0), 57.9, 0.01);
    EXPECT_NEAR(first.sensors.gpuTemp.value_or(0), 49.2, 0.01);
    ASSERT_EQ(first.sensors.fans.size(), 2);
    EXPECT_NEAR(first.sensors.fans[0].rpm, 1846, 0.01);
    EXPECT_NEAR(first.sensors.systemWatts.value_or(0), 14.8, 0.01);
    EXPECT_EQ(first.gpuPercent, 9.0);
    EXPECT_GT(first.uptime, 0);

    // The light tick runs no tool of its own; the ping it starts goes to macsim.
    mac.clearLog();
    mac.setState("thermal", QJsonObject{{"state", "serious"}});
    sampler.sample();
    sampler.waitForWork();
    EXPECT_TRUE(mac.runsOf("ioreg").isEmpty());
    EXPECT_TRUE(mac.runsOf("ps").isEmpty());
    EXPECT_EQ(mac.runsOf("ping"), (QList<QStringList>{{"-c", "1", "-W", "1000", "1.1.1.1"}}));
    const SystemSnapshot second = sampler.snapshot();
    ASSERT_EQ(sampler.cpuHistory().size(), 1);
    EXPECT_GE(second.cpuPercent, 0);
    EXPECT_LE(second.cpuPercent, 100);
    EXPECT_TRUE(second.efficiencyPercent);
    EXPECT_TRUE(second.performancePercent);
    EXPECT_NEAR(second.pingMs.value_or(0), 14.2, 2.501);
    EXPECT_EQ(second.thermal, ThermalState::Serious);

    // Temperatures set while the program runs show at the next heavy tick.
    mac.clearLog();
    mac.updateState("smc", [](QJsonObject &s) {
        QJsonObject keys = s["keys"].toObject();
        const float hot = 91.5f;
        QByteArray bytes(4, '\0');
        std::memcpy(bytes.data(), &hot, 4);
        keys["Tp0D"] = QJsonObject{{"type", "flt "}, {"bytes", QString::fromLatin1(bytes.toHex())}};
        s["keys"] = keys;
    });
    sampler.sample();
    sampler.waitForWork();
    EXPECT_EQ(mac.runsOf("ioreg").size(), 1);
    EXPECT_TRUE(mac.runsOf("ps").isEmpty());
    EXPECT_EQ(sampler.snapshot().sensors.cpuTemp, 91.5);
    ASSERT_EQ(sampler.tempHistory().size(), 2);
    EXPECT_EQ(sampler.tempHistory()[1], 91.5);
}
