/*
 * Decodes the account server's reply to a new sign-in, or throws at the first thing that does not
 * fit. The three texts are read before the number, so with several keys missing the message names
 * the first in that order.
 */
#include "Updates/LinkStart.h"

#include "Updates/JsonInteger.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace Account {

LinkStart LinkStart::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(
            QStringLiteral("The account server's answer is not valid JSON: %1.").arg(error.errorString()).toStdString());
    if (!doc.isObject())
        throw std::runtime_error("The account server's answer is not a JSON object.");
    const QJsonObject o = doc.object();
    LinkStart link;
    // Pairs each key with the address of its field in `link`, so one loop checks and fills all
    // three.
    const struct {
        const char *key;
        QString *field;
    } texts[] = {{"deviceCode", &link.deviceCode}, {"userCode", &link.userCode}, {"url", &link.url}};
    for (const auto &t : texts) {
        const QJsonValue v = o.value(QLatin1String(t.key));
        if (!v.isString())
            throw std::runtime_error(
                QStringLiteral("The account server's answer lacks the text \"%1\".").arg(QLatin1String(t.key)).toStdString());
        *t.field = v.toString();
    }
    const auto expires = JsonInteger::read(o.value(QLatin1String("expiresIn")));
    // A fraction such as 600.5 ends here too, not only a missing key.
    if (!expires)
        throw std::runtime_error("The account server's answer lacks the whole number \"expiresIn\".");
    link.expiresIn = *expires;
    return link;
}

} // namespace Account
