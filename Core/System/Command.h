#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// One program invocation: the program's absolute path first, then its arguments.
struct Command
{
    QStringList args;
    bool admin = false;
    bool ignoreFailure = false;
    bool isRestart = false;

    // The command as one POSIX shell line: every argument single-quoted, joined by
    // spaces, and wrapped in "( … || true)" when a failure is ignored.
    QString line() const;

    friend bool operator==(const Command &, const Command &) = default;
};

size_t qHash(const Command &c, size_t seed = 0) noexcept;

// Single-quotes a text for a POSIX shell.
QString shellQuote(const QString &arg);
