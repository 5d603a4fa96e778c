#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Reading the Mac through its tools: a probe takes a tool's trimmed standard
// output, and a value that is missing or does not parse leaves the caller's
// fallback in place. Nothing here reports an error.
namespace Probe {

// The trimmed standard output of the program (empty when it cannot be started).
QString output(const QString &path, const QStringList &args);

// A whole decimal integer: an optional sign and digits, nothing else.
std::optional<qint64> wholeNumber(const QString &text);
// The same, for counts that fit an int.
std::optional<int> wholeInt(const QString &text);

// A finite decimal number in C-locale syntax, the whole text.
std::optional<double> decimal(const QString &text);

} // namespace Probe
