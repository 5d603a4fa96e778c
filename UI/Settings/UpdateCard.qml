import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Updates card: the running version, the last check's outcome, the notes of a
// newer release and the buttons that check and install.
Card {
    id: card
    property UpdateModel updates

    h: 22
    v: 18
    implicitHeight: body.implicitHeight + 2 * v

    ColumnLayout {
        id: body
        width: parent.width
        spacing: 10

        CardTitle {
            Layout.fillWidth: true
            icon: "arrow.down.circle"
            title: "Updates"
            Text {
                objectName: "updateVersion"
                text: "v" + card.updates.current
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-SmBld", 12.5)
                color: Theme.text
            }
        }
        Text {
            objectName: "updateStatus"
            Layout.fillWidth: true
            text: card.updates.status
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 13)
            color: Theme.textMuted
        }
        Text {
            objectName: "updateNotes"
            Layout.fillWidth: true
            visible: text !== ""
            text: card.updates.notesText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 12.5)
            color: Theme.textSecondary
        }
        RowLayout {
            spacing: 8
            SmallButtonStyle {
                objectName: "checkUpdates"
                Layout.alignment: Qt.AlignVCenter
                text: "Check for updates"
                enabled: !card.updates.busy
                onClicked: card.updates.check()
            }
            SmallButtonStyle {
                objectName: "installUpdate"
                Layout.alignment: Qt.AlignVCenter
                visible: card.updates.availableVersion !== undefined
                primary: true
                text: "Download and install"
                enabled: !card.updates.busy && card.updates.installable
                onClicked: card.updates.install()
            }
            BusyIndicator {
                objectName: "updateSpinner"
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                padding: 0
                visible: card.updates.busy
                running: visible
                palette.dark: Theme.accent
            }
        }
        Text {
            Layout.fillWidth: true
            text: "Releases are signed by Zorvek and checked (signature, size and checksum) before they're installed."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 12)
            color: Theme.textMuted
        }
    }
}
