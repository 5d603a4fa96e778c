import QtQuick
import Zorvek

// A small upper-case section heading.
Item {
    id: root
    property string text
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        objectName: "label"
        text: root.text.toUpperCase()
        textFormat: Text.PlainText
        font: ZorFont.get("IBMPlexMono-Medium", 10.5, 1.1)
        color: Theme.textMuted
    }
}
