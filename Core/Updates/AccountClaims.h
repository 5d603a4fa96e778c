#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Account {

// The account server's signed statement about the user.
struct Claims
{
    QString kind; // "account"
    QString sub;  // the account's identifier
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<bool> owner;
    qint64 exp = 0; // expiry, milliseconds since 1970 (UTC)

    // Decodes a JSON object: kind, sub and exp required, the others optional (null
    // counts as absent), each of its type. Nothing when it does not decode.
    static std::optional<Claims> fromJson(const QByteArray &json);

    friend bool operator==(const Claims &, const Claims &) = default;
};

} // namespace Account
