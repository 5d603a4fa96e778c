import QtQuick
import QtQuick.Layouts
import Zorvek

// One guide card: what to change, and where.
Card {
    id: root
    property string title
    property string text

    h: 20
    v: 14
    implicitHeight: lines.implicitHeight + 2 * v

    ColumnLayout {
        id: lines
        width: parent.width
        spacing: 4
        Text {
            objectName: "guideTitle"
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexSans-SmBld", 14)
            color: Theme.text
        }
        Text {
            objectName: "guideText"
            Layout.fillWidth: true
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 13)
            color: Theme.textMuted
        }
    }
}
