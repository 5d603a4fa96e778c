/*
 * Turns the bytes of an account statement into a Claims value, all or nothing: one member of the
 * wrong type discards the whole statement. The three required values are checked before the struct
 * is filled, then the optional ones are added. Contents are not judged here, so neither the text
 * in kind nor the expiry is compared with anything.
 */
#include "Updates/AccountClaims.h"

#include "Updates/JsonInteger.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Account {

namespace {

// An optional value: absent or null gives nothing; false when of another type.
bool optionalText(const QJsonObject &o, const char *key, std::optional<QString> &out)
{
    // The return value tells whether the member is acceptable, not whether it is there: a missing
    // name gives true and leaves `out` unset, while a number gives false.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}

} // namespace

std::optional<Claims> Claims::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue kind = o.value(QLatin1String("kind"));
    const QJsonValue sub = o.value(QLatin1String("sub"));
    const auto exp = JsonInteger::read(o.value(QLatin1String("exp")));
    if (!kind.isString() || !sub.isString() || !exp)
        return std::nullopt;
    Claims c;
    c.kind = kind.toString();
    c.sub = sub.toString();
    c.exp = *exp;
    if (!optionalText(o, "name", c.name) || !optionalText(o, "email", c.email))
        return std::nullopt;
    const QJsonValue owner = o.value(QLatin1String("owner"));
    if (owner.isBool())
        c.owner = owner.toBool();
    else if (!owner.isUndefined() && !owner.isNull())
        return std::nullopt;
    return c;
}

} // namespace Account
