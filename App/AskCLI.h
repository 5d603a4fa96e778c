#pragma once

#include <QString>

// `zorvek --ask <question>`: builds the store as the window does, lets it settle,
// asks the assistant once and prints "[<service>]", the answer and one line per
// suggestion, or "Error: " and the failure. Outside text is printed with its
// control characters removed.
namespace AskCLI {

// How long the store's start-up work gets before the question, in milliseconds.
constexpr int kSettleMs = 4000;

// Runs on the main thread of an application object; returns the exit status: 0
// for an answer, 1 for a failed question.
int run(const QString &question, int settleMs = kSettleMs);

} // namespace AskCLI
