#pragma once

#include <QByteArray>

namespace AccountKey {

// The public half of the account server's P-256 signing key: standard base64 of
// its DER SubjectPublicKeyInfo. A different key from the update key.
inline constexpr char kMaker[] =
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEuWSc+H7kEah5peMxKK3IkVcK/LyWZJ0MNluaZCbQ3T1Rzn+LYBuX7F8jJ2ukwU4WexRtCDMJwsCYdYkiFC52RQ==";

// The one key sign-in answers are checked with: always kMaker in the program.
// Defined alone in AccountKey.cpp, so that a test program can link its own
// definition (a key it generates) instead.
QByteArray base64();

} // namespace AccountKey
