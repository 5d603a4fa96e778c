#pragma once

#include <QString>

// The command-line modes' output: standard output only, one finished line per call.
namespace Console {

void line(const QString &text = QString());

// Text from outside the program (an AI's answer, a report's contents, an app's
// name) made safe to print to a terminal: every control character except line
// feeds and tabs is removed, so the text cannot move the cursor, rewrite earlier
// lines or send the terminal commands.
QString printable(const QString &text);

} // namespace Console
