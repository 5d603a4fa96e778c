/*
 * Follows a sensor value from the raw bytes of an SMC key, through decoding by its type code, to a
 * finished reading with its limits applied. The tests write a key table into a simulated Mac, open
 * an SMC over a user client and hand it to Sensors::read, so the table has to be in place before
 * the read. Where the number of requests matters, a recording client is put under the SMC. The
 * last test swaps in a client over a folder of hardware monitor files, and the layers above work
 * unchanged.
 */
#include "Monitor/SMC.h"
#include "Monitor/Sensors.h"
#include "Platform/SimulatedSmc.h"
#include "support/SimMac.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// Copies the float in this machine's byte order, unlike the integer and fixed-point vectors below,
// which have their high byte first.
QByteArray fltBytes(float v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

struct Key
{
    QString name;
    QString type;
    QByteArray bytes;
};

// Supplies the complete table: cases that expect an empty reading rely on no key of the simulated
// machine being left. Bytes are stored as hex text because JSON cannot hold raw ones.
void setKeys(SimMac &mac, const QList<Key> &keys)
{
    QJsonObject table;
    for (const Key &k : keys)
        table.insert(k.name, QJsonObject{{"type", k.type}, {"bytes", QString::fromLatin1(k.bytes.toHex())}});
    mac.setState("smc", QJsonObject{{"keys", table}});
}

// The type code is always four characters, so the space in "flt " is part of it.
Key flt(const QString &name, float v)
{
    return {name, "flt ", fltBytes(v)};
}

// Records the key codes the SMC asks its user client for.
class RecordingSmc : public SimulatedSmc
{
public:
    using SimulatedSmc::SimulatedSmc;
    QList<quint32> asked;

protected:
    std::optional<Key> key(quint32 code) override
    {
        // Recorded before the lookup, so keys that turn out to be missing are in the list as well.
        asked << code;
        return SimulatedSmc::key(code);
    }
};

QString tablePath(const SimMac &mac)
{
    return mac.root() + "/var/macsim/smc.json";
}

} // namespace

TEST(SmcDecode, KnownVectors)
{
    // No value means that decoding must refuse: an unknown type or too few bytes.
    struct Case { const char *type; QByteArray bytes; std::optional<double> value; };
    // The last digit of a fixed-point type gives its fraction bits, and the "s" types are signed:
    // sp78 2d80 is 11648 / 256 = 45.5 and ff00 is -256 / 256 = -1, sp87 1700 is 5888 / 128 = 46,
    // sp96 17e0 is 6112 / 64 = 95.5, and fpe2 1f40 is 8000 / 4 = 2000.
    const QList<Case> cases = {
        {"sp78", QByteArray::fromHex("2d80"), 45.5},
        {"sp78", QByteArray::fromHex("ff00"), -1.0},
        {"sp87", QByteArray::fromHex("1700"), 46.0},
        {"sp96", QByteArray::fromHex("17e0"), 95.5},
        {"fpe2", QByteArray::fromHex("1f40"), 2000.0},
        {"fp88", QByteArray::fromHex("0180"), 1.5},
        {"flt ", fltBytes(2000.0f), 2000.0},
        {"flt ", fltBytes(52.25f), 52.25},
        {"ui8 ", QByteArray::fromHex("02"), 2.0},
        {"ui16", QByteArray::fromHex("0102"), 258.0},
        {"ui32", QByteArray::fromHex("00010002"), 65538.0},
        {"ui32", QByteArray::fromHex("0102"), std::nullopt}, // too few bytes for the type
        {"sp78", QByteArray::fromHex("2d"), std::nullopt},
        {"flt ", QByteArray::fromHex("000000"), std::nullopt},
        {"ch8*", QByteArray("abcd"), std::nullopt},
        {"flt", fltBytes(1.0f), std::nullopt},               // the type has its trailing space
    };
    for (const Case &c : cases)
        EXPECT_EQ(SMC::decode(c.type, c.bytes), c.value) << c.type << " " << c.bytes.toHex().constData();
}

TEST(SmcRead, RawReadsCacheKeyInfoAndAskMissingKeysAgain)
{
    SimMac mac;
    setKeys(mac, {{"TC0P", "sp78", QByteArray::fromHex("2d80")},
                  {"BIG!", "ch8*", QByteArray(33, 'x')}, // larger than the SMC's 32 data bytes
                  {"NONE", "ui8 ", QByteArray()}});
    auto client = std::make_unique<RecordingSmc>(tablePath(mac));
    // Taken before ownership moves into the SMC; the pointer is good for as long as smc lives.
    RecordingSmc *recorder = client.get();
    SMC smc(std::move(client));
    ASSERT_TRUE(smc.isOpen());

    const std::optional<SMC::Raw> raw = smc.read("TC0P");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, "sp78");
    EXPECT_EQ(raw->bytes, QByteArray::fromHex("2d80"));
    EXPECT_EQ(smc.value("TC0P"), 45.5);
    EXPECT_FALSE(smc.read("BIG!"));
    // A key that exists but has no bytes reads as absent, as does one that is too large.
    EXPECT_FALSE(smc.read("NONE"));
    EXPECT_FALSE(smc.value("TX9Z"));

    // Info once and bytes twice for the known key; the missing key asked each time.
    recorder->asked.clear();
    smc.value("TC0P");
    smc.value("TX9Z");
    smc.value("TX9Z");
    // One request for TC0P, whose info is already cached, and one for each of the two TX9Z calls.
    // Failures are not cached, so a key that appears later can still be found.
    EXPECT_EQ(recorder->asked.size(), 3);
}

