#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes zip archives for tests, entries exactly as given (hostile names included).
struct ZipEntry
{
    QString name;
    QByteArray data;
    int mode = 0644;
    QString linkTarget; // a symbolic link when set
    bool folder = false;
    unsigned fileType = 0; // S_IFIFO, S_IFCHR, S_IFSOCK...: an entry of that kind

    static ZipEntry file(const QString &name, const QByteArray &data, int mode = 0644)
    {
        return {name, data, mode, {}, false};
    }
    static ZipEntry link(const QString &name, const QString &target) { return {name, {}, 0755, target, false}; }
    static ZipEntry dir(const QString &name) { return {name, {}, 0755, {}, true}; }
    // Written as an empty file whose mode in the central directory names `fileType`,
    // as an archiver on a Mac stores a FIFO or a device.
    static ZipEntry special(const QString &name, unsigned fileType) { return {name, {}, 0644, {}, false, fileType}; }
};

bool writeZip(const QString &path, const QList<ZipEntry> &entries);
