#pragma once

#include <QString>

// An advisory lock (flock) on a lock file, held for the object's lifetime.
// Serialises read-modify-write cycles of one file between processes.
class FileLock
{
public:
    explicit FileLock(const QString &lockPath);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // False when the lock file could not be opened; the caller goes on unlocked.
    bool locked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
