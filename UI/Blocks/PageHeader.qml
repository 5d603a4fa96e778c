import QtQuick
import QtQuick.Layouts
import Zorvek

// The title block at the top of a page: title with an optional accessory beside it,
// the subtitle under it, and page controls on the right. On a narrow page the
// subtitle wraps and the title is cut at its end; when the controls would leave
// the title block too little room, they move under it.
GridLayout {
    id: root
    property string title
    property string subtitle
    property alias accessory: accessoryRow.data
    property alias trailing: trailingRow.data
    property color foreground: Theme.text
    // The controls sit under the title block instead of beside it.
    readonly property bool stacked: trailingRow.implicitWidth > 0
        && width - trailingRow.implicitWidth - columnSpacing < Math.min(titleBlock.implicitWidth, 320)

    columns: stacked ? 1 : 2
    columnSpacing: 8
    rowSpacing: 14

    ColumnLayout {
        id: titleBlock
        Layout.alignment: Qt.AlignTop | Qt.AlignLeft
        Layout.fillWidth: true
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            Text {
                objectName: "title"
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: ZorFont.get("ManropeExtraLight-Bold", 27)
                color: root.foreground
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: true
                // Whole points: a width rounded down would cut the last letter.
                Layout.maximumWidth: Math.ceil(implicitWidth)
            }
            Row {
                id: accessoryRow
                Layout.alignment: Qt.AlignVCenter
                spacing: 8
            }
            Item { Layout.fillWidth: true }
        }
        Text {
            objectName: "subtitle"
            text: root.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 14)
            color: Theme.textMuted
            visible: text.length > 0
            Layout.fillWidth: true
        }
    }
    Row {
        id: trailingRow
        Layout.alignment: Qt.AlignTop | (root.stacked ? Qt.AlignLeft : Qt.AlignRight)
        spacing: 10
    }
}
