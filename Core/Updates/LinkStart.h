#pragma once

#include <QByteArray>
#include <QString>

namespace Account {

// The account server's answer to a new sign-in: the codes and the page to open.
struct LinkStart
{
    QString deviceCode;  // polled with; never shown
    QString userCode;    // shown, to match the browser page
    QString url;         // the sign-in page
    qint64 expiresIn = 0; // seconds the codes stay valid

    // Decodes a JSON object with all four keys, each of its type. Throws
    // std::runtime_error with the decoding error's text.
    static LinkStart fromJson(const QByteArray &json);
};

} // namespace Account
