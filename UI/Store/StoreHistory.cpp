/*
 * Writes the entry to the engine's history first, then copies the whole list back into the store.
 */
#include "StoreHistory.h"

#include "AppModel.h"

namespace StoreHistory {

void record(AppModel &app, const ChangeEntry &entry)
{
    TweakEngine *engine = app.engine();
    if (!engine)
        return;
    engine->history().record(entry);
    app.setHistory(engine->history().entries());
}

} // namespace StoreHistory
