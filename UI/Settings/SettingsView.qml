import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Settings page: the account, updates, look and behaviour. Its own state is
// built afresh each time the page is shown.
Item {
    id: page
    property AppModel app
    readonly property UpdateModel updates: app ? app.updates : null
    readonly property AccountModel account: app ? app.account : null

    SettingsModel {
        id: pageSettings
    }

    Flickable {
        id: scroll
        objectName: "settingsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 40 + 110
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: PageScrollBar {}

        ColumnLayout {
            id: column
            x: 36
            y: 40
            width: scroll.width - 72
            spacing: 18

            PageHeader {
                Layout.fillWidth: true
                title: "Settings"
                subtitle: "Updates, look and behaviour"
            }
            AccountCard {
                objectName: "accountCard"
                Layout.fillWidth: true
                account: page.account
            }
            UpdateCard {
                objectName: "updateCard"
                Layout.fillWidth: true
                updates: page.updates
            }
            LookCard {
                objectName: "lookCard"
                Layout.fillWidth: true
                app: page.app
                settings: pageSettings
            }
            BehaviourCard {
                objectName: "behaviourCard"
                Layout.fillWidth: true
                app: page.app
                settings: pageSettings
            }
        }
    }
}
