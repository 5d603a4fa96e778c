#pragma once

#include "System/ChangeEntry.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

// The log of every system change, newest first, at most 500 entries, kept in
// history.json. Safe to use from several threads and from several processes.
class ChangeHistory
{
public:
    static constexpr int limit = 500;

    // Loads history.json from `folder` (the data folder by default).
    explicit ChangeHistory(const QString &folder = QString());

    // Inserts the entry at the front, keeps the newest 500 and rewrites the file.
    // False when the file could not be written; the entry is kept in memory.
    bool record(const ChangeEntry &entry);

    QList<ChangeEntry> entries() const;
    const QString &file() const { return m_file; }

    // What was set aside since the last call: one sentence per unreadable file,
    // naming where it was kept, for the user to be told once.
    QStringList takeSetAside();

    static QByteArray encode(const QList<ChangeEntry> &entries);
    // Nothing when the bytes are not a valid history.
    static std::optional<QList<ChangeEntry>> decode(const QByteArray &bytes);

private:
    enum class Disk { Missing, Valid, Corrupt };
    Disk readDisk(QList<ChangeEntry> &out) const;

    QString m_file;
    QString m_lockFile;
    mutable QMutex m_lock;
    QList<ChangeEntry> m_entries;
    QStringList m_setAside;
};
