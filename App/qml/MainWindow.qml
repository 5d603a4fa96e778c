import QtQuick
import QtQuick.Window
import Zorvek

// The main window: the store's root view, rebuilt at every theme change.
Window {
    id: window
    required property AppModel app
    // The root view to host.
    required property url root

    title: "Zorvek"
    width: 1440
    height: 900
    minimumWidth: 1200
    minimumHeight: 780
    color: "black"

    ThemedRoot {
        objectName: "themedRoot"
        anchors.fill: parent
        app: window.app
        view: window.root
        properties: ({splash: true})
    }
}
