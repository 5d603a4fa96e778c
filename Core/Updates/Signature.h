#pragma once

#include <QByteArray>

#include <optional>

// Checks of signed answers from the maker's servers.
namespace Signature {

// Standard base64 (RFC 4648 alphabet, "=" padding), decoded strictly: any other
// character (line breaks included) or missing or misplaced padding gives nothing.
std::optional<QByteArray> decodeBase64(const QByteArray &text);

// True when `signature` is a valid ECDSA P-256 signature with SHA-256 over
// `payload` under the public key `spkiDer` (a DER SubjectPublicKeyInfo). The
// signature is either the 64-byte raw form (r then s) or a DER sequence.
bool verifyP256(const QByteArray &spkiDer, const QByteArray &payload, const QByteArray &signature);

} // namespace Signature
