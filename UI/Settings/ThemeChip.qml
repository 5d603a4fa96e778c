import QtQuick
import QtQuick.Controls.Basic
import Zorvek

// One colour theme to choose: its swatch and name, lit while it is the chosen one.
Button {
    id: chip
    property string label
    property color swatch
    property bool selected: false

    leftPadding: 16
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    opacity: down ? 0.8 : 1

    contentItem: Row {
        spacing: 10
        Item {
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            SoftShadow {
                anchors.fill: parent
                visible: chip.selected
                radius: 15
                cornerRadius: 9
                color: Theme.alpha(chip.swatch, 0.8)
            }
            Rectangle {
                anchors.fill: parent
                radius: 9
                color: chip.swatch
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexSans-SmBld", 13.5)
            color: Theme.text
        }
    }
    background: Rectangle {
        radius: 10
        color: chip.selected ? Qt.rgba(chip.swatch.r, chip.swatch.g, chip.swatch.b, 0.12) : Theme.field
        border.width: 1
        border.color: chip.selected ? chip.swatch : Theme.border
    }
}
