import QtQuick
import Zorvek

// A small static "LIVE" label with a glowing accent dot.
Row {
    spacing: 6

    Item {
        anchors.verticalCenter: parent.verticalCenter
        width: 7
        height: 7
        SoftShadow {
            anchors.fill: dot
            radius: 4
            cornerRadius: dot.radius
            color: Theme.accent
        }
        Rectangle {
            id: dot
            anchors.fill: parent
            radius: 3.5
            color: Theme.accent
        }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "LIVE"
        textFormat: Text.PlainText
        font: ZorFont.get("IBMPlexMono-Medium", 11.5, 0.8)
        color: Theme.accent
    }
}
