import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Behaviour card: the menu-bar mode, open at login, the admin helper, and the
// data folder and website.
Card {
    id: card
    property AppModel app
    property SettingsModel settings

    h: 22
    v: 18
    implicitHeight: body.implicitHeight + 2 * v

    ColumnLayout {
        id: body
        width: parent.width
        spacing: 14

        CardTitle {
            Layout.fillWidth: true
            icon: "gearshape"
            title: "Behaviour"
        }
        OptionRow {
            objectName: "menuBarOption"
            Layout.fillWidth: true
            title: "Menu bar"
            detail: "Live CPU, GPU, temperature and ping in the menu bar, with quick boost and Ask Zor. Closing the window keeps Zorvek there."
            isOn: card.app.menuBar.value
            onToggled: on => card.app.menuBar.value = on
        }
        OptionRow {
            objectName: "loginOption"
            Layout.fillWidth: true
            title: "Open at login"
            detail: "Start Zorvek (in the menu bar) when you log in."
            isOn: card.settings.loginItem
            onToggled: on => card.settings.loginItem = on
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 3
                Text {
                    text: "Admin helper"
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-SmBld", 14)
                    color: Theme.text
                }
                Text {
                    objectName: "helperStatus"
                    Layout.fillWidth: true
                    text: "Approve once instead of typing your password for power, network and system changes. "
                          + card.settings.helperStatus
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: ZorFont.get("IBMPlexSans", 12.5)
                    color: Theme.textMuted
                }
            }
            SmallButtonStyle {
                objectName: "helperButton"
                Layout.alignment: Qt.AlignVCenter
                primary: !card.settings.helperEnabled
                text: card.settings.helperEnabled ? "Remove" : "Install"
                onClicked: card.settings.helperEnabled ? card.settings.removeHelper() : card.settings.installHelper()
            }
        }
        Text {
            objectName: "settingsNote"
            Layout.fillWidth: true
            visible: card.settings.note !== undefined
            text: card.settings.note ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 12.5)
            color: Theme.medium
        }
        RowLayout {
            spacing: 8
            SmallButtonStyle {
                objectName: "openDataFolder"
                Layout.alignment: Qt.AlignVCenter
                text: "Open data folder"
                onClicked: card.settings.openDataFolder()
            }
            SmallButtonStyle {
                objectName: "openWebsite"
                Layout.alignment: Qt.AlignVCenter
                text: "Zorvek website"
                onClicked: card.settings.openWebsite()
            }
        }
    }
}
