#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

// The simulated Mac's state files, <root>/var/macsim/<name>.json, shared by macsim's
// tools and the parts of the platform layer that a simulated Mac keeps (service
// registrations, opened settings panes...).
namespace MacSimState {

QString dir(const QString &root);

// The state, or an empty object when the file is missing or unreadable.
QJsonObject load(const QString &root, const QString &name);

// Writes the whole state atomically. False when it could not be written.
bool save(const QString &root, const QString &name, const QJsonObject &state);

// Read-modify-write under an exclusive lock on <name>.lock, so that concurrent
// processes never lose each other's changes. Returns the state as written.
QJsonObject update(const QString &root, const QString &name,
                   const std::function<void(QJsonObject &)> &change);

} // namespace MacSimState
