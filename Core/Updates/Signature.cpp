/*
 * Checks ECDSA signatures with OpenSSL and decodes the strict base64 that keys and signatures
 * arrive in. verifyP256 loads the key with p256Key, turns a raw signature into DER with rawToDer,
 * and leaves the actual check to verifyDer. Failures inside OpenSSL come out as an ordinary "not
 * valid" result, never as an exception of their own.
 */
#include "Updates/Signature.h"

#include <QRegularExpression>

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct SigFree {
    void operator()(ECDSA_SIG *s) const { ECDSA_SIG_free(s); }
};
struct MdFree {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

Pkey p256Key(const QByteArray &spkiDer)
{
    const auto *p = reinterpret_cast<const unsigned char *>(spkiDer.constData());
    Pkey key(d2i_PUBKEY(nullptr, &p, long(spkiDer.size())));
    // d2i_PUBKEY moves p past what it has read, so p must stand at the very end; bytes left over
    // after the key make it unacceptable.
    if (!key || p != reinterpret_cast<const unsigned char *>(spkiDer.constData()) + spkiDer.size())
        return {};
    // Only a P-256 key is an update key.
    char group[64] = {};
    size_t len = 0;
    if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_EC
        || EVP_PKEY_get_utf8_string_param(key.get(), "group", group, sizeof group, &len) != 1
        || qstrcmp(group, "prime256v1") != 0)
        return {};
    return key;
}

// The raw r||s form as DER; nothing when r or s is not in [1, n-1].
std::optional<QByteArray> rawToDer(const QByteArray &raw)
{
    if (raw.size() != 64)
        return std::nullopt;
    std::unique_ptr<ECDSA_SIG, SigFree> sig(ECDSA_SIG_new());
    const auto *bytes = reinterpret_cast<const unsigned char *>(raw.constData());
    BIGNUM *r = BN_bin2bn(bytes, 32, nullptr);
    BIGNUM *s = BN_bin2bn(bytes + 32, 32, nullptr);
    // After a successful set0 the signature object owns r and s. On each failing path here they
    // are still ours, so they are freed by hand; BN_free accepts null.
    if (!sig || !r || !s || BN_is_zero(r) || BN_is_zero(s) || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
        BN_free(r);
        BN_free(s);
        return std::nullopt;
    }
    unsigned char *der = nullptr;
    // With `der` null, OpenSSL allocates the buffer itself, which is why it is released with
    // OPENSSL_free once copied.
    const int len = i2d_ECDSA_SIG(sig.get(), &der);
    if (len <= 0)
        return std::nullopt;
    QByteArray out(reinterpret_cast<const char *>(der), len);
    OPENSSL_free(der);
    return out;
}

bool verifyDer(EVP_PKEY *key, const QByteArray &payload, const QByteArray &der)
{
    std::unique_ptr<EVP_MD_CTX, MdFree> md(EVP_MD_CTX_new());
    if (!md || EVP_DigestVerifyInit(md.get(), nullptr, EVP_sha256(), nullptr, key) != 1)
        return false;
    // The result is 1 for a match, 0 for a mismatch and negative for an error, so only a
    // comparison with 1 is correct.
    return EVP_DigestVerify(md.get(), reinterpret_cast<const unsigned char *>(der.constData()), size_t(der.size()),
                            reinterpret_cast<const unsigned char *>(payload.constData()),
                            size_t(payload.size()))
           == 1;
}

} // namespace

namespace Signature {

std::optional<QByteArray> decodeBase64(const QByteArray &text)
{
    static const QRegularExpression strict(QRegularExpression::anchoredPattern(
        QStringLiteral("(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?")));
    // The pattern settles length and padding before decoding: "QUI=" passes and gives "AB", while
    // "QUI" without its padding is refused.
    if (!strict.match(QString::fromLatin1(text)).hasMatch())
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

bool verifyP256(const QByteArray &spkiDer, const QByteArray &payload, const QByteArray &signature)
{
    const Pkey key = p256Key(spkiDer);
    if (!key)
        return false;
    // A 64-byte signature is read as r||s first; a DER signature may also be 64 bytes long.
    if (const auto der = rawToDer(signature); der && verifyDer(key.get(), payload, *der))
        return true;
    return verifyDer(key.get(), payload, signature);
}

} // namespace Signature
