import QtQuick
import Zorvek

// One fact of the hardware in an inner panel: its icon and heading, the value on
// one line (selectable, to copy it), and a secondary line.
Inset {
    id: root
    property string icon
    property string title
    property string value
    property string sub

    h: 16
    v: 11
    implicitWidth: 2 * h

    Column {
        width: parent.width
        spacing: 3

        Row {
            spacing: 8
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: root.icon
                size: 12
                color: Theme.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-SmBld", 14)
                color: Theme.text
            }
        }
        // The value is drawn cut at the end; a transparent copy of it over the
        // drawing takes the selection.
        Item {
            width: parent.width
            height: valueText.implicitHeight
            Text {
                id: valueText
                objectName: "value"
                width: parent.width
                text: root.value
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans", 14.5)
                color: Theme.text
            }
            TextEdit {
                objectName: "valueSelect"
                anchors.fill: parent
                clip: true
                readOnly: true
                selectByMouse: true
                persistentSelection: false
                text: root.value
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.NoWrap
                font: valueText.font
                color: "transparent"
                selectionColor: Theme.alpha(Theme.accent, 0.35)
                selectedTextColor: Theme.text
            }
        }
        Text {
            objectName: "sub"
            width: parent.width
            text: root.sub
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: ZorFont.get("IBMPlexSans", 12.5)
            color: Theme.textMuted
        }
    }
}
