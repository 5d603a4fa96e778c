#pragma once

#include <QString>

namespace Paths {

// The data folder: $ZORVEK_DATA_DIR, or the user's Application Support/Zorvek.
// Resolved and created once per process.
QString support();

// A file in the data folder.
QString file(const QString &name);

// The most bytes read of a store in the data folder; a larger file is not one the
// program wrote.
constexpr qsizetype kStoreLimit = 16 << 20;

// Replaces the data folder for the rest of the process (tests).
void setSupport(const QString &dir);

} // namespace Paths
