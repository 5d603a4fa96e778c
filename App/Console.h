#pragma once

#include <QString>

// The command-line modes' output: standard output only, one finished line per call.
namespace Console {

void line(const QString &text = QString());

} // namespace Console
