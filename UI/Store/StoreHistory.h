#pragma once

#include "System/ChangeEntry.h"

class AppModel;

// How a page model records a change that is not a tweak: into the tweak engine's
// history, then the store's copy of it. Without an engine (the catalog failed to
// load) the change is not kept and the store's history stays as it is.
namespace StoreHistory {

void record(AppModel &app, const ChangeEntry &entry);

} // namespace StoreHistory
