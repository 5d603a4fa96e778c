import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// One game's tile: its icon, name, source and status, the Boost (or End) button
// and its Auto switch; a right click offers Show in Finder and, for a game the
// user added, Remove from list.
Card {
    id: card
    property BoostModel boost
    property GameListModel games
    property string name
    property string path
    property string source
    property bool sourcePlain: false
    property string status
    property bool active: false
    property bool autoOn: false
    property bool removable: false

    h: 16
    v: 14
    implicitHeight: column.implicitHeight + 2 * v

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            GameIcon {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                Layout.alignment: Qt.AlignVCenter
                path: card.path
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 3
                Text {
                    objectName: "name"
                    Layout.fillWidth: true
                    text: card.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: ZorFont.get("IBMPlexSans-SmBld", 14.5)
                    color: Theme.text
                }
                Row {
                    spacing: 6
                    Tag {
                        objectName: "sourceTag"
                        text: card.source
                        kind: card.sourcePlain ? TagKind.Plain : TagKind.Outline
                        tint: Theme.accent
                    }
                    Tag {
                        objectName: "statusTag"
                        visible: card.status.length > 0
                        text: card.status
                        kind: card.active ? TagKind.Filled : TagKind.Plain
                        tint: Theme.accent
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SmallButtonStyle {
                id: boostButton
                objectName: card.active ? "end" : "boost"
                text: card.active ? "End" : "Boost"
                primary: !card.active
                onClicked: card.active ? card.boost.stop() : card.boost.boost(card.path)
                contentItem: Row {
                    spacing: 4
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !card.active
                        symbol: "bolt.fill"
                        size: 12
                        color: Theme.onAccent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: boostButton.text
                        textFormat: Text.PlainText
                        font: boostButton.font
                        color: boostButton.primary ? Theme.onAccent : Theme.text
                    }
                }
            }
            Item {
                Layout.fillWidth: true
            }
            Text {
                Layout.alignment: Qt.AlignVCenter
                text: "Auto"
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-Medm", 12)
                color: Theme.textMuted
            }
            ZorToggle {
                objectName: "auto"
                Layout.alignment: Qt.AlignVCenter
                scale: 0.85
                isOn: card.autoOn
                onClicked: card.boost.toggleAuto(card.path)
            }
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    Menu {
        id: menu
        objectName: "gameMenu"
        MenuItem {
            objectName: "showInFinder"
            text: "Show in Finder"
            onTriggered: card.games.reveal(card.path)
        }
        MenuItem {
            objectName: "removeFromList"
            visible: card.removable
            height: visible ? implicitHeight : 0
            text: "Remove from list"
            onTriggered: card.boost.remove(card.path)
        }
    }
}
