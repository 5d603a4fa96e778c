import QtQuick
import QtQuick.Controls.Basic
import Zorvek

// The compact button.
Button {
    id: control
    property bool primary: false

    leftPadding: 11
    rightPadding: 11
    topPadding: 6
    bottomPadding: 6
    font: ZorFont.get("IBMPlexSans-SmBld", 12)
    opacity: !enabled ? 0.4 : down ? 0.7 : 1

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.primary ? Theme.onAccent : Theme.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 8
        color: control.primary ? Theme.accent : Theme.field
        border.width: control.primary ? 0 : 1
        border.color: Theme.border
        FocusRing {
            shown: control.visualFocus
            cornerRadius: 8
        }
    }
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
}
