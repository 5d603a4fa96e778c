import QtQuick
import Zorvek

// A text link with an arrow: it lights up in the accent under the pointer and the
// arrow slides right. The whole padded rectangle takes the click.
Item {
    id: root
    property string title
    property bool hovered: area.containsMouse
    signal clicked()

    readonly property color ink: hovered ? Theme.accent : Theme.text

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 8

    Row {
        id: row
        y: 4
        spacing: 6
        Text {
            id: label
            objectName: "title"
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexSans-Medm", 13.5)
            color: root.ink
            Behavior on color { ColorAnimation { duration: 150; easing: Motion.easeOut } }
        }
        SymbolIcon {
            objectName: "arrow"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "arrow.right"
            size: 11
            color: label.color
            transform: Translate {
                objectName: "shift"
                x: root.hovered ? 3 : 0
                Behavior on x { NumberAnimation { duration: 150; easing: Motion.easeOut } }
            }
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
    activeFocusOnTab: true
    Keys.onSpacePressed: root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    FocusRing {
        shown: root.activeFocus
        cornerRadius: 6
    }
}
