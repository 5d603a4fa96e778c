pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorvek

// One CrossOver or Whisky bottle: its name and app, the button that opens its
// folder, its programs and the settings read from its files (shown as plain text).
Card {
    id: root
    property string name
    property string app
    property string programs
    property var settings: []
    signal openFolder()

    h: 20
    v: 16
    implicitHeight: parts.implicitHeight + 2 * v

    ColumnLayout {
        id: parts
        width: parent.width
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "bottleName"
                Layout.maximumWidth: parts.width - appTag.width - open.width - 24
                text: root.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans-SmBld", 15)
                color: Theme.text
            }
            Tag {
                id: appTag
                text: root.app
                kind: TagKind.Plain
            }
            Item { Layout.fillWidth: true }
            SmallButtonStyle {
                id: open
                objectName: "openFolder"
                text: "Open folder"
                onClicked: root.openFolder()
            }
        }
        Text {
            objectName: "bottlePrograms"
            Layout.fillWidth: true
            visible: root.programs.length > 0
            text: root.programs
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 12.5)
            color: Theme.textSecondary
        }
        GridLayout {
            id: grid
            objectName: "bottleSettings"
            Layout.fillWidth: true
            visible: root.settings.length > 0
            columns: Math.max(1, Math.floor((width + columnSpacing) / (220 + columnSpacing)))
            columnSpacing: 8
            rowSpacing: 6
            Repeater {
                model: root.settings
                Item {
                    id: cell
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 220
                    Layout.alignment: Qt.AlignTop | Qt.AlignLeft
                    implicitHeight: chip.height
                    Rectangle {
                        id: chip
                        width: Math.min(pair.implicitWidth + 16, cell.width)
                        height: pair.implicitHeight + 8
                        objectName: "settingChip"
                        radius: 6
                        color: Theme.inset
                        // The inset fill is the card's own colour: the edge shows the chip.
                        border.width: 1
                        border.color: Theme.alpha(Theme.border, 0.7)
                        Row {
                            id: pair
                            x: 8
                            y: 4
                            spacing: 6
                            Text {
                                id: keyText
                                objectName: "settingKey"
                                text: cell.modelData.key
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                width: Math.min(implicitWidth, cell.width - 16)
                                font: ZorFont.get("IBMPlexMono-Regular", 11.5)
                                color: Theme.textMuted
                            }
                            Text {
                                objectName: "settingValue"
                                text: cell.modelData.value
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                width: Math.min(implicitWidth, Math.max(0, cell.width - 22 - keyText.width))
                                font: ZorFont.get("IBMPlexMono-Medium", 11.5)
                                color: Theme.text
                            }
                        }
                    }
                }
            }
        }
        Text {
            objectName: "noSettings"
            visible: root.settings.length === 0
            text: "No graphics or sync settings found in this bottle's config."
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexSans", 12)
            color: Theme.textMuted
        }
    }
}
