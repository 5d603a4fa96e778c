/*
 * Keeps each named state as one JSON object in a file of its own, read and written whole. Only
 * update() takes the lock; load() and save() used alone do not, so a change that depends on the
 * present state belongs in update().
 */
#include "Platform/MacSimState.h"

#include "Platform/FileLock.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace MacSimState {

namespace {

QString file(const QString &root, const QString &name)
{
    return dir(root) + QLatin1Char('/') + name + QStringLiteral(".json");
}

} // namespace

QString dir(const QString &root)
{
    return root + QStringLiteral("/var/macsim");
}

QJsonObject load(const QString &root, const QString &name)
{
    QFile f(file(root, name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Text that does not parse, or whose top level is an array, also gives an empty object.
    return QJsonDocument::fromJson(f.readAll()).object();
}

bool save(const QString &root, const QString &name, const QJsonObject &state)
{
    QDir().mkpath(dir(root));
    QSaveFile f(file(root, name));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(state).toJson(QJsonDocument::Indented));
    return f.commit();
}

QJsonObject update(const QString &root, const QString &name,
                   const std::function<void(QJsonObject &)> &change)
{
    // The lock file lies in the same folder, so the folder has to come first.
    QDir().mkpath(dir(root));
    FileLock lock(dir(root) + QLatin1Char('/') + name + QStringLiteral(".lock"));
    // Read only once the lock is held; a state loaded earlier could miss another process's change
    // and then overwrite it.
    QJsonObject state = load(root, name);
    change(state);
    save(root, name, state);
    return state;
}

} // namespace MacSimState
