#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Typed reads of one key of a stored record. Each gives nothing when the key is
// missing or holds another JSON type; the optional readers also accept null.
// Nothing here throws.
namespace JsonRead {

std::optional<QString> text(const QJsonObject &o, const QString &key);
std::optional<bool> boolean(const QJsonObject &o, const QString &key);
std::optional<double> number(const QJsonObject &o, const QString &key);
// A whole number that fits a signed 32-bit integer.
std::optional<qint32> int32(const QJsonObject &o, const QString &key);
// A whole number that a double holds exactly: magnitude at most 2^53.
std::optional<qint64> int64(const QJsonObject &o, const QString &key);
std::optional<QJsonArray> array(const QJsonObject &o, const QString &key);
// An array whose elements are all texts.
std::optional<QStringList> textList(const QJsonObject &o, const QString &key);
// An array whose elements are each a text or null.
std::optional<QList<std::optional<QString>>> optionalTextList(const QJsonObject &o, const QString &key);

// An optional field: true when the key is missing or null (`out` left empty) or
// holds the right type (`out` set); false when it holds anything else.
bool optionalText(const QJsonObject &o, const QString &key, std::optional<QString> &out);
bool optionalNumber(const QJsonObject &o, const QString &key, std::optional<double> &out);
bool optionalInt32(const QJsonObject &o, const QString &key, std::optional<qint32> &out);

} // namespace JsonRead
