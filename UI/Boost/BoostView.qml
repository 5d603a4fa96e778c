pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import QtQuick.Window
import Zorvek

// The Game boost page: the running session, what a boost does, and the games
// found on the Mac, each with its Boost button and Auto switch.
Item {
    id: page
    property AppModel app
    readonly property BoostModel boost: app ? app.boost : null

    GameListModel {
        id: gameRows
        model: page.app
    }
    SessionTexts {
        id: texts
        boost: page.boost
    }

    FolderDialog {
        id: picker
        objectName: "gamePicker"
        title: "Add game"
        acceptLabel: "Add game"
        parentWindow: page.Window.window
        currentFolder: page.boost ? page.boost.pickFolder : ""
        onAccepted: page.boost.addGameAt(selectedFolder)
    }
    Connections {
        target: page.boost
        function onGamePickRequested() {
            picker.open()
        }
    }

    Flickable {
        id: scroll
        objectName: "boostScroll"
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
                title: "Game boost"
                subtitle: "While a game runs: background apps slowed down, the Mac kept awake, all undone when it quits"
                trailing: [
                    ZorButtonStyle {
                        objectName: "rescan"
                        text: "Rescan"
                        kind: ZorButtonStyle.Secondary
                        onClicked: page.boost.rescan()
                    },
                    ZorButtonStyle {
                        id: addButton
                        objectName: "addGame"
                        text: "Add game"
                        kind: ZorButtonStyle.Primary
                        onClicked: page.boost.addGame()
                        contentItem: Row {
                            spacing: 6
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: "plus"
                                size: 13
                                color: Theme.onAccent
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: addButton.text
                                textFormat: Text.PlainText
                                font: addButton.font
                                color: Theme.onAccent
                            }
                        }
                    }
                ]
            }

            Rise {
                index: 0
                Layout.fillWidth: true
                implicitHeight: session.implicitHeight
                SessionCard {
                    id: session
                    objectName: "sessionCard"
                    width: parent.width
                    boost: page.boost
                }
            }

            Rise {
                index: 1
                Layout.fillWidth: true
                implicitHeight: options.implicitHeight
                Card {
                    id: options
                    objectName: "optionsCard"
                    width: parent.width
                    h: 22
                    v: 18
                    implicitHeight: optionsColumn.implicitHeight + 2 * v
                    ColumnLayout {
                        id: optionsColumn
                        width: parent.width
                        spacing: 14
                        CardTitle {
                            Layout.fillWidth: true
                            icon: "slider.horizontal.3"
                            title: "What boost does"
                        }
                        OptionRow {
                            objectName: "throttleBackgroundApps"
                            Layout.fillWidth: true
                            title: "Slow down background apps"
                            detail: "Browsers, cloud sync, Slack, Teams, launchers' web helpers. Voice chat, OBS and music are never touched."
                            isOn: page.boost.throttleBackgroundApps
                            onToggled: on => page.boost.setOption("throttleBackgroundApps", on)
                        }
                        OptionRow {
                            objectName: "throttleSystemJobs"
                            Layout.fillWidth: true
                            title: "Slow down macOS analysis jobs"
                            detail: "Photos and media analysis, Spotlight workers, iCloud sync: the usual causes of sudden CPU spikes."
                            isOn: page.boost.throttleSystemJobs
                            onToggled: on => page.boost.setOption("throttleSystemJobs", on)
                        }
                        OptionRow {
                            objectName: "throttleAllOtherApps"
                            Layout.fillWidth: true
                            title: "Slow down every other open app"
                            detail: "Stronger: all other windows' apps, except the protected ones. Off by default."
                            isOn: page.boost.throttleAllOtherApps
                            onToggled: on => page.boost.setOption("throttleAllOtherApps", on)
                        }
                        OptionRow {
                            objectName: "keepAwake"
                            Layout.fillWidth: true
                            title: "Keep the Mac awake"
                            detail: "No display or system sleep while the game runs (controller games don't touch the mouse)."
                            isOn: page.boost.keepAwake
                            onToggled: on => page.boost.setOption("keepAwake", on)
                        }
                        Text {
                            objectName: "note"
                            Layout.fillWidth: true
                            text: texts.note
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: ZorFont.get("IBMPlexSans", 12.5)
                            color: Theme.textMuted
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                SectionLabel {
                    objectName: "gamesHeading"
                    Layout.alignment: Qt.AlignVCenter
                    text: gameRows.heading
                }
                BusyIndicator {
                    objectName: "scanning"
                    Layout.alignment: Qt.AlignVCenter
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                    padding: 0
                    visible: page.boost.scanning
                    running: visible
                    palette.dark: Theme.accent
                }
                Item {
                    Layout.fillWidth: true
                }
                Text {
                    Layout.alignment: Qt.AlignVCenter
                    text: "Auto: boost starts by itself when the game opens"
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans", 12)
                    color: Theme.textMuted
                }
            }

            Card {
                objectName: "noGames"
                visible: gameRows.count === 0 && !page.boost.scanning
                Layout.fillWidth: true
                h: 22
                v: 18
                implicitHeight: emptyText.implicitHeight + 2 * v
                Text {
                    id: emptyText
                    width: parent.width
                    text: "No games found in Applications or Steam. Use Add game to pick one (CrossOver, Whisky and Steam count too)."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: ZorFont.get("IBMPlexSans", 13.5)
                    color: Theme.textMuted
                }
            }

            Flow {
                id: grid
                objectName: "gameGrid"
                // Columns of 250 to 400 points, 14 apart, as many as fit.
                readonly property int columns: Math.max(1, Math.floor((width + spacing) / (250 + spacing)))
                readonly property real cell: Math.min(400, (width - (columns - 1) * spacing) / columns)
                visible: gameRows.count > 0
                Layout.fillWidth: true
                spacing: 14
                Repeater {
                    model: gameRows
                    delegate: Item {
                        id: slot
                        required property int index
                        required property string name
                        required property string path
                        required property string source
                        required property bool sourcePlain
                        required property string status
                        required property bool active
                        required property bool autoOn
                        required property bool removable
                        width: grid.cell
                        height: gameCard.implicitHeight
                        Rise {
                            index: slot.index + 2
                            width: slot.width
                            height: slot.height
                            GameCard {
                                id: gameCard
                                objectName: "game-" + slot.name
                                width: slot.width
                                boost: page.boost
                                games: gameRows
                                name: slot.name
                                path: slot.path
                                source: slot.source
                                sourcePlain: slot.sourcePlain
                                status: slot.status
                                active: slot.active
                                autoOn: slot.autoOn
                                removable: slot.removable
                            }
                        }
                    }
                }
            }
        }
    }
}
