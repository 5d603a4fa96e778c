#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The report folders' files as the reader sees them: names with their
// modification times. Listing never fails loudly.
namespace ReportFiles {

struct Entry
{
    QString name;
    std::optional<QDateTime> modified; // absent when the date cannot be read
};

// The entries directly inside `folder` (sub-folders excluded) whose extension is
// one of `extensions` (letter case included), by name; empty when the folder is
// missing or cannot be listed. Only those entries' dates are read.
QList<Entry> list(const QString &folder, const QStringList &extensions);

// The text after the name's last dot; empty without one (or for a name whose
// only dot starts it).
QStringView extension(QStringView name);

} // namespace ReportFiles
