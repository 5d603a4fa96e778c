import QtQuick
import Zorvek

// A small capsule label in capitals.
Item {
    id: root
    property string text
    property int kind: TagKind.Plain
    // The colour of an outline or filled tag.
    property color tint: Theme.accent

    readonly property color ink: kind === TagKind.Filled ? Theme.onAccent
                               : kind === TagKind.Outline ? tint : Theme.textMuted

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 5

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: root.kind === TagKind.Filled ? root.tint
             : root.kind === TagKind.Outline ? Theme.alpha(root.tint, 0.06) : "transparent"
        border.width: 1
        border.color: root.kind === TagKind.Filled ? root.tint
                    : root.kind === TagKind.Outline ? Theme.alpha(root.tint, 0.85) : Theme.border
    }
    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        text: root.text.toUpperCase()
        textFormat: Text.PlainText
        font: ZorFont.get("IBMPlexSans-SmBld", 10.5, 0.5)
        color: root.ink
    }
}
