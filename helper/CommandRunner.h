#pragma once

#include "Platform/HelperMessage.h"

#include <QStringList>

#include <chrono>

// Runs one command for the helper: the program by its absolute macOS path (mapped
// into the simulated Mac when one is in use), with no shell, in the helper's own
// environment. A program that has not ended within `limit` is killed.
namespace CommandRunner {

// The exit status (the signal number when the program was killed by one) and its
// text: standard output on success, otherwise standard error, or standard output
// when that is empty. -1 with the reason when it could not be started or run to its end.
HelperMessage::Reply run(const QStringList &args, std::chrono::milliseconds limit);

} // namespace CommandRunner
