#pragma once

#include <QString>

// The command-line modes' output: one finished line per call, on standard output
// (and notes on standard error).
namespace Console {

void line(const QString &text = QString());

// One finished line on standard error: what the user must know beside the
// mode's own output (a store that could not be read and was set aside).
void note(const QString &text);

// Text from outside the program (an AI's answer, a report's contents, an app's
// name) made safe to print to a terminal: every control character except line
// feeds and tabs is removed, so the text cannot move the cursor, rewrite earlier
// lines or send the terminal commands.
QString printable(const QString &text);

} // namespace Console
