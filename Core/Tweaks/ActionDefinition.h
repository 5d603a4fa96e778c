#pragma once

#include "Tweaks/JSONValue.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One action of a catalog entry. Which keys a type needs is checked when the
// action is built (ActionFactory), not here.
struct ActionDefinition
{
    QString type;
    std::optional<QString> domain;
    std::optional<QString> key;
    std::optional<QString> valueType;
    std::optional<JSONValue> value;
    std::optional<JSONValue> revertValue;
    std::optional<JSONValue> absentMeans;
    std::optional<QString> setting;
    std::optional<QString> scope;
    std::optional<QString> name;
    std::optional<QString> apply;
    std::optional<QString> undo;
    std::optional<QString> check;
    std::optional<bool> admin;
    std::optional<QString> process;

    friend bool operator==(const ActionDefinition &, const ActionDefinition &) = default;

    // Throws CatalogError when "type" is missing or a key has the wrong type.
    static ActionDefinition fromJson(const QJsonValue &value, const QString &where);
    QJsonObject toJson() const;
};
