#pragma once

#include "Tweaks/TweakAction.h"
#include "Tweaks/TweakEngine.h"

#include <QByteArray>
#include <QString>

#include <memory>

class SimMac;

// Small builders for the tweak suites.
namespace TweakFixtures {

// One action built from its JSON5 text, as the catalog would build it.
ActionPtr action(const char *json5);

// An engine over `catalog` (JSON5 text) written into the simulated Mac's temp folder.
std::unique_ptr<TweakEngine> engine(const SimMac &mac, const QByteArray &catalog);

// Writes bytes to a file, replacing it.
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace TweakFixtures
