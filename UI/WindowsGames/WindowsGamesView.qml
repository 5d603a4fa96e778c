pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Windows-games page: the Rosetta warning on Apple silicon without it, the
// compatibility tools on this Mac, every CrossOver and Whisky bottle with its
// programs and settings, and the guide. Each visit rescans.
Item {
    id: page
    property AppModel app
    readonly property WindowsGamesModel games: app.windowsGames

    ToolRows {
        id: toolRows
        model: page.app
    }
    BottleRows {
        id: bottleRows
        model: page.app
    }

    Component.onCompleted: page.games.load()

    Flickable {
        id: scroll
        objectName: "windowsScroll"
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
                title: "Windows games"
                subtitle: "CrossOver, Whisky and Game Porting Toolkit: what you have, your bottles, and what to change"
                trailing: [
                    ZorButtonStyle {
                        objectName: "refresh"
                        text: "Refresh"
                        kind: ZorButtonStyle.Secondary
                        onClicked: page.games.load()
                    }
                ]
            }

            RosettaCard {
                objectName: "rosettaCard"
                Layout.fillWidth: true
                visible: page.games.rosettaMissing
                games: page.games
            }

            SectionLabel {
                text: "Tools on this Mac"
            }

            GridLayout {
                id: toolGrid
                objectName: "toolGrid"
                Layout.fillWidth: true
                columns: Math.max(1, Math.floor((width + columnSpacing) / (300 + columnSpacing)))
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: toolRows
                    Rise {
                        id: toolCell
                        required property int index
                        required property string key
                        required property string name
                        required property string note
                        required property string tag
                        required property int tagKind
                        required property bool installed
                        required property string icon
                        objectName: "tool-" + key
                        index: toolCell.index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 300
                        Layout.alignment: Qt.AlignTop
                        implicitHeight: toolCard.implicitHeight
                        ToolCard {
                            id: toolCard
                            width: toolCell.width
                            name: toolCell.name
                            note: toolCell.note
                            tag: toolCell.tag
                            tagKind: toolCell.tagKind
                            installed: toolCell.installed
                            icon: toolCell.icon
                        }
                    }
                }
            }

            SectionLabel {
                objectName: "bottlesLabel"
                text: page.games.bottlesLabel
            }

            Card {
                objectName: "noBottles"
                Layout.fillWidth: true
                visible: page.games.noBottles
                h: 22
                v: 16
                implicitHeight: noBottlesText.implicitHeight + 2 * v
                Text {
                    id: noBottlesText
                    width: parent.width
                    text: "No CrossOver or Whisky bottles found."
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans", 13.5)
                    color: Theme.textMuted
                }
            }

            Repeater {
                model: bottleRows
                Item {
                    id: bottleCell
                    required property string key
                    required property string name
                    required property string app
                    required property string programs
                    required property var settings
                    objectName: "bottle-" + key
                    Layout.fillWidth: true
                    implicitHeight: bottleCard.implicitHeight
                    BottleCard {
                        id: bottleCard
                        width: bottleCell.width
                        name: bottleCell.name
                        app: bottleCell.app
                        programs: bottleCell.programs
                        settings: bottleCell.settings
                        onOpenFolder: page.games.openFolder(bottleCell.key)
                    }
                }
            }

            SectionLabel {
                text: "What to change, and where"
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: page.games.guide
                    GuideRow {
                        required property var modelData
                        required property int index
                        objectName: "guide-" + index
                        Layout.fillWidth: true
                        title: modelData.title
                        text: modelData.text
                    }
                }
            }
        }
    }
}
