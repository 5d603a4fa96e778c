#pragma once

#include "Tweaks/ActionDefinition.h"
#include "Tweaks/Risk.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One catalog entry. Optional keys stay absent when the file leaves them out, so
// that the entry encodes back with the same keys.
struct TweakDefinition
{
    QString id;
    QString name;
    QString description;
    QString category;
    std::optional<QString> risk;
    std::optional<bool> recommended;
    std::optional<bool> logout;
    std::optional<bool> reboot;
    std::optional<bool> persistent;
    std::optional<QStringList> requires_;
    std::optional<QString> why;
    std::optional<QString> caution;
    std::optional<QString> confirm;
    QList<ActionDefinition> actions;

    friend bool operator==(const TweakDefinition &, const TweakDefinition &) = default;

    // The effective risk: the Risk whose text equals `risk` exactly, else low.
    Risk riskLevel() const;

    // Throws CatalogError when a required key is missing or a key has the wrong type.
    // `index` is the entry's position in the catalog, for the error text.
    static TweakDefinition fromJson(const QJsonValue &value, qsizetype index);
    QJsonObject toJson() const;
};
