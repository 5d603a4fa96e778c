#pragma once

#include <QStringList>

// The administrator commands the helper runs: exactly those the program sends
// (power settings, kernel variables, system-wide preferences, the memory purge,
// DNS servers and the DNS cache flush, the Rosetta install, launchd jobs of the
// system domain), each by its program's absolute path and in the shape the program
// builds it. Everything else, shell commands included, is answered "not handled",
// so that the program asks for the password instead.
namespace CommandPolicy {

bool allowed(const QStringList &args);

} // namespace CommandPolicy
