#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One game: an application bundle and how it was found ("Mac game", "Launcher",
// "Steam" or "Added"). Its path is its identity.
struct GameEntry
{
    QString name;
    QString path;
    std::optional<QString> bundleID;
    QString source;

    const QString &id() const { return path; }
    friend bool operator==(const GameEntry &, const GameEntry &) = default;

    QJsonObject toJson() const;
    // Nothing when "name", "path" or "source" is missing or any key has the wrong type.
    static std::optional<GameEntry> fromJson(const QJsonValue &value);
};

size_t qHash(const GameEntry &e, size_t seed = 0) noexcept;
