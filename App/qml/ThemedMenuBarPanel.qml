import QtQuick
import zorvek.app

// The menu-bar panel for the store, its sampler and its boost model, rebuilt at
// every theme change like the window's root view.
ThemedRoot {
    id: themed
    // The scenes: opens windows by id, activation and quitting.
    required property ZorvekApp scene

    properties: ({sampler: themed.app.sampler, boost: themed.app.boost, scene: themed.scene})
}
