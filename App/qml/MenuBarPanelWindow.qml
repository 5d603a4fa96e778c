import QtQuick
import QtQuick.Window
import Zorvek
import zorvek.app

// The small frameless window the menu-bar item opens beside itself; it grows
// with the panel (its games menu open).
Window {
    id: window
    required property AppModel app
    required property ZorvekApp scene
    // The panel view to host.
    required property url panel

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 300
    height: Math.max(1, themed.implicitHeight)
    color: Theme.base

    // Like a menu, it goes away when the user turns to something else.
    onActiveChanged: if (!active) hide()

    ThemedMenuBarPanel {
        id: themed
        objectName: "themedPanel"
        anchors.fill: parent
        app: window.app
        scene: window.scene
        view: window.panel
    }
}
