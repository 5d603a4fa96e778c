import QtQuick
import Zorvek

// Stands in for the window's root view until the shell's own is built.
Item {
    property QtObject app
    property bool splash

    Backdrop {
        anchors.fill: parent
    }
    ZorvekMark {
        anchors.centerIn: parent
        width: 160
        height: width * 349 / 552
        glow: 0.6
    }
}
