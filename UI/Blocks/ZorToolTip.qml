import QtQuick
import QtQuick.Controls.Basic
import Zorvek

// A tooltip in the design system's colours, corner radius and font.
ToolTip {
    id: tip
    delay: 600
    padding: 0
    topPadding: 6
    bottomPadding: 6
    leftPadding: 10
    rightPadding: 10
    font: ZorFont.get("IBMPlexSans-Medm", 12)
    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        color: Theme.text
    }
    background: Rectangle {
        radius: 8
        color: Theme.fieldHover
        border.width: 1
        border.color: Theme.border
    }
}
