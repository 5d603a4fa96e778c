pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The menu-bar panel: live gauges, the running boost or a menu to boost a game,
// and the ways back to the window.
Rectangle {
    id: panel
    property AppModel app
    property SystemSampler sampler
    property BoostModel boost
    // For the application's scenes: the main window back in front, or the end.
    signal openRequested()
    signal quitRequested()

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 32
    color: Theme.base

    MenuBarReadout {
        id: readout
        sampler: panel.sampler
    }
    SessionTexts {
        id: session
        boost: panel.boost
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ZorvekMark {
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26 * 349 / 552
                glow: 0.6
            }
            ZorvekWordmark {
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredHeight: 14
                Layout.preferredWidth: 14 * 740 / 164
            }
            Item {
                Layout.fillWidth: true
            }
            LiveBadge {
                Layout.alignment: Qt.AlignVCenter
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: readout.gauges
                delegate: RowLayout {
                    id: gauge
                    required property var modelData
                    objectName: "gauge-" + modelData.title
                    Layout.fillWidth: true
                    spacing: 10
                    Text {
                        Layout.preferredWidth: 52
                        text: gauge.modelData.title
                        textFormat: Text.PlainText
                        font: ZorFont.get("IBMPlexSans", 12.5)
                        color: Theme.textMuted
                    }
                    Item {
                        id: bar
                        Layout.fillWidth: true
                        Layout.preferredHeight: 5
                        Layout.alignment: Qt.AlignVCenter
                        Rectangle {
                            anchors.fill: parent
                            radius: height / 2
                            color: Theme.track
                        }
                        SoftShadow {
                            anchors.fill: fill
                            radius: 3
                            cornerRadius: fill.radius
                            color: Theme.alpha(gauge.modelData.color, 0.5)
                        }
                        Rectangle {
                            id: fill
                            objectName: "fill"
                            height: parent.height
                            width: bar.width * gauge.modelData.fill
                            radius: height / 2
                            color: gauge.modelData.color
                            Behavior on width { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
                        }
                    }
                    Text {
                        objectName: "value"
                        Layout.preferredWidth: 62
                        horizontalAlignment: Text.AlignRight
                        text: gauge.modelData.value
                        textFormat: Text.PlainText
                        font: ZorFont.get("IBMPlexSans-SmBld", 12.5)
                        color: Theme.text
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.border
        }

        RowLayout {
            objectName: "boostRow"
            visible: session.live
            Layout.fillWidth: true
            SymbolIcon {
                Layout.alignment: Qt.AlignVCenter
                symbol: "bolt.fill"
                size: 14
                color: Theme.accent
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Text {
                    objectName: "boostTitle"
                    Layout.fillWidth: true
                    text: session.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: ZorFont.get("IBMPlexSans-SmBld", 13)
                    color: Theme.text
                }
                Text {
                    objectName: "boostLine"
                    Layout.fillWidth: true
                    text: session.panelLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: ZorFont.get("IBMPlexSans", 11.5)
                    color: Theme.textMuted
                }
            }
            SmallButtonStyle {
                objectName: "endBoost"
                Layout.alignment: Qt.AlignVCenter
                text: "End"
                onClicked: panel.boost.stop()
            }
        }

        // "Boost a game": its games open under it inside the panel, which grows to
        // show them, so the menu is never cut by the panel's small window.
        Button {
            id: boostMenu
            objectName: "boostMenu"
            property bool open: false
            visible: !session.live
            enabled: panel.boost.games.length > 0
            flat: true
            padding: 0
            opacity: enabled ? 1 : 0.4
            onClicked: open = !open
            onEnabledChanged: if (!enabled) open = false
            onVisibleChanged: if (!visible) open = false
            contentItem: Row {
                spacing: 6
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "bolt.fill"
                    size: 13
                    color: Theme.text
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Boost a game"
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-Medm", 13)
                    color: Theme.text
                }
                SymbolIcon {
                    objectName: "boostMenuChevron"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "chevron.right"
                    size: 10
                    color: Theme.textMuted
                    rotation: boostMenu.open ? 90 : 0
                }
            }
            background: Item {
                FocusRing {
                    shown: boostMenu.visualFocus
                    cornerRadius: 6
                }
            }
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }

        GameMenu {
            id: games
            objectName: "boostGames"
            Layout.fillWidth: true
            Layout.topMargin: -4
            Layout.preferredHeight: implicitHeight
            visible: boostMenu.open && boostMenu.visible
            games: panel.boost.games
            onVisibleChanged: if (visible) forceActiveFocus()
            onChosen: path => {
                boostMenu.open = false
                panel.boost.boost(path)
            }
            onDismissed: {
                boostMenu.open = false
                boostMenu.forceActiveFocus()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SmallButtonStyle {
                objectName: "openZorvek"
                text: "Open Zorvek"
                primary: true
                onClicked: panel.openRequested()
            }
            SmallButtonStyle {
                objectName: "askZor"
                text: "Ask Zor"
                onClicked: {
                    panel.openRequested()
                    panel.app.zorOpen = true
                }
            }
            Item {
                Layout.fillWidth: true
            }
            SmallButtonStyle {
                objectName: "quit"
                text: "Quit"
                onClicked: panel.quitRequested()
            }
        }
    }
}
