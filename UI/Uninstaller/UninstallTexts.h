#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The Uninstaller page's texts. Byte counts are the shared file-style ones
// (ByteCount::fileText).
namespace UninstallTexts {

// A date relative to now in words, the largest whole unit first, with the named
// forms for one day, week, month or year ("yesterday", "last week", "3 weeks ago",
// "in 2 hours", "now").
QString relative(const QDateTime &then, const QDateTime &now);
// "Used " and the relative date, or "Never opened (or unknown)".
QString used(const std::optional<QDateTime> &lastUsed, const QDateTime &now);
// The size as a byte count, or "…" until it is measured.
QString size(const std::optional<qint64> &bytes);
// "Version 1.2 · com.example.app", either part alone, or empty.
QString details(const std::optional<QString> &version, const std::optional<QString> &bundleID);
// "Leftovers in your Library (3)".
QString leftoversHeading(qsizetype count);
// A path as the page shows it: the simulated Mac's own path, the home folder as "~".
QString displayPath(const QString &path, const QString &home);
// The card shown while nothing is selected.
QString hint();

QString uninstallLabel(const QString &name);
QString alertMessage(const QString &name);
QString alertInformative(qsizetype leftovers);
// The toast after every item moved.
QString doneToast(const QString &name, qint64 totalBytes);

} // namespace UninstallTexts