TEST(SmcRead, NoTableMeansNoSmc)
{
    SimMac mac;
    // Removed before the SMC is opened, since it is the opening that must fail. Reading through
    // the closed SMC then gives an empty result and no error.
    QFile::remove(tablePath(mac));
    SMC smc(SmcUserClient::forSystem());
    EXPECT_FALSE(smc.isOpen());
    EXPECT_FALSE(smc.read("TC0P"));
    EXPECT_TRUE(Sensors::read(smc).isEmpty());
}

TEST(SmcRead, ValuesChangedWhileRunningShowInTheNextRead)
{
    SimMac mac;
    // The same SMC is kept through all the updates, so cached key info must not hold back new
    // values.
    SMC smc(SmcUserClient::forSystem());
    const std::optional<double> before = Sensors::read(smc).cpuTemp;
    ASSERT_TRUE(before);
    // Both values are exact as floats, and both are above the laptop's other CPU temperatures, so
    // the hottest key is the one changed here.
    for (float t : {71.5f, 88.25f}) {
        mac.updateState("smc", [&](QJsonObject &s) {
            QJsonObject keys = s["keys"].toObject();
            keys.insert("Tp0D", QJsonObject{{"type", "flt "}, {"bytes", QString::fromLatin1(fltBytes(t).toHex())}});
            s["keys"] = keys;
        });
        EXPECT_DOUBLE_EQ(*Sensors::read(smc).cpuTemp, t);
    }
}

TEST(Sensors, LimitsAndKeyLists)
{
    using Fan = SensorReading::Fan;
    struct Case
    {
        const char *what;
        QList<Key> keys;
        SensorReading expected;
    };
    // Expected readings list CPU, GPU, fans and watts. Fans are read up to FNum but at most four.
    // A fan at 0 is left out, and a maximum of 0 counts as unknown; 5dc0 as fpe2 is 24000 / 4 =
    // 6000.
    const QList<Case> cases = {
        {"hottest answering CPU key", {flt("Tp01", 61.2f), flt("Tp05", 66.0f)}, {66.0, {}, {}, {}}},
        {"130 °C dropped", {{"TC0P", "sp78", QByteArray::fromHex("8200")}}, {}},
        {"below 5 °C dropped", {{"TC0P", "sp78", QByteArray::fromHex("ff00")}, flt("Tg05", 48.0f)}, {{}, 48.0, {}, {}}},
        {"six fans read as four",
         {{"FNum", "ui8 ", QByteArray::fromHex("06")}, flt("F0Ac", 1000), flt("F1Ac", 1100), flt("F2Ac", 1200),
          flt("F3Ac", 1300), flt("F4Ac", 1400), flt("F5Ac", 1500)},
         {{}, {}, {Fan{1000, {}}, Fan{1100, {}}, Fan{1200, {}}, Fan{1300, {}}}, {}}},
        {"stopped fan left out, missing or zero maximum absent",
         {{"FNum", "ui8 ", QByteArray::fromHex("03")}, flt("F0Ac", 0), flt("F0Mx", 5000), flt("F1Ac", 2000),
          flt("F1Mx", 0), {"F2Ac", "fpe2", QByteArray::fromHex("1f40")}, {"F2Mx", "fpe2", QByteArray::fromHex("5dc0")}},
         {{}, {}, {Fan{2000, {}}, Fan{2000, 6000.0}}, {}}},
        {"power over 1500 W dropped", {flt("PSTR", 2000), flt("PDTR", 12.5f)}, {}},
        {"second power key when the first is missing", {flt("PDTR", 12.5f)}, {{}, {}, {}, 12.5}},
    };
    for (const Case &c : cases) {
        // A new Mac for each case keeps keys from one table out of the next.
        SimMac mac;
        setKeys(mac, c.keys);
        SMC smc(SmcUserClient::forSystem());
        EXPECT_EQ(Sensors::read(smc), c.expected) << c.what;
    }
}

// A value beyond the limit still counts as an answer. The second power key is a fallback for a
// missing first key, not for an implausible one.
TEST(Sensors, OutOfRangePowerDoesNotAskTheSecondKey)
{
    SimMac mac;
    setKeys(mac, {flt("PSTR", 2000), flt("PDTR", 12.5f)});
    auto client = std::make_unique<RecordingSmc>(tablePath(mac));
    RecordingSmc *recorder = client.get();
    SMC smc(std::move(client));
    Sensors::read(smc);
    // The recorder holds packed codes, so the key's name is packed before the search.
    EXPECT_FALSE(recorder->asked.contains(SmcUserClient::pack("PDTR")));
    EXPECT_TRUE(recorder->asked.contains(SmcUserClient::pack("PSTR")));
}

