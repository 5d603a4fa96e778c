pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Startup-items page: every third-party launch agent and daemon, each with its
// switch; a note on what is managed elsewhere; the way to Login Items.
Item {
    id: page
    property AppModel app
    readonly property StartupModel startup: app ? app.startup : null

    StartupListModel {
        id: rows
        model: page.app
    }

    Component.onCompleted: page.startup.load()

    Flickable {
        id: scroll
        objectName: "startupScroll"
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
            spacing: 20

            PageHeader {
                Layout.fillWidth: true
                title: "Startup items"
                subtitle: "Background helpers that start with your Mac. Turning one off is fully reversible"
                trailing: [
                    ZorButtonStyle {
                        objectName: "refresh"
                        text: "Refresh"
                        kind: ZorButtonStyle.Secondary
                        onClicked: page.startup.load()
                    },
                    ZorButtonStyle {
                        objectName: "loginItems"
                        text: "Login Items settings"
                        kind: ZorButtonStyle.Secondary
                        onClicked: page.startup.openLoginItems()
                    }
                ]
            }

            Text {
                objectName: "note"
                Layout.fillWidth: true
                text: "Apps you added as login items, and items apps register through macOS, are managed in System Settings › General › Login Items. Apple's own services are not listed."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ZorFont.get("IBMPlexSans", 13)
                color: Theme.textMuted
            }

            Card {
                objectName: "emptyStartup"
                visible: rows.count === 0
                Layout.fillWidth: true
                h: 22
                v: 18
                implicitHeight: emptyText.implicitHeight + 36
                Text {
                    id: emptyText
                    width: parent.width
                    text: "No third-party launch agents or helpers found."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: ZorFont.get("IBMPlexSans", 13.5)
                    color: Theme.textMuted
                }
            }

            Column {
                objectName: "startupList"
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: rows
                    delegate: Item {
                        id: slot
                        required property string key
                        required property string label
                        required property string detail
                        required property string scopeTag
                        required property bool admin
                        required property bool off
                        required property bool busy
                        required property string icon
                        required property int index
                        width: parent ? parent.width : 0
                        implicitHeight: row.implicitHeight

                        Rise {
                            index: slot.index
                            width: slot.width
                            height: row.implicitHeight
                            StartupRow {
                                id: row
                                objectName: "job-" + slot.key
                                width: slot.width
                                label: slot.label
                                detail: slot.detail
                                scopeTag: slot.scopeTag
                                admin: slot.admin
                                off: slot.off
                                busy: slot.busy
                                icon: slot.icon
                                onToggled: page.startup.toggle(slot.key)
                                onRevealed: page.startup.reveal(slot.key)
                            }
                        }
                    }
                }
            }
        }
    }
}
