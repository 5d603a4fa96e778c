#pragma once

#include "Platform/RegularFile.h"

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

// The most bytes of a property-list file that are read; a larger one is not read.
constexpr qsizetype kFileLimit = 16 << 20;

// Reads a property-list file, a regular file of at most kFileLimit bytes; nothing
// when it cannot be read or parsed. `status`, when given, tells whether it could
// be read.
std::optional<QVariant> readFile(const QString &path, RegularFile::Status *status = nullptr);

QByteArray toXml(const QVariant &value);
QByteArray toBinary(const QVariant &value);

// Writes XML atomically. False when the file could not be written.
bool writeFile(const QString &path, const QVariant &value);

// The name of a value's property-list type: "boolean", "integer", "float", "string",
// "date", "data", "array" or "dictionary".
QString typeName(const QVariant &value);

} // namespace Plist
