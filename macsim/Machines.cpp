#include "Machines.h"

#include <QJsonArray>

namespace {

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
    };
}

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
    };
}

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
    };
}

} // namespace

namespace Machines {

QStringList names()
{
    return {QStringLiteral("laptop"), QStringLiteral("intel-desktop"), QStringLiteral("silicon-desktop")};
}

QString defaultName()
{
    return QStringLiteral("laptop");
}

QJsonObject facts(const QString &name)
{
    if (name == QLatin1String("laptop"))
        return laptop();
    if (name == QLatin1String("intel-desktop"))
        return intelDesktop();
    if (name == QLatin1String("silicon-desktop"))
        return siliconDesktop();
    return {};
}

} // namespace Machines
