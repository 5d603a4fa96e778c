import QtQuick
import QtQuick.Layouts
import Zorvek

// One check of the health report: its symbol on a tinted badge, the title with
// its tag, what was measured and, for a warning or a problem, what to do.
Item {
    id: root
    property string title
    property string detail
    property string icon
    property color tint: Theme.accent
    property string tagText
    property int tagKind: TagKind.Plain
    // Empty: no fix line.
    property string fix
    // The fix, escaped for rich text.
    property string fixHtml

    implicitHeight: card.implicitHeight

    Card {
        id: card
        width: root.width
        h: 20
        v: 15
        implicitHeight: line.implicitHeight + 2 * v

        RowLayout {
            id: line
            width: parent.width
            spacing: 14

            Rectangle {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 34
                Layout.preferredHeight: 34
                radius: 17
                color: Theme.alpha(root.tint, 0.1)
                SymbolIcon {
                    objectName: "icon"
                    anchors.centerIn: parent
                    symbol: root.icon
                    size: 14
                    color: root.tint
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        objectName: "title"
                        Layout.fillWidth: true
                        text: root.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: ZorFont.get("IBMPlexSans-SmBld", 14.5)
                        color: Theme.text
                    }
                    Tag {
                        objectName: "tag"
                        text: root.tagText
                        kind: root.tagKind
                        tint: root.tint
                    }
                }
                Text {
                    objectName: "detail"
                    Layout.fillWidth: true
                    text: root.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: ZorFont.get("IBMPlexSans", 13.5)
                    color: Theme.textSecondary
                }
                Text {
                    objectName: "fix"
                    Layout.fillWidth: true
                    visible: root.fix.length > 0
                    // Two looks in one wrapping paragraph (bold falls on the
                    // semibold face); the fix comes escaped.
                    text: "<font color=\"" + root.tint + "\"><b>Fix: </b></font>" + root.fixHtml
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap
                    font: ZorFont.get("IBMPlexSans", 13.5)
                    color: Theme.textMuted
                }
            }
        }
    }
}
