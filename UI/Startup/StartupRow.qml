import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// One launchd job: its symbol, label with the scope's tags, the program, and the
// switch. Its context menu shows the job's property list in the Finder.
Item {
    id: root
    property string label
    property string detail
    property string scopeTag
    property bool admin: false
    property bool off: false
    property bool busy: false
    property string icon
    signal toggled()
    signal revealed()

    implicitHeight: card.implicitHeight

    Card {
        id: card
        width: root.width
        h: 20
        v: 14
        implicitHeight: line.implicitHeight + 2 * v

        RowLayout {
            id: line
            width: parent.width
            spacing: 14

            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: 34
                Layout.preferredHeight: 34
                radius: 17
                color: Theme.subtleFill
                SymbolIcon {
                    objectName: "icon"
                    anchors.centerIn: parent
                    symbol: root.icon
                    size: 15
                    color: root.off ? Theme.textMuted : Theme.accent
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: true
                spacing: 3
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        objectName: "label"
                        Layout.maximumWidth: line.width * 0.55
                        text: root.label
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font: ZorFont.get("IBMPlexSans-SmBld", 14)
                        color: Theme.text
                    }
                    Tag {
                        objectName: "scopeTag"
                        text: root.scopeTag
                        kind: TagKind.Plain
                    }
                    Tag {
                        objectName: "adminTag"
                        visible: root.admin
                        text: "Admin"
                        kind: TagKind.Plain
                    }
                    Tag {
                        objectName: "offTag"
                        visible: root.off
                        text: "Off"
                        kind: TagKind.Outline
                        tint: Theme.medium
                    }
                    Item { Layout.fillWidth: true }
                }
                Text {
                    objectName: "detail"
                    Layout.fillWidth: true
                    text: root.detail
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideMiddle
                    font: ZorFont.get("IBMPlexMono-Regular", 11.5)
                    color: Theme.textMuted
                }
            }
            ZorToggle {
                objectName: "switch"
                Layout.alignment: Qt.AlignVCenter
                isOn: !root.off
                busy: root.busy
                onClicked: root.toggled()
            }
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    Menu {
        id: menu
        objectName: "menu"
        MenuItem {
            objectName: "showPlist"
            text: "Show plist in Finder"
            onTriggered: root.revealed()
        }
    }
}
