import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The warning that Rosetta 2 is missing on Apple silicon, with its install button.
Card {
    id: root
    property WindowsGamesModel games

    h: 22
    v: 16
    implicitHeight: row.implicitHeight + 2 * v

    RowLayout {
        id: row
        width: parent.width
        spacing: 14

        SymbolIcon {
            Layout.alignment: Qt.AlignVCenter
            symbol: "exclamationmark.triangle.fill"
            size: 20
            color: Theme.medium
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 3
            Text {
                text: "Rosetta 2 is not installed"
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-SmBld", 14.5)
                color: Theme.text
            }
            Text {
                Layout.fillWidth: true
                text: "CrossOver, Whisky, Steam and most Windows games need it on Apple silicon."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ZorFont.get("IBMPlexSans", 12.5)
                color: Theme.textMuted
            }
        }
        ZorButtonStyle {
            id: install
            objectName: "installRosetta"
            Layout.alignment: Qt.AlignVCenter
            text: "Install Rosetta"
            enabled: !root.games.installingRosetta
            onClicked: root.games.installRosetta()
            contentItem: Row {
                spacing: 6
                BusyIndicator {
                    objectName: "rosettaSpinner"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.games.installingRosetta
                    running: visible
                    width: 14
                    height: 14
                    padding: 0
                    palette.dark: Theme.onAccent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: install.text
                    textFormat: Text.PlainText
                    font: install.font
                    color: Theme.onAccent
                }
            }
        }
    }
}
