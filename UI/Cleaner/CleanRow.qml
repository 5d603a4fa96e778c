import QtQuick
import QtQuick.Layouts
import Zorvek

// One cleanable category: its symbol, title (tagged "Optional" when the cleaner
// does not pick it by itself), what it cleans and its caution, its size and item
// count, and the switch that puts it in or out of the selection.
Card {
    id: row
    // The category's fields: id, title, detail, icon, recommended, caution.
    property var category
    property bool selected: false
    property string bytesText
    property string countText
    // Nothing to clean: drawn faded, the switch disabled.
    property bool empty: false
    signal toggle()

    h: 20
    v: 15
    implicitHeight: content.implicitHeight + 2 * v
    opacity: empty ? 0.55 : 1

    RowLayout {
        id: content
        width: parent.width
        spacing: 14

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 36
            implicitHeight: 36
            radius: 18
            color: Theme.alpha(Theme.accent, 0.08)
            SymbolIcon {
                anchors.centerIn: parent
                symbol: row.category.icon
                size: 15
                color: Theme.accent
            }
        }

        // Wrapped texts in a column of the width the row leaves them.
        Item {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            implicitHeight: texts.implicitHeight

            Column {
                id: texts
                width: parent.width
                spacing: 3

                Row {
                    spacing: 8
                    Text {
                        objectName: "title"
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.category.title
                        textFormat: Text.PlainText
                        font: ZorFont.get("IBMPlexSans-SmBld", 14.5)
                        color: Theme.text
                    }
                    Tag {
                        objectName: "optional"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !row.category.recommended
                        text: "Optional"
                        kind: TagKind.Outline
                        tint: Theme.medium
                    }
                }
                Text {
                    objectName: "detail"
                    width: parent.width
                    text: row.category.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: ZorFont.get("IBMPlexSans", 12.5)
                    color: Theme.textMuted
                }
                Text {
                    objectName: "caution"
                    width: parent.width
                    visible: row.category.caution.length > 0
                    text: visible ? caution.html : ""
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    font: ZorFont.get("IBMPlexSans", 12.5)
                    color: Theme.textMuted
                    RunOnText {
                        id: caution
                        label: "Watch out: "
                        labelColor: Theme.medium
                        text: row.category.caution
                    }
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                objectName: "bytes"
                Layout.alignment: Qt.AlignRight
                text: row.bytesText
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-SmBld", 14.5)
                color: Theme.text
            }
            Text {
                objectName: "count"
                Layout.alignment: Qt.AlignRight
                text: row.countText
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans", 11.5)
                color: Theme.textMuted
            }
        }

        ZorToggle {
            objectName: "switch"
            Layout.alignment: Qt.AlignVCenter
            isOn: row.selected
            disabled: row.empty
            onClicked: row.toggle()
        }
    }
}
