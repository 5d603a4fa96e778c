/*
 * Signs test payloads with a fresh P-256 key and decides which public key the program under test
 * accepts. trust() and trustForAccount() copy the key's text into two process-wide strings, which
 * the base64() functions defined here read back. Both are empty until set, the latest call wins,
 * and the text outlives its signer.
 */
#include "TestSigner.h"

#include "Updates/AccountKey.h"
#include "Updates/UpdateKey.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace {

QByteArray &trustedKey()
{
    static QByteArray key;
    return key;
}

QByteArray &trustedAccountKey()
{
    static QByteArray key;
    return key;
}

} // namespace

// The test programs' own definition of the updater's key: whichever test key
// trust() named. The program's constant in UpdateKey.cpp is not linked in.
QByteArray UpdateKey::base64()
{
    return trustedKey();
}

// And of the account key, likewise.
QByteArray AccountKey::base64()
{
    return trustedAccountKey();
}

void TestSigner::Free::operator()(evp_pkey_st *k) const
{
    EVP_PKEY_free(k);
}

TestSigner::TestSigner()
    : m_key(EVP_EC_gen("P-256"))
{
}

TestSigner::~TestSigner() = default;

// Given a null pointer, i2d_PUBKEY allocates the buffer itself, so it is copied and then released
// with OPENSSL_free.
QByteArray TestSigner::publicKeyBase64() const
{
    unsigned char *der = nullptr;
    const int len = i2d_PUBKEY(m_key.get(), &der);
    QByteArray out(reinterpret_cast<const char *>(der), len);
    OPENSSL_free(der);
    return out.toBase64();
}

// The first EVP_DigestSign call gives the largest possible size, the second the real one. DER
// lengths vary, so the spare bytes are cut off.
QByteArray TestSigner::signDer(const QByteArray &payload) const
{
    EVP_MD_CTX *md = EVP_MD_CTX_new();
    EVP_DigestSignInit(md, nullptr, EVP_sha256(), nullptr, m_key.get());
    size_t len = 0;
    const auto *data = reinterpret_cast<const unsigned char *>(payload.constData());
    EVP_DigestSign(md, nullptr, &len, data, size_t(payload.size()));
    QByteArray sig(qsizetype(len), 0);
    EVP_DigestSign(md, reinterpret_cast<unsigned char *>(sig.data()), &len, data, size_t(payload.size()));
    EVP_MD_CTX_free(md);
    sig.resize(qsizetype(len));
    return sig;
}

// DER drops leading zeros, so a 31-byte r is padded back to 32 and s starts at byte 32. Both
// numbers belong to sig and must be read before it is freed.
QByteArray TestSigner::signRaw(const QByteArray &payload) const
{
    const QByteArray der = signDer(payload);
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    ECDSA_SIG *sig = d2i_ECDSA_SIG(nullptr, &p, long(der.size()));
    QByteArray raw(64, 0);
    BN_bn2binpad(ECDSA_SIG_get0_r(sig), reinterpret_cast<unsigned char *>(raw.data()), 32);
    BN_bn2binpad(ECDSA_SIG_get0_s(sig), reinterpret_cast<unsigned char *>(raw.data()) + 32, 32);
    ECDSA_SIG_free(sig);
    return raw;
}

void TestSigner::trust() const
{
    trustedKey() = publicKeyBase64();
}

void TestSigner::trustForAccount() const
{
    trustedAccountKey() = publicKeyBase64();
}

QByteArray TestSigner::envelope(const QByteArray &payload, const QByteArray &signature)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("payload"), QString::fromLatin1(payload.toBase64())},
                                     {QStringLiteral("signature"), QString::fromLatin1(signature.toBase64())}})
        .toJson(QJsonDocument::Compact);
}
