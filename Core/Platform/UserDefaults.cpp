#include "Platform/UserDefaults.h"

#include "Platform/FileLock.h"
#include "Platform/Plist.h"
#include "Platform/SystemRoot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// Hashing turns a path of any length, slashes included, into one flat file name of 16 hex digits.
// The same path text gives the same lock, so writers of one file meet there.
QString lockPathFor(const QString &plist)
{
    const QString dir = SystemRoot::root() + QStringLiteral("/var/macsim/locks");
    QDir().mkpath(dir);
    const QByteArray h = QCryptographicHash::hash(plist.toUtf8(), QCryptographicHash::Sha1).toHex();
    return dir + QLatin1Char('/') + QString::fromLatin1(h.left(16)) + QStringLiteral(".lock");
}

std::unique_ptr<QSettings> nativeStore(const QString &domain)
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, domain);
}

} // namespace

UserDefaults::UserDefaults(const QString &domain)
    : m_domain(domain)
{
}

// "/Library/Preferences/foo" becomes foo.plist below the root's /Library/Preferences, while
// "com.example.foo" goes to the user's own preferences folder.
QString UserDefaults::plistPath(const QString &domain)
{
    if (domain == QLatin1String("NSGlobalDomain") || domain == QLatin1String("-g")
        || domain == QLatin1String("-globalDomain"))
        return SystemRoot::homePath(QStringLiteral("Library/Preferences/.GlobalPreferences.plist"));
    if (domain.startsWith(QLatin1Char('/'))) {
        QString p = domain.endsWith(QLatin1String(".plist")) ? domain : domain + QStringLiteral(".plist");
        return SystemRoot::path(p);
    }
    return SystemRoot::homePath(QStringLiteral("Library/Preferences/") + domain + QStringLiteral(".plist"));
}

QVariantMap UserDefaults::all() const
{
    if (!SystemRoot::simulated()) {
        auto s = nativeStore(m_domain);
        QVariantMap map;
        for (const QString &k : s->allKeys())
            map.insert(k, s->value(k));
        return map;
    }
    // A file that gives no value reads as an empty domain, so callers see absent keys and no
    // error.
    const auto v = Plist::readFile(plistPath(m_domain));
    return v ? v->toMap() : QVariantMap();
}

QVariant UserDefaults::value(const QString &key) const
{
    if (!SystemRoot::simulated())
        return nativeStore(m_domain)->value(key);
    return all().value(key);
}

bool UserDefaults::setValue(const QString &key, const QVariant &value)
{
    return update(key, &value);
}

bool UserDefaults::remove(const QString &key)
{
    return update(key, nullptr);
}

bool UserDefaults::update(const QString &key, const QVariant *value)
{
    if (!SystemRoot::simulated()) {
        auto s = nativeStore(m_domain);
        if (value)
            s->setValue(key, *value);
        else
            s->remove(key);
        s->sync();
        return s->status() == QSettings::NoError;
    }
    const QString path = plistPath(m_domain);
    FileLock lock(lockPathFor(path));
    QVariantMap map;
    RegularFile::Status read = RegularFile::Status::Unopened;
    if (const auto current = Plist::readFile(path, &read))
        map = current->toMap();
    // A file there that is too large or failed to read is not replaced with less.
    if (read == RegularFile::Status::TooLarge || read == RegularFile::Status::Failed)
        return false;
    if (value)
        map.insert(key, *value);
    else if (!map.contains(key))
        return true;
    else
        map.remove(key);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return Plist::writeFile(path, map);
}
