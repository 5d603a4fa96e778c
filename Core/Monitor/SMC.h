#pragma once

#include "Platform/SmcUserClient.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

// The one connection to the SMC: raw key reads with a cache of key information,
// and decoding of the SMC's data types. Each key read runs under one lock, so
// the cache and the connection are never used by two threads at once.
// Nothing is ever written to the SMC.
class SMC
{
public:
    struct Raw
    {
        QString type;     // four characters ("sp78", "flt ")
        QByteArray bytes; // the key's data
    };

    // This machine's SMC, opened on first use and kept for the life of the process.
    static SMC &shared();
    // An SMC over a given user client (tests, other tables); opens it at once.
    explicit SMC(std::unique_ptr<SmcUserClient> client);
    SMC(const SMC &) = delete;
    SMC &operator=(const SMC &) = delete;

    bool isOpen() const { return m_connection != 0; }

    std::optional<Raw> read(const QString &key);
    // The key's value decoded by its type.
    std::optional<double> value(const QString &key);

    // A number from bytes of an SMC data type; absent for an unknown type or too few bytes.
    static std::optional<double> decode(const QString &type, const QByteArray &bytes);

private:
    struct KeyInfo
    {
        quint32 size = 0;
        quint32 type = 0;
        quint8 attributes = 0;
        quint8 pad[3] = {};
    };

    // The user client's parameter block, in the machine's byte order.
    struct KeyData
    {
        quint32 key = 0;
        quint8 version[6] = {};     // major, minor, build, reserved, release (2)
        quint8 padding0[2] = {};
        quint8 powerLimits[16] = {}; // version, length, CPU, GPU and memory limits
        quint32 dataSize = 0;       // key info: size
        quint32 dataType = 0;       // key info: type
        quint8 dataAttributes = 0;  // key info: attributes
        quint8 infoPad[3] = {};
        quint8 result = 0;
        quint8 status = 0;
        quint8 command = 0;
        quint8 padding1 = 0;
        quint32 data32 = 0;
        quint8 bytes[32] = {};
    };

    std::optional<KeyData> call(const KeyData &input);
    static quint32 code(const QString &key);
    static QString text(quint32 code);

    std::unique_ptr<SmcUserClient> m_client;
    quint32 m_connection = 0;
    QHash<quint32, KeyInfo> m_infoCache;
    QMutex m_lock;
};
