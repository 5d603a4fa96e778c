import QtQuick
import Zorvek

// The keyboard-focus ring: an accent outline 3 points outside its parent, shown
// while `shown` holds (the parent has focus from the keyboard).
Rectangle {
    property bool shown: false
    property real cornerRadius: 10
    anchors.fill: parent
    anchors.margins: -3
    radius: cornerRadius + 3
    color: "transparent"
    border.width: 2
    border.color: Theme.accent
    visible: shown
}
