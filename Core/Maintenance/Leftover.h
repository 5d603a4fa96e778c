#pragma once

#include <QString>

// A file or folder an application left in the user's Library.
struct Leftover
{
    QString url;    // the item's path
    QString kind;   // the label of the Library folder it was found in
    qint64 size = 0; // bytes on disk when it was found

    QString id() const { return url; }

    friend bool operator==(const Leftover &, const Leftover &) = default;
};
