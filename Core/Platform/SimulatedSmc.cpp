/*
 * Serves SMC keys from a JSON table held in memory. Both overrides call refresh first, which
 * compares the file's stat data with that of the last good load and parses the table again only
 * when they differ. A file that has gone empties the table and takes the service away, whereas one
 * that cannot be opened or parsed leaves the earlier table in use.
 */
#include "Platform/SimulatedSmc.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Inode and change time are compared too, so a file swapped in with the same size and modification
// time still counts as new.
bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
           && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

SimulatedSmc::SimulatedSmc(const QString &tableFile)
    : m_file(tableFile)
{
}

bool SimulatedSmc::hasService()
{
    refresh();
    return m_loaded;
}

std::optional<SmcUserClient::Key> SimulatedSmc::key(quint32 code)
{
    refresh();
    const auto it = m_keys.constFind(code);
    if (it == m_keys.constEnd())
        return std::nullopt;
    return *it;
}

void SimulatedSmc::refresh()
{
    struct stat now = {};
    if (::stat(QFile::encodeName(m_file).constData(), &now) != 0) {
        m_keys.clear();
        m_loaded = false;
        m_seen = {};
        return;
    }
    if (m_loaded && sameFile(now, m_seen))
        return;
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return; // a table being rewritten: keep the last good one
    m_keys.clear();
    const QJsonObject keys = doc.object().value(QStringLiteral("keys")).toObject();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const QJsonObject k = it.value().toObject();
        const QByteArray type = k.value(QStringLiteral("type")).toString().toLatin1();
        const QByteArray bytes = QByteArray::fromHex(k.value(QStringLiteral("bytes")).toString().toLatin1());
        // Entries whose name or type is not four characters long are left out; the others are
        // stored under the packed name that key() looks up.
        if (it.key().size() == 4 && type.size() == 4)
            m_keys.insert(pack(it.key().toLatin1()), Key{pack(type), bytes});
    }
    m_loaded = true;
    // Recorded only after a good parse, so a failed one is tried again on the next call. The stat
    // data was taken before reading, so a write in between shows up as a difference next time.
    m_seen = now;
}
