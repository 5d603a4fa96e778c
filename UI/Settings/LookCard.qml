pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Look card: the colour theme, the motion choice and the launch screen.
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
            icon: "paintpalette"
            title: "Look"
        }
        RowLayout {
            spacing: 12
            Repeater {
                model: [
                    { value: "dark", label: "Zorvek", swatch: "#8EF012" },
                    { value: "extreme", label: "Extreme", swatch: "#FF7A00" }
                ]
                delegate: ThemeChip {
                    required property var modelData
                    objectName: "theme-" + modelData.value
                    Layout.alignment: Qt.AlignVCenter
                    label: modelData.label
                    swatch: modelData.swatch
                    selected: card.settings.theme === modelData.value
                    onClicked: card.app.setTheme(modelData.value)
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter
                spacing: 2
                Text {
                    text: "Animations"
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-SmBld", 14)
                    color: Theme.text
                }
                Text {
                    text: "System follows macOS Reduce motion."
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans", 12.5)
                    color: Theme.textMuted
                }
            }
            Item { Layout.fillWidth: true }
            Rectangle {
                id: picker
                objectName: "motionPicker"
                Layout.preferredWidth: 220
                Layout.preferredHeight: 30
                Layout.alignment: Qt.AlignVCenter
                radius: 8
                color: Theme.field
                border.width: 1
                border.color: Theme.border
                Row {
                    anchors.fill: parent
                    anchors.margins: 2
                    Repeater {
                        model: [
                            { value: "system", label: "System" },
                            { value: "on", label: "On" },
                            { value: "off", label: "Off" }
                        ]
                        delegate: AbstractButton {
                            id: segment
                            required property var modelData
                            readonly property bool chosen: card.settings.animations === modelData.value
                            objectName: "motion-" + modelData.value
                            width: (picker.width - 4) / 3
                            height: picker.height - 4
                            onClicked: card.settings.animations = modelData.value
                            contentItem: Text {
                                text: segment.modelData.label
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font: ZorFont.get(segment.chosen ? "IBMPlexSans-SmBld" : "IBMPlexSans-Medm", 12.5)
                                color: segment.chosen ? Theme.onAccent : Theme.textSecondary
                            }
                            background: Rectangle {
                                radius: 6
                                color: segment.chosen ? Theme.accent : "transparent"
                            }
                        }
                    }
                }
            }
        }
        OptionRow {
            objectName: "splashOption"
            Layout.fillWidth: true
            title: "Launch screen"
            detail: "The animated logo when Zorvek opens."
            isOn: card.settings.splash
            onToggled: on => card.settings.splash = on
        }
    }
}
