/*
 * Answers SMC key requests through a fixed-size parameter block, while a subclass supplies the
 * keys and says whether there is a service. A caller gets a backend from one of the factories,
 * opens it, and passes the handle to each structure call, which checks the request, looks up the
 * key and builds the reply. The handle is 1 or 0, and m_open is the only state kept here.
 */
#include "Platform/SmcUserClient.h"

#include "Platform/HwmonSmc.h"
#include "Platform/MacSimState.h"
#include "Platform/SimulatedSmc.h"
#include "Platform/SystemRoot.h"

#include <algorithm>
#include <cstring>

namespace {

// Where the fields sit in the parameter block.
constexpr size_t kBlockSize = 80;
constexpr size_t kKeyAt = 0;
constexpr size_t kSizeAt = 28;
constexpr size_t kTypeAt = 32;
constexpr size_t kResultAt = 40;
constexpr size_t kCommandAt = 42;
constexpr size_t kBytesAt = 48;
constexpr size_t kMaxBytes = 32;

constexpr quint8 kReadBytes = 5;
constexpr quint8 kReadInfo = 9;
constexpr quint8 kKeyNotFound = 0x84;
constexpr quint32 kStructMethod = 2;

// Copies instead of casting, since the caller's block need not be aligned for a 32-bit read. The
// value stays in the host's byte order.
quint32 get32(const quint8 *block, size_t at)
{
    quint32 v;
    std::memcpy(&v, block + at, sizeof v);
    return v;
}

void put32(quint8 *block, size_t at, quint32 v)
{
    std::memcpy(block + at, &v, sizeof v);
}

} // namespace

// Each character is shifted in from the right: "TC0P" gives 0x54433050. Shorter input is not
// padded, so "ab" gives 0x6162, and bytes after the fourth are ignored.
quint32 SmcUserClient::pack(const QByteArray &four)
{
    quint32 code = 0;
    for (qsizetype i = 0; i < 4 && i < four.size(); ++i)
        code = code << 8 | quint8(four[i]);
    return code;
}

quint32 SmcUserClient::open()
{
    m_open = hasService();
    return m_open ? 1 : 0;
}

int SmcUserClient::callStructMethod(quint32 connection, quint32 selector, const void *input, size_t inputSize,
                                    void *output, size_t *outputSize)
{
    if (!m_open || connection != 1)
        return kNotOpen;
    if (selector != kStructMethod || inputSize != kBlockSize || !outputSize || *outputSize < kBlockSize)
        return kBadArgument;
    const auto *in = static_cast<const quint8 *>(input);
    quint8 out[kBlockSize] = {};
    put32(out, kKeyAt, get32(in, kKeyAt));
    const std::optional<Key> found = key(get32(in, kKeyAt));
    const quint8 command = in[kCommandAt];
    // An unknown key is reported inside the block while the call still returns kSuccess, so a
    // caller has to check both.
    if (!found) {
        out[kResultAt] = kKeyNotFound;
    } else if (command == kReadInfo) {
        put32(out, kSizeAt, quint32(found->bytes.size()));
        put32(out, kTypeAt, found->type);
    } else if (command == kReadBytes) {
        // The caller says how many bytes it wants. Asking for 4 of a 2-byte key copies 2 and
        // leaves the others zero.
        const size_t wanted = get32(in, kSizeAt);
        if (wanted > kMaxBytes)
            return kBadArgument;
        std::memcpy(out + kBytesAt, found->bytes.constData(), std::min(wanted, size_t(found->bytes.size())));
    } else {
        return kBadArgument;
    }
    // The reply is copied out only on success, so an error leaves the output untouched, and input
    // and output may be the same block.
    std::memcpy(output, out, kBlockSize);
    *outputSize = kBlockSize;
    return kSuccess;
}

std::unique_ptr<SmcUserClient> SmcUserClient::forSystem()
{
    if (SystemRoot::simulated())
        return simulated(MacSimState::dir(SystemRoot::root()) + QStringLiteral("/smc.json"));
    return hwmon();
}

std::unique_ptr<SmcUserClient> SmcUserClient::simulated(const QString &tableFile)
{
    return std::make_unique<SimulatedSmc>(tableFile);
}

std::unique_ptr<SmcUserClient> SmcUserClient::hwmon(const QString &dir)
{
    return std::make_unique<HwmonSmc>(dir);
}
