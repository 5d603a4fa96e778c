import QtQuick
import QtQuick.Layouts
import Zorvek

// The title block at the top of a page: title with an optional accessory beside it,
// the subtitle under it, and page controls on the right.
RowLayout {
    id: root
    property string title
    property string subtitle
    property alias accessory: accessoryRow.data
    property alias trailing: trailingRow.data
    property color foreground: Theme.text

    spacing: 8

    ColumnLayout {
        Layout.alignment: Qt.AlignTop | Qt.AlignLeft
        spacing: 8
        RowLayout {
            spacing: 14
            Text {
                objectName: "title"
                text: root.title
                textFormat: Text.PlainText
                font: ZorFont.get("ManropeExtraLight-Bold", 27)
                color: root.foreground
                Layout.alignment: Qt.AlignVCenter
            }
            Row {
                id: accessoryRow
                Layout.alignment: Qt.AlignVCenter
                spacing: 8
            }
        }
        Text {
            text: root.subtitle
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexSans", 14)
            color: Theme.textMuted
            visible: text.length > 0
        }
    }
    Item { Layout.fillWidth: true }
    Row {
        id: trailingRow
        Layout.alignment: Qt.AlignTop | Qt.AlignRight
        spacing: 10
    }
}
