/*
 * Converts release information between JSON and UpdateInfo. Reading goes through one small helper
 * per type, each of which fetches its key with required and throws through fail, so a caller gets
 * either a complete value or an exception naming the key. Writing assembles the object by hand,
 * because QJsonObject would sort the keys alphabetically.
 */
#include "Updates/UpdateInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

QJsonValue required(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // Only an absent key counts as missing; a null gets past here and is then reported as a wrong
    // type.
    if (v.isUndefined())
        fail(QStringLiteral("The update information is missing the key \"%1\".").arg(QLatin1String(key)));
    return v;
}

[[noreturn]] void wrongType(const char *key, const char *type)
{
    fail(QStringLiteral("The update information's \"%1\" is not %2.").arg(QLatin1String(key), QLatin1String(type)));
}

QString text(const QJsonObject &o, const char *key)
{
    const QJsonValue v = required(o, key);
    if (!v.isString())
        wrongType(key, "a text");
    return v.toString();
}

qint64 integer(const QJsonObject &o, const char *key)
{
    const QJsonValue v = required(o, key);
    const QVariant n = v.toVariant();
    // Integers that Qt kept exactly are returned without a detour through double, which would
    // round values above 2^53.
    if (n.typeId() == QMetaType::LongLong)
        return n.toLongLong();
    const double d = v.toDouble();
    // 2^63: the first double outside a signed 64-bit integer.
    if (!v.isDouble() || d != std::floor(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        wrongType(key, "a whole number");
    return qint64(d);
}

QStringList texts(const QJsonObject &o, const char *key)
{
    const QJsonValue v = required(o, key);
    if (!v.isArray())
        wrongType(key, "a list of texts");
    QStringList list;
    for (const QJsonValue &item : v.toArray()) {
        if (!item.isString())
            wrongType(key, "a list of texts");
        list << item.toString();
    }
    return list;
}

QByteArray quoted(const QString &s)
{
    // Lets Qt do the escaping: the string is written as a one-element array and the brackets are
    // cut off. The text a"b becomes ["a\"b"] and then "a\"b", quotes included.
    const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

UpdateInfo UpdateInfo::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fail(QStringLiteral("The update information is not valid JSON: %1.").arg(error.errorString()));
    if (!doc.isObject())
        fail(QStringLiteral("The update information is not a JSON object."));
    const QJsonObject o = doc.object();
    UpdateInfo info;
    info.version = text(o, "version");
    info.released = text(o, "released");
    info.url = text(o, "url");
    info.size = integer(o, "size");
    info.sha256 = text(o, "sha256");
    info.notes = texts(o, "notes");
    return info;
}

QByteArray UpdateInfo::toJson() const
{
    QByteArrayList notesJson;
    for (const QString &n : notes)
        notesJson << quoted(n);
    return "{\"version\":" + quoted(version) + ",\"released\":" + quoted(released) + ",\"url\":" + quoted(url)
           + ",\"size\":" + QByteArray::number(size) + ",\"sha256\":" + quoted(sha256) + ",\"notes\":["
           + notesJson.join(',') + "]}";
}
