import QtQuick
import Zorvek

// One example question in an accent capsule; pressing it asks it.
Item {
    id: root
    property string text
    readonly property bool hover: area.containsMouse
    signal clicked()

    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 12

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.alpha(Theme.accent, root.hover ? 0.1 : 0)
        border.width: 1
        border.color: Theme.alpha(Theme.accent, root.hover ? 0.8 : 0.45)
        Behavior on color { ColorAnimation { duration: 150; easing: Motion.easeOut } }
        Behavior on border.color { ColorAnimation { duration: 150; easing: Motion.easeOut } }
    }
    Text {
        id: label
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        font: ZorFont.get("IBMPlexSans-Medm", 12.5)
        color: Theme.accent
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
