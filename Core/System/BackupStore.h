#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

// The states captured before this program first applied each tweak, kept in
// backup.json: tweak id to one optional state text per action of the tweak.
// Safe to use from several threads and from several processes.
class BackupStore
{
public:
    using States = QList<std::optional<QString>>;

    // Loads backup.json from `folder` (the data folder by default); an unreadable
    // file is set aside and the store starts empty.
    explicit BackupStore(const QString &folder = QString());

    bool contains(const QString &tweakId) const;
    std::optional<States> states(const QString &tweakId) const;
    QMap<QString, States> entries() const;

    // Saves the tweak's states unless the store holds some already (the first
    // apply's states are kept). True when the tweak's states are on disk; false when
    // they could not be written, in which case nothing is kept. `added` tells
    // whether this call stored them.
    bool addIfAbsent(const QString &tweakId, const States &states, bool *added = nullptr);

    // Removes the tweak's states, saving only when something was removed. False when
    // the file could not be written, in which case the states are kept. `removed`
    // tells whether there was an entry.
    bool remove(const QString &tweakId, bool *removed = nullptr);

    const QString &file() const { return m_file; }

    // What was set aside since the last call: one sentence per unreadable file,
    // naming where it was kept, for the user to be told once.
    QStringList takeSetAside();
    // The newest copy of an unreadable backup.json that was set aside and is still
    // in the data folder; empty when there is none.
    QString keptCopy() const;

    static QByteArray encode(const QMap<QString, States> &entries);
    static std::optional<QMap<QString, States>> decode(const QByteArray &bytes);

private:
    void refresh();
    bool save();

    QString m_file;
    QString m_lockFile;
    mutable QMutex m_lock;
    QMap<QString, States> m_entries;
    QStringList m_setAside;
};
