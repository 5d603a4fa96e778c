/*
 * Keeps a map of tweak states in memory and mirrors it in backup.json. A change takes the mutex,
 * then the file lock, calls refresh to read the file, alters the map and writes all of it with
 * save; a failed write undoes the alteration. The file lock must span the whole sequence, or two
 * processes could overwrite each other's entries. Queries on the map take only the mutex and
 * answer from it as last refreshed.
 */
#include "System/BackupStore.h"

#include "Platform/FileLock.h"
#include "Platform/RegularFile.h"
#include "System/AtomicFile.h"
#include "System/JsonRead.h"
#include "System/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

#include <utility>

BackupStore::BackupStore(const QString &folder)
{
    const QString dir = folder.isEmpty() ? Paths::support() : folder;
    m_file = dir + QStringLiteral("/backup.json");
    m_lockFile = dir + QStringLiteral("/.backup.lock");
    // The mutex is not needed yet, as no other thread can know the object during construction.
    FileLock lock(m_lockFile);
    refresh();
}

QByteArray BackupStore::encode(const QMap<QString, States> &entries)
{
    QJsonObject o;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        QJsonArray arr;
        // A missing state becomes null, which keeps it apart from an empty text: no state followed
        // by "0" is stored as [null, "0"].
        for (const auto &s : it.value())
            arr.append(s ? QJsonValue(*s) : QJsonValue(QJsonValue::Null));
        o.insert(it.key(), arr);
    }
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<QMap<QString, BackupStore::States>> BackupStore::decode(const QByteArray &bytes)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    QMap<QString, States> map;
    const QJsonObject o = doc.object();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        auto states = JsonRead::optionalTextList(o, it.key());
        // One bad entry rejects the whole file, so that it is set aside complete rather than later
        // rewritten without that entry.
        if (!states)
            return std::nullopt;
        map.insert(it.key(), std::move(*states));
    }
    return map;
}

// Takes what is on disk as the current state (every change is written through, so
// it holds the other processes' changes too). Call with both locks held.
void BackupStore::refresh()
{
    const RegularFile::Contents file = RegularFile::read(m_file, Paths::kStoreLimit);
    // With no file the map stays as it is, and the next save writes it out again.
    if (file.noFile())
        return;
    // A file too large has no bytes, and does not decode.
    auto decoded = decode(file.bytes);
    if (decoded) {
        m_entries = std::move(*decoded);
        return;
    }
    m_setAside << AtomicFile::setAsideNotice(m_file, QStringLiteral("saved settings"));
}

bool BackupStore::save()
{
    return AtomicFile::write(m_file, encode(m_entries));
}

QStringList BackupStore::takeSetAside()
{
    QMutexLocker guard(&m_lock);
    return std::exchange(m_setAside, {});
}

QString BackupStore::keptCopy() const
{
    // No lock is taken: the path does not change after construction, and the copies are looked up
    // in the folder itself.
    const QFileInfo file(m_file);
    // The time stamp in the name sorts the copies by age.
    const QStringList copies = QDir(file.absolutePath())
                                   .entryList({file.fileName() + QStringLiteral(".corrupt-*")}, QDir::Files, QDir::Name);
    return copies.isEmpty() ? QString() : file.absolutePath() + QLatin1Char('/') + copies.last();
}

bool BackupStore::contains(const QString &tweakId) const
{
    QMutexLocker guard(&m_lock);
    return m_entries.contains(tweakId);
}

std::optional<BackupStore::States> BackupStore::states(const QString &tweakId) const
{
    QMutexLocker guard(&m_lock);
    const auto it = m_entries.constFind(tweakId);
    if (it == m_entries.cend())
        return std::nullopt;
    return *it;
}

QMap<QString, BackupStore::States> BackupStore::entries() const
{
    QMutexLocker guard(&m_lock);
    return m_entries;
}

bool BackupStore::addIfAbsent(const QString &tweakId, const States &states, bool *added)
{
    QMutexLocker guard(&m_lock);
    FileLock lock(m_lockFile);
    refresh();
    if (added)
        *added = false;
    // Checked after refresh, so states that another process saved first win and `added` stays
    // false.
    if (m_entries.contains(tweakId))
        return true;
    m_entries.insert(tweakId, states);
    if (save()) {
        if (added)
            *added = true;
        return true;
    }
    // Taken out again so that contains and states do not report something that was not written.
    m_entries.remove(tweakId);
    return false;
}

bool BackupStore::remove(const QString &tweakId, bool *removed)
{
    QMutexLocker guard(&m_lock);
    FileLock lock(m_lockFile);
    refresh();
    const auto it = m_entries.constFind(tweakId);
    const bool had = it != m_entries.cend();
    if (removed)
        *removed = had;
    if (!had)
        return true;
    // Copied before the removal, which invalidates the iterator.
    const States kept = *it;
    m_entries.remove(tweakId);
    if (save())
        return true;
    // Memory keeps what the file still holds.
    m_entries.insert(tweakId, kept);
    return false;
}