TEST(Sensors, HottestOfCpuAndGpu)
{
    EXPECT_EQ((SensorReading{{}, 48.0, {}, {}}.hottest()), 48.0);
    EXPECT_EQ((SensorReading{70.0, 48.0, {}, {}}.hottest()), 70.0);
    EXPECT_FALSE(SensorReading{}.hottest());
}

TEST(Sensors, TwoThreadsGetCompleteReadings)
{
    SimMac mac;
    SMC smc(SmcUserClient::forSystem());
    const SensorReading expected = Sensors::read(smc);
    ASSERT_FALSE(expected.isEmpty());
    int mismatches = 0;
    // Both threads read through one SMC, so requests that got mixed would show as a reading unlike
    // the first. The count is looked at after both joins.
    auto reader = [&] {
        for (int i = 0; i < 100; ++i)
            if (!(Sensors::read(smc) == expected))
                ++mismatches;
    };
    std::thread a(reader), b(reader);
    a.join();
    b.join();
    EXPECT_EQ(mismatches, 0);
}

TEST(Sensors, SimulatedMacsHaveTheirOwnTables)
{
    struct Case { const char *machine; double cpu; double gpu; int fans; double watts; };
    // The tolerance covers values such as 57.9 that the key formats cannot hold exactly. A missing
    // reading turns into 0 and so fails the check.
    for (const Case &c : {Case{"laptop", 57.9, 49.2, 2, 14.8}, Case{"intel-desktop", 62.0, 54.0, 1, 95.5},
                          Case{"silicon-desktop", 46.3, 42.5, 2, 38.6}, Case{"intel-laptop", 72.0, 61.0, 2, 47.5}}) {
        SimMac mac(c.machine);
        SMC smc(SmcUserClient::forSystem());
        const SensorReading r = Sensors::read(smc);
        EXPECT_NEAR(r.cpuTemp.value_or(0), c.cpu, 0.01) << c.machine;
        EXPECT_NEAR(r.gpuTemp.value_or(0), c.gpu, 0.01) << c.machine;
        EXPECT_EQ(r.fans.size(), c.fans) << c.machine;
        EXPECT_NEAR(r.systemWatts.value_or(0), c.watts, 0.01) << c.machine;
    }
}

TEST(Sensors, HardwareMonitorsOutsideASimulation)
{
    QTemporaryDir dir;
    // Writes one hwmon folder. The static counter numbers them from hwmon0 up, and the chip's name
    // goes in as one more file beside its values.
    const auto chip = [&](const QString &name, const QList<std::pair<QString, QString>> &files) {
        static int n = 0;
        const QString path = dir.path() + QStringLiteral("/hwmon%1").arg(n++);
        QDir().mkpath(path);
        for (auto [file, value] : files + QList<std::pair<QString, QString>>{{"name", name}}) {
            QFile f(path + '/' + file);
            f.open(QIODevice::WriteOnly);
            f.write(value.toUtf8() + '\n');
        }
    };
    // Temperatures are in thousandths of a degree. The hotter of the two CPU inputs, 52000,
    // becomes 52.0.
    chip("k10temp", {{"temp1_input", "45500"}, {"temp2_input", "52000"}});
    // The graphics chip's own 35 W must not be reported as system power, which comes from the
    // power meter: 87500000 microwatts are 87.5 W.
    chip("amdgpu", {{"temp1_input", "61000"}, {"power1_average", "35000000"}});
    chip("nct6775", {{"fan1_input", "1200"}, {"fan2_input", "0"}, {"fan3_input", "900"}, {"fan3_max", "2400"}});
    chip("power_meter", {{"power1_average", "87500000"}});
    chip("acpitz", {{"temp1_input", "27800"}});

    SMC smc(SmcUserClient::hwmon(dir.path()));
    ASSERT_TRUE(smc.isOpen());
    const SensorReading r = Sensors::read(smc);
    EXPECT_EQ(r.cpuTemp, 52.0);
    EXPECT_EQ(r.gpuTemp, 61.0);
    // The stopped second fan is left out, and the first has no maximum file, so its maximum is
    // absent.
    EXPECT_EQ(r.fans, (QList<SensorReading::Fan>{{1200, {}}, {900, 2400.0}}));
    EXPECT_EQ(r.systemWatts, 87.5);
    // The monitor values are offered as ordinary typed keys, so they pass through the same
    // decoding as real ones.
    EXPECT_EQ(smc.read("TC0D")->type, "sp78");

    QTemporaryDir empty;
    // A folder without monitors counts as having no SMC, not as an SMC with no keys.
    EXPECT_FALSE(SMC(SmcUserClient::hwmon(empty.path())).isOpen());
}
