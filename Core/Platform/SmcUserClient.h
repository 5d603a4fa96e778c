#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>

// The AppleSMC user client: a connection to the "AppleSMC" service and its
// structure method, which takes and returns an 80-byte parameter block
// (command 9 reads a key's information, command 5 its bytes).
// Not thread-safe: the caller serialises calls.
class SmcUserClient
{
public:
    static constexpr int kSuccess = 0;
    static constexpr int kBadArgument = int(0xe00002c2);
    static constexpr int kNotOpen = int(0xe00002cd);

    virtual ~SmcUserClient() = default;

    // A connection handle; 0 when there is no AppleSMC service.
    quint32 open();
    int callStructMethod(quint32 connection, quint32 selector, const void *input, size_t inputSize,
                         void *output, size_t *outputSize);

    // This machine's SMC: the simulated Mac's key table, or outside a simulation
    // the keys derived from the hardware monitors in /sys/class/hwmon.
    static std::unique_ptr<SmcUserClient> forSystem();
    // A key table file as the simulated Mac keeps it (var/macsim/smc.json).
    static std::unique_ptr<SmcUserClient> simulated(const QString &tableFile);
    static std::unique_ptr<SmcUserClient> hwmon(const QString &dir = QStringLiteral("/sys/class/hwmon"));

    // Four characters packed big-endian, as key and type codes are.
    static quint32 pack(const QByteArray &four);

protected:
    struct Key
    {
        quint32 type = 0; // four characters packed like a key
        QByteArray bytes;
    };
    virtual bool hasService() = 0;
    virtual std::optional<Key> key(quint32 code) = 0;

private:
    bool m_open = false;
};
