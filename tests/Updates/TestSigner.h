#pragma once

#include <QByteArray>

#include <memory>

struct evp_pkey_st;

// A P-256 key pair made for one test, signing payloads as the maker does.
class TestSigner
{
public:
    TestSigner();
    ~TestSigner();

    QByteArray publicKeyBase64() const; // standard base64 of the DER SubjectPublicKeyInfo
    QByteArray signDer(const QByteArray &payload) const;
    QByteArray signRaw(const QByteArray &payload) const; // r||s, 32 bytes each

    // Makes this key the one the updater accepts, for the rest of the process.
    void trust() const;
    // Makes this key the one sign-in answers are checked with.
    void trustForAccount() const;

    // A signed answer of the maker's servers: the payload and the signature in
    // base64 under "payload" and "signature".
    static QByteArray envelope(const QByteArray &payload, const QByteArray &signature);

private:
    struct Free {
        void operator()(evp_pkey_st *k) const;
    };
    std::unique_ptr<evp_pkey_st, Free> m_key;
};
