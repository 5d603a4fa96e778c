#pragma once

#include "Tweaks/JSONValue.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// Typed reads of one key of a catalog object. A key holding null counts as absent;
// a present key of the wrong JSON type, or a missing required key, throws
// CatalogError naming `where` (for example "tweak 3 (\"dock-autohide\")").
namespace JsonFields {

QString text(const QJsonObject &o, const QString &key, const QString &where);
std::optional<QString> optionalText(const QJsonObject &o, const QString &key, const QString &where);
std::optional<bool> optionalBool(const QJsonObject &o, const QString &key, const QString &where);
std::optional<QStringList> optionalTexts(const QJsonObject &o, const QString &key, const QString &where);
std::optional<JSONValue> optionalValue(const QJsonObject &o, const QString &key, const QString &where);

// Writers for the encoders: absent values are left out.
void put(QJsonObject &o, const QString &key, const std::optional<QString> &v);
void put(QJsonObject &o, const QString &key, const std::optional<bool> &v);
void put(QJsonObject &o, const QString &key, const std::optional<JSONValue> &v);

} // namespace JsonFields
