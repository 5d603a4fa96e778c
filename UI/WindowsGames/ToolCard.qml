import QtQuick
import QtQuick.Layouts
import Zorvek

// One compatibility tool: its application's icon (or whether it is installed),
// its name with its status tag, and its note.
Card {
    id: root
    property string name
    property string note
    property string tag
    property int tagKind: TagKind.Plain
    property bool installed: false
    // The application's icon file; empty for none.
    property string icon

    h: 16
    v: 14
    implicitHeight: row.implicitHeight + 2 * v

    RowLayout {
        id: row
        width: parent.width
        spacing: 12

        Item {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 38
            Layout.preferredHeight: 38
            Image {
                id: picture
                objectName: "toolIcon"
                anchors.fill: parent
                visible: status === Image.Ready
                source: BundleIcons.source(root.icon)
                sourceSize.width: 76
                sourceSize.height: 76
                fillMode: Image.Stretch
                asynchronous: true
                smooth: true
                mipmap: true
            }
            SymbolIcon {
                objectName: "toolSymbol"
                anchors.centerIn: parent
                visible: !picture.visible
                symbol: root.installed ? "checkmark.seal.fill" : "circle.dashed"
                size: 22
                color: root.installed ? Theme.accent : Theme.textMuted
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 3
            Row {
                spacing: 6
                Text {
                    objectName: "toolName"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.name
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-SmBld", 14)
                    color: Theme.text
                }
                Tag {
                    objectName: "toolTag"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.tag
                    kind: root.tagKind
                    tint: Theme.accent
                }
            }
            Text {
                Layout.fillWidth: true
                text: root.note
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ZorFont.get("IBMPlexSans", 12)
                color: Theme.textMuted
            }
        }
    }
}
