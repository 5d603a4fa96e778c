#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One diagnostic report file, read: what it concerns, what happened and when.
struct CrashReport
{
    // What happened; each kind's title is the text the user sees.
    enum class Kind { Crash, Hang, Panic, Resource };

    QString id;  // the report file's full path
    QString app; // the application or process; "macOS" for a kernel panic
    Kind kind = Kind::Crash;
    QDateTime date;                   // the file's modification time, never a time written inside it
    QString file;                     // the report file
    std::optional<QString> exception; // what stopped the process, as the report says
    std::optional<QString> detail;    // kernel panics: the kernel extensions the report names

    static QString title(Kind kind);
    // The kind whose title is exactly `title`.
    static std::optional<Kind> kindFromTitle(const QString &title);

    friend bool operator==(const CrashReport &, const CrashReport &) = default;
};
