pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorvek

// The game-controller tester: the connected controllers with their batteries,
// "Refresh", and a chip per input that lights while the input is held.
Card {
    id: root
    property ControllerModel model

    readonly property bool empty: !root.model || root.model.pads.length === 0

    h: 22
    v: 18
    implicitHeight: column.implicitHeight + 2 * v

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 12

        CardTitle {
            Layout.fillWidth: true
            icon: "gamecontroller"
            title: "Controllers"
            SmallButtonStyle {
                objectName: "refresh"
                text: "Refresh"
                onClicked: root.model.reload()
            }
        }

        Text {
            objectName: "noController"
            Layout.fillWidth: true
            visible: root.empty
            text: "No controller connected. Pair an Xbox, PlayStation or MFi controller in System Settings › Bluetooth."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 13)
            color: Theme.textMuted
        }

        Repeater {
            model: root.model ? root.model.pads : []
            delegate: RowLayout {
                id: padRow
                required property var modelData
                objectName: "pad-" + padRow.modelData.key
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "name"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    text: padRow.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: ZorFont.get("IBMPlexSans-SmBld", 14)
                    color: Theme.text
                }
                Text {
                    objectName: "battery"
                    Layout.alignment: Qt.AlignVCenter
                    visible: text.length > 0
                    text: padRow.modelData.batteryText
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-Medm", 13)
                    color: padRow.modelData.batteryLow ? Theme.medium : Theme.accent
                }
            }
        }

        Text {
            Layout.fillWidth: true
            visible: !root.empty
            text: "Button test: press anything"
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexSans", 12)
            color: Theme.textMuted
        }

        Grid {
            id: grid
            objectName: "chips"
            // As many columns of at least 58 as fit, sharing the width.
            readonly property int fit: Math.max(1, Math.floor((width + columnSpacing) / (58 + columnSpacing)))
            readonly property real chipWidth: (width - (fit - 1) * columnSpacing) / fit
            Layout.fillWidth: true
            visible: !root.empty
            columns: fit
            columnSpacing: 6
            rowSpacing: 6

            Repeater {
                model: ControllerChips {
                    model: root.model
                }
                delegate: Item {
                    id: chip
                    required property string name
                    required property bool lit
                    objectName: "chip-" + chip.name
                    width: grid.chipWidth
                    height: label.implicitHeight + 12

                    SoftShadow {
                        anchors.fill: face
                        radius: 15
                        cornerRadius: face.radius
                        color: Theme.alpha(Theme.accent, 0.5)
                        opacity: chip.lit ? 1 : 0
                        visible: opacity > 0
                        Behavior on opacity { NumberAnimation { duration: 80; easing: Motion.easeOut } }
                    }
                    Rectangle {
                        id: face
                        objectName: "face"
                        anchors.fill: parent
                        radius: 7
                        color: chip.lit ? Theme.accent : Theme.entry(6)
                        Behavior on color { ColorAnimation { duration: 80; easing: Motion.easeOut } }
                    }
                    Text {
                        id: label
                        objectName: "label"
                        anchors.centerIn: parent
                        text: chip.name
                        textFormat: Text.PlainText
                        font: ZorFont.get("IBMPlexSans-SmBld", 12)
                        color: chip.lit ? Theme.onAccent : Theme.textSecondary
                        Behavior on color { ColorAnimation { duration: 80; easing: Motion.easeOut } }
                    }
                }
            }
        }
    }
}
