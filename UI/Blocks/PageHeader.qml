import QtQuick
import QtQuick.Layouts
import Zorvek

// The title block at the top of a page: title with an optional accessory beside it,
// the subtitle under it, and page controls on the right. On a narrow page the
// subtitle wraps and the title is cut at its end; when the controls would leave
// the title block too little room, they move under it. The two parts are placed
// from the header's own width, so a page that narrows (the Ask panel opening)
// lays its header out again at once.
Item {
    id: root
    property string title
    property string subtitle
    property alias accessory: accessoryRow.data
    property alias trailing: trailingRow.data
    property color foreground: Theme.text
    readonly property bool hasTrailing: trailingRow.implicitWidth > 0
    // The controls sit under the title block instead of beside it.
    readonly property bool stacked: hasTrailing
        && width - trailingRow.implicitWidth - 8 < Math.min(titleBlock.implicitWidth, 320)

    implicitWidth: titleBlock.implicitWidth + (hasTrailing ? 8 + trailingRow.implicitWidth : 0)
    implicitHeight: stacked ? titleBlock.height + 14 + trailingRow.implicitHeight
                            : Math.max(titleBlock.height, trailingRow.implicitHeight)

    ColumnLayout {
        id: titleBlock
        width: root.stacked || !root.hasTrailing ? root.width : Math.max(0, root.width - trailingRow.implicitWidth - 8)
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
        x: root.stacked ? 0 : root.width - width
        y: root.stacked ? titleBlock.height + 14 : 0
        spacing: 10
    }
}
