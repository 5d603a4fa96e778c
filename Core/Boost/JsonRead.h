#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Typed reads of one key of a stored record. Each gives nothing when the key is
// missing or holds another JSON type; the optional readers also accept null.
namespace JsonRead {

std::optional<QString> text(const QJsonObject &o, const QString &key);
std::optional<bool> boolean(const QJsonObject &o, const QString &key);
std::optional<double> number(const QJsonObject &o, const QString &key);
// A whole number that fits a signed 32-bit integer.
std::optional<qint32> int32(const QJsonObject &o, const QString &key);

// An optional field: true when the key is missing or null (`out` left empty) or
// holds the right type (`out` set); false when it holds anything else.
bool optionalText(const QJsonObject &o, const QString &key, std::optional<QString> &out);
bool optionalNumber(const QJsonObject &o, const QString &key, std::optional<double> &out);
bool optionalInt32(const QJsonObject &o, const QString &key, std::optional<qint32> &out);

} // namespace JsonRead
