/*
 * Reads single keys out of a JSON object with a type check, and writes optional values back. Each
 * reader first asks present() for the value, then tests its type, and reports a mismatch through
 * wrongType(), which does not return. Only text() treats an absent key as an error; the others
 * return nothing, so callers can tell a missing key from an empty or false one.
 */
#include "Tweaks/JsonFields.h"

#include "Tweaks/CatalogError.h"

#include <QJsonArray>

namespace {

[[noreturn]] void wrongType(const QString &where, const QString &key, const char *expected)
{
    // The three texts are filled in by one arg() call, so a percent sequence inside `where` or
    // `key` is not expanded again.
    throw CatalogError(QStringLiteral("%1: \"%2\" must be %3").arg(where, key, QLatin1String(expected)));
}

// The key's value, or nothing when it is absent or null.
std::optional<QJsonValue> present(const QJsonObject &o, const QString &key)
{
    const auto it = o.constFind(key);
    if (it == o.constEnd() || it->isNull())
        return std::nullopt;
    return *it;
}

} // namespace

namespace JsonFields {

QString text(const QJsonObject &o, const QString &key, const QString &where)
{
    const auto v = present(o, key);
    if (!v)
        throw CatalogError(QStringLiteral("%1: the key \"%2\" is missing").arg(where, key));
    if (!v->isString())
        wrongType(where, key, "a text");
    return v->toString();
}

std::optional<QString> optionalText(const QJsonObject &o, const QString &key, const QString &where)
{
    const auto v = present(o, key);
    if (!v)
        return std::nullopt;
    if (!v->isString())
        wrongType(where, key, "a text");
    return v->toString();
}

std::optional<bool> optionalBool(const QJsonObject &o, const QString &key, const QString &where)
{
    const auto v = present(o, key);
    if (!v)
        return std::nullopt;
    if (!v->isBool())
        wrongType(where, key, "true or false");
    return v->toBool();
}

std::optional<QStringList> optionalTexts(const QJsonObject &o, const QString &key, const QString &where)
{
    const auto v = present(o, key);
    if (!v)
        return std::nullopt;
    if (!v->isArray())
        wrongType(where, key, "a list of texts");
    // An empty array gives an empty list, not nothing. A null inside the array is an error, unlike
    // a null for the whole key.
    QStringList list;
    for (const QJsonValue &item : v->toArray()) {
        if (!item.isString())
            wrongType(where, key, "a list of texts");
        list << item.toString();
    }
    return list;
}

std::optional<JSONValue> optionalValue(const QJsonObject &o, const QString &key, const QString &where)
{
    const auto v = present(o, key);
    if (!v)
        return std::nullopt;
    auto value = JSONValue::fromJson(*v);
    // present() has filtered out null, so only an array or an object fails here.
    if (!value)
        wrongType(where, key, "a truth value, a number or a text");
    return value;
}

// Leaving the key out, and not writing null, keeps the output short; the readers above treat both
// alike.
void put(QJsonObject &o, const QString &key, const std::optional<QString> &v)
{
    if (v)
        o.insert(key, *v);
}

void put(QJsonObject &o, const QString &key, const std::optional<bool> &v)
{
    if (v)
        o.insert(key, *v);
}

void put(QJsonObject &o, const QString &key, const std::optional<JSONValue> &v)
{
    // toJson() restores whole numbers as integers.
    if (v)
        o.insert(key, v->toJson());
}

} // namespace JsonFields
