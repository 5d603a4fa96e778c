#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// Property lists as typed QVariant values:
// bool, qint64 (integer), double (real), QString, QDateTime (UTC), QByteArray (data),
// QVariantList (array) and QVariantMap (dictionary).
namespace Plist {

// Parses XML or binary property-list bytes; nothing when they are not a property list.
std::optional<QVariant> parse(const QByteArray &bytes);

// Reads a property-list file; nothing when it cannot be read or parsed.
std::optional<QVariant> readFile(const QString &path);

QByteArray toXml(const QVariant &value);
QByteArray toBinary(const QVariant &value);

// Writes XML atomically. False when the file could not be written.
bool writeFile(const QString &path, const QVariant &value);

// The name of a value's property-list type: "boolean", "integer", "float", "string",
// "date", "data", "array" or "dictionary".
QString typeName(const QVariant &value);

} // namespace Plist
