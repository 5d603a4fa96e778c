#pragma once

#include "MacSim.h"

#include <QString>
#include <QVariantMap>

// An application bundle of the simulated Mac: named after its folder, with its
// information dictionary and, as its executable, macsim-app, which runs until it
// is ended.
namespace SampleApp {

// Lays out `bundle` (a path on this machine ending in ".app"); `more` adds keys
// to the information dictionary.
void make(const QString &bundle, const QString &identifier, const QVariantMap &more = {});

// Lays out `name`.app in `folder`: a folder below the root, or below the
// simulated user's home when it starts with "~/".
void makeIn(const MacSim::InitContext &ctx, const QString &folder, const QString &name, const QString &identifier,
            const QVariantMap &more = {});

} // namespace SampleApp
