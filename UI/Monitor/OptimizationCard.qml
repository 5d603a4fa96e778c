import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The tweak catalog's progress: how many tweaks are applied, the open recommended
// ones, the undone and high-risk counts, three power and update settings, and the
// buttons that apply the recommended tweaks, open the Tweaks page, and export or
// import a profile. Every action is the store's.
Card {
    id: root
    property AppModel app

    h: 22
    v: 20
    implicitWidth: 300
    implicitHeight: Math.max(480, column.implicitHeight + 2 * v)

    OptimizationTexts {
        id: texts
        model: root.app
    }

    // A large button's label: a symbol (or the spinner while busy) and the words.
    component ButtonLabel: Item {
        id: label
        property string symbol
        property string text
        property font font
        property color ink
        property bool spinning: false
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            BusyIndicator {
                objectName: "spinner"
                anchors.verticalCenter: parent.verticalCenter
                visible: label.spinning
                running: visible
                width: 15
                height: 15
                padding: 0
                palette.dark: Theme.onAccent
            }
            SymbolIcon {
                objectName: "symbol"
                anchors.verticalCenter: parent.verticalCenter
                visible: !label.spinning && label.symbol.length > 0
                symbol: label.symbol
                color: label.ink
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: label.text
                textFormat: Text.PlainText
                font: label.font
                color: label.ink
            }
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 12

        CardTitle {
            Layout.fillWidth: true
            icon: "bolt"
            title: "Optimization"
            Text {
                objectName: "version"
                text: texts.version
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-SmBld", 12, 0.4)
                color: Theme.text
            }
        }

        Inset {
            Layout.fillWidth: true
            h: 16
            v: 13
            implicitWidth: 2 * h
            ColumnLayout {
                width: parent.width
                spacing: 10
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        objectName: "applied"
                        Layout.fillWidth: true
                        text: texts.applied
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: ZorFont.get("IBMPlexSans-SmBld", 14.5)
                        color: Theme.text
                    }
                    Text {
                        objectName: "share"
                        text: texts.share
                        textFormat: Text.PlainText
                        font: ZorFont.get("IBMPlexSans-SmBld", 14.5)
                        color: Theme.text
                    }
                }
                GlowBar {
                    objectName: "progress"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 5
                    value: texts.fraction
                }
                Text {
                    objectName: "pending"
                    Layout.fillWidth: true
                    text: texts.pending
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: ZorFont.get("IBMPlexSans", 13)
                    color: Theme.textMuted
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            StatTile {
                objectName: "tileRecommended"
                big: texts.recommendedApplied
                small: texts.recommendedTotal
                label: "Recommended"
            }
            StatTile {
                objectName: "tileUndone"
                big: texts.undone
                label: "Undone"
            }
            StatTile {
                objectName: "tileHighRisk"
                big: texts.highRisk
                label: "High-risk on"
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            spacing: 9
            InfoLine {
                objectName: "lowPowerMode"
                Layout.fillWidth: true
                icon: "bolt"
                label: "Low Power Mode"
                value: texts.lowPowerMode
            }
            InfoLine {
                Layout.fillWidth: true
                icon: "gamecontroller"
                label: "Game Mode"
                value: "Automatic"
            }
            InfoLine {
                Layout.fillWidth: true
                icon: "arrow.triangle.2.circlepath"
                label: "Software Update"
                value: "Left on"
            }
        }

        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 4
        }

        ZorButtonStyle {
            id: apply
            objectName: "applyRecommended"
            large: true
            fill: true
            text: texts.applyLabel
            enabled: texts.canApply
            onClicked: root.app.perform(root.app.recommendedPending, true)
            contentItem: ButtonLabel {
                symbol: "bolt"
                text: apply.text
                font: apply.font
                ink: Theme.onAccent
                spinning: texts.busy
            }
        }
        ZorButtonStyle {
            id: openTweaks
            objectName: "openTweaks"
            kind: ZorButtonStyle.Secondary
            large: true
            fill: true
            text: "Open Tweaks Manager"
            onClicked: root.app.open("tweaks", "All")
            contentItem: ButtonLabel {
                symbol: "slider.horizontal.3"
                text: openTweaks.text
                font: openTweaks.font
                ink: Theme.text
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            ZorButtonStyle {
                objectName: "exportProfile"
                kind: ZorButtonStyle.Secondary
                fill: true
                Layout.preferredWidth: 1
                text: "Export profile"
                onClicked: root.app.exportProfile()
            }
            ZorButtonStyle {
                objectName: "importProfile"
                kind: ZorButtonStyle.Secondary
                fill: true
                Layout.preferredWidth: 1
                text: "Import profile"
                onClicked: root.app.importProfile()
            }
        }
    }
}
