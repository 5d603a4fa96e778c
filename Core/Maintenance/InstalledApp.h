#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// An application bundle found in one of the Applications folders. Two values are
// equal only when every field is.
struct InstalledApp
{
    QString name;
    QString url;                      // the .app bundle's path
    std::optional<QString> bundleID;  // absent when the bundle declares none
    std::optional<QString> version;   // CFBundleShortVersionString
    std::optional<qint64> size;       // bytes on disk; absent until measured
    std::optional<QDateTime> lastUsed; // Spotlight's last-used date

    QString id() const { return url; }

    friend bool operator==(const InstalledApp &, const InstalledApp &) = default;
};
