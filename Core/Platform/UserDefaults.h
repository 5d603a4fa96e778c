#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// One user-defaults domain, typed as on macOS (see Plist for the value types).
// On a simulated Mac this is the same property-list file the simulated `defaults`
// tool reads and writes; outside a simulation it is the platform's settings store.
class UserDefaults
{
public:
    explicit UserDefaults(const QString &domain);

    // The property-list file of a domain on the simulated Mac: "NSGlobalDomain"
    // (or "-g"), a path beginning with "/" (".plist" added when missing), or a
    // domain name in the user's Library/Preferences.
    static QString plistPath(const QString &domain);

    const QString &domain() const { return m_domain; }

    // An invalid QVariant when the key is absent.
    QVariant value(const QString &key) const;
    bool contains(const QString &key) const { return value(key).isValid(); }
    QVariantMap all() const;

    // Both return false when the domain could not be written.
    bool setValue(const QString &key, const QVariant &value);
    bool remove(const QString &key);

private:
    bool update(const QString &key, const QVariant *value);

    QString m_domain;
};
