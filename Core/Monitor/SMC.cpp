/*
 * Reads SMC keys through a user client and turns their bytes into numbers. A first read of a key
 * takes two calls to the same struct method: one for the key's size and type, which are then
 * cached, and one for its bytes. value() passes the result to decode(), which picks the conversion
 * by type name. The connection is opened in the constructor, and zero means there is none.
 */
#include "Monitor/SMC.h"

#include <QMutexLocker>

#include <cstddef>
#include <cstring>

namespace {

constexpr quint32 kStructMethod = 2;
constexpr quint8 kReadBytes = 5;
constexpr quint8 kReadInfo = 9;
// The size of KeyData::bytes; the two must stay equal, because read() copies up to this many bytes
// out of it.
constexpr quint32 kMaxBytes = 32;

// High byte first, two bytes required. The quint8 casts keep a byte above 0x7F from being
// sign-extended: FF 80 gives -128.
qint16 signed16(const QByteArray &b)
{
    return qint16(quint16(quint8(b[0]) << 8 | quint8(b[1])));
}

quint16 unsigned16(const QByteArray &b)
{
    return quint16(quint8(b[0]) << 8 | quint8(b[1]));
}

} // namespace

SMC &SMC::shared()
{
    static SMC smc(SmcUserClient::forSystem());
    return smc;
}

SMC::SMC(std::unique_ptr<SmcUserClient> client)
    : m_client(std::move(client))
{
    // The block crosses to the user client as raw memory, so a field that moves must stop the
    // build.
    static_assert(sizeof(KeyData) == 80);
    static_assert(offsetof(KeyData, dataSize) == 28 && offsetof(KeyData, dataType) == 32);
    static_assert(offsetof(KeyData, result) == 40 && offsetof(KeyData, command) == 42);
    static_assert(offsetof(KeyData, bytes) == 48);
    // Without a client the connection stays 0, and read() returns before call() would use the null
    // pointer.
    if (m_client)
        m_connection = m_client->open();
}

std::optional<SMC::KeyData> SMC::call(const KeyData &input)
{
    KeyData output;
    size_t outputSize = sizeof output;
    const int rc = m_client->callStructMethod(m_connection, kStructMethod, &input, sizeof input, &output, &outputSize);
    // A call can succeed while the SMC refuses the key, so the result byte is checked as well.
    if (rc != SmcUserClient::kSuccess || output.result != 0)
        return std::nullopt;
    return output;
}

// Packs the first four bytes, first one highest: "TC0P" gives 0x54433050.
quint32 SMC::code(const QString &key)
{
    const QByteArray utf8 = key.toUtf8();
    quint32 c = 0;
    for (qsizetype i = 0; i < 4 && i < utf8.size(); ++i)
        c = c * 256 + quint8(utf8[i]);
    return c;
}

QString SMC::text(quint32 code)
{
    QByteArray four(4, '\0');
    for (int i = 0; i < 4; ++i) {
        four[i] = char(code >> (24 - 8 * i) & 0xff);
        // The placeholder matches no type in decode(), so such a key yields no value.
        if (quint8(four[i]) > 0x7f)
            return QStringLiteral("????");
    }
    return QString::fromLatin1(four);
}

std::optional<SMC::Raw> SMC::read(const QString &key)
{
    if (m_connection == 0)
        return std::nullopt;
    // Held over both calls and the cache access, since `info` points into the cache.
    QMutexLocker lock(&m_lock);
    const quint32 keyCode = code(key);
    auto info = m_infoCache.constFind(keyCode);
    if (info == m_infoCache.constEnd()) {
        KeyData ask;
        ask.key = keyCode;
        ask.command = kReadInfo;
        const std::optional<KeyData> answer = call(ask);
        if (!answer)
            return std::nullopt; // not cached: a missing key is asked for again next time
        KeyInfo found;
        found.size = answer->dataSize;
        found.type = answer->dataType;
        found.attributes = answer->dataAttributes;
        std::memcpy(found.pad, answer->infoPad, sizeof found.pad);
        info = m_infoCache.insert(keyCode, found);
    }
    // Tested after caching, so a key with an unusable size is turned down later without asking
    // again.
    if (info->size == 0 || info->size > kMaxBytes)
        return std::nullopt;
    KeyData ask;
    ask.key = keyCode;
    ask.dataSize = info->size;
    ask.command = kReadBytes;
    const std::optional<KeyData> answer = call(ask);
    if (!answer)
        return std::nullopt;
    // Copies the bytes, because `answer` ends with this function.
    return Raw{text(info->type), QByteArray(reinterpret_cast<const char *>(answer->bytes), qsizetype(info->size))};
}

std::optional<double> SMC::value(const QString &key)
{
    const std::optional<Raw> raw = read(key);
    if (!raw || raw->bytes.isEmpty())
        return std::nullopt;
    return decode(raw->type, raw->bytes);
}

// Integers and fixed-point types come high byte first and are divided by their scale: sp78 2D 80
// is 11648 / 256 = 45.5, fpe2 1F 40 is 8000 / 4 = 2000.
std::optional<double> SMC::decode(const QString &type, const QByteArray &b)
{
    const qsizetype n = b.size();
    if (type == QLatin1String("sp78") && n >= 2)
        return signed16(b) / 256.0;
    if (type == QLatin1String("sp87") && n >= 2)
        return signed16(b) / 128.0;
    if (type == QLatin1String("sp96") && n >= 2)
        return signed16(b) / 64.0;
    if (type == QLatin1String("fpe2") && n >= 2)
        return unsigned16(b) / 4.0;
    if (type == QLatin1String("fp88") && n >= 2)
        return unsigned16(b) / 256.0;
    // The trailing space belongs to the type name. The four bytes are taken in the machine's own
    // order, unlike the other types.
    if (type == QLatin1String("flt ") && n >= 4) {
        float f;
        std::memcpy(&f, b.constData(), 4);
        return double(f);
    }
    if (type == QLatin1String("ui8 ") && n >= 1)
        return double(quint8(b[0]));
    if (type == QLatin1String("ui16") && n >= 2)
        return double(unsigned16(b));
    // Widened before the shift, as a high byte above 0x7F would not fit a signed int.
    if (type == QLatin1String("ui32") && n >= 4)
        return double(quint32(quint8(b[0])) << 24 | quint32(quint8(b[1])) << 16 | quint32(quint8(b[2])) << 8
                      | quint32(quint8(b[3])));
    return std::nullopt;
}
