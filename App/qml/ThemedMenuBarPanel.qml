import QtQuick
import Zorvek
import zorvek.app

// The menu-bar panel for the store, its sampler and its boost model, rebuilt at
// every theme change like the window's root view.
ThemedRoot {
    id: themed
    // The scenes: opens windows by id, activation and quitting.
    required property ZorvekApp scene

    readonly property MenuBarPanel panel: themed.current as MenuBarPanel

    properties: ({sampler: themed.app.sampler, boost: themed.app.boost})

    Connections {
        target: themed.panel
        function onOpenRequested() {
            themed.scene.openMain()
        }
        function onQuitRequested() {
            themed.scene.terminate()
        }
    }
}
