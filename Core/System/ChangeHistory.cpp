/*
 * Keeps a list of changes in memory and rewrites history.json whole on each record. Because
 * several processes may share the file, record first merges the disk's entries with its own by id,
 * then adds the new one and trims the end. The mutex is taken first and the file lock second, and
 * both are held from the read to the write so that another process's entry is not lost in between.
 */
#include "System/ChangeHistory.h"

#include "Platform/FileLock.h"
#include "Platform/RegularFile.h"
#include "System/AtomicFile.h"
#include "System/Paths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <utility>

ChangeHistory::ChangeHistory(const QString &folder)
{
    const QString dir = folder.isEmpty() ? Paths::support() : folder;
    m_file = dir + QStringLiteral("/history.json");
    m_lockFile = dir + QStringLiteral("/.history.lock");
    FileLock lock(m_lockFile);
    if (readDisk(m_entries) == Disk::Corrupt) {
        m_setAside << AtomicFile::setAsideNotice(m_file, QStringLiteral("change history"));
        m_entries.clear();
    }
}

QByteArray ChangeHistory::encode(const QList<ChangeEntry> &entries)
{
    QJsonArray arr;
    for (const ChangeEntry &e : entries)
        arr.append(e.toJson());
    return QJsonDocument(arr).toJson(QJsonDocument::Compact);
}

std::optional<QList<ChangeEntry>> ChangeHistory::decode(const QByteArray &bytes)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<ChangeEntry> list;
    for (const QJsonValue &v : doc.array()) {
        auto e = ChangeEntry::fromJson(v);
        // A single bad element makes the whole history invalid; the file is then set aside instead
        // of losing entries at the next rewrite.
        if (!e)
            return std::nullopt;
        list.append(std::move(*e));
    }
    return list;
}

// Leaves `out` untouched unless the result is Valid.
ChangeHistory::Disk ChangeHistory::readDisk(QList<ChangeEntry> &out) const
{
    const RegularFile::Contents file = RegularFile::read(m_file, Paths::kStoreLimit);
    if (file.noFile())
        return Disk::Missing;
    // A file too large has no bytes, and does not decode.
    auto decoded = decode(file.bytes);
    if (!decoded)
        return Disk::Corrupt;
    out = std::move(*decoded);
    return Disk::Valid;
}

bool ChangeHistory::record(const ChangeEntry &entry)
{
    QMutexLocker guard(&m_lock);
    FileLock lock(m_lockFile);

    // Another process may have recorded since we last looked: keep its entries too.
    QList<ChangeEntry> disk;
    const Disk state = readDisk(disk);
    // The list in memory stays as it is in this case and becomes the content of the new file.
    if (state == Disk::Corrupt)
        m_setAside << AtomicFile::setAsideNotice(m_file, QStringLiteral("change history"));
    if (state == Disk::Valid) {
        QSet<QUuid> diskIds;
        for (const ChangeEntry &e : disk)
            diskIds.insert(e.id);
        QList<ChangeEntry> mineOnly;
        // Entries known only here, such as one whose write failed earlier, are carried over.
        for (const ChangeEntry &e : m_entries)
            if (!diskIds.contains(e.id))
                mineOnly.append(e);
        if (!mineOnly.isEmpty() || disk.size() != m_entries.size()) {
            disk.append(mineOnly);
            // Memory [C, A] and disk [B, A] give [B, A, C] after the append; the sort by time puts
            // the newest first again. It is stable because ChangeEntry::now gives whole seconds,
            // and entries of the same second should keep their order.
            std::stable_sort(disk.begin(), disk.end(), [](const ChangeEntry &a, const ChangeEntry &b) {
                return a.time > b.time;
            });
        }
        m_entries = std::move(disk);
    }

    // Recording an id again replaces the earlier entry and brings it to the front.
    m_entries.removeIf([&entry](const ChangeEntry &e) { return e.id == entry.id; });
    m_entries.prepend(entry);
    // A merged list of 500 and the new entry make 501, so the last one is dropped.
    while (m_entries.size() > limit)
        m_entries.removeLast();
    return AtomicFile::write(m_file, encode(m_entries));
}

QStringList ChangeHistory::takeSetAside()
{
    QMutexLocker guard(&m_lock);
    return std::exchange(m_setAside, {});
}

QList<ChangeEntry> ChangeHistory::entries() const
{
    QMutexLocker guard(&m_lock);
    return m_entries;
}
