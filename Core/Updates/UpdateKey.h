#pragma once

#include <QByteArray>

namespace UpdateKey {

// The public half of the maker's P-256 update signing key: standard base64 of its
// DER SubjectPublicKeyInfo. The private half never leaves the maker.
inline constexpr char kMaker[] =
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE8hDuC4luFTsgioC1y+6FhkcfQjLUTg/dPZVC1LhHtlOrIGAOaONHAR70zf0tF7iqL1GCOTJhpPJ+xc5grcaP1A==";

// The one key the updater accepts, as base64 text: always kMaker in the program.
// It is defined alone in UpdateKey.cpp, so that a test program can link its own
// definition (a key it generates) instead; nothing can change it at run time.
QByteArray base64();

} // namespace UpdateKey
