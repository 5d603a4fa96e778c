pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The panel's settings: the user's own AI keys (pasted, checked, saved in the
// Keychain, put first or removed), the Groq model and what Zor remembers. Every
// control calls the assistant's settings model or writes one of its fields.
ScrollView {
    id: root
    objectName: "zorSettings"
    property AskZorModel zor
    readonly property ZorSettingsModel settings: root.zor.settings

    contentWidth: availableWidth
    contentHeight: column.implicitHeight + 36
    clip: true
    ScrollBar.vertical: PageScrollBar { policy: ScrollBar.AlwaysOn }

    component FieldFace: Rectangle {
        radius: 9
        color: Theme.field
        border.width: 1
        border.color: Theme.border
    }
    component Menu: ComboBox {
        id: menu
        font: ZorFont.get("IBMPlexSans", 13)
        palette.button: Theme.field
        palette.buttonText: Theme.text
        // The open menu's face.
        palette.window: Theme.field
        background: FieldFace {
            implicitHeight: 34
        }
        contentItem: Text {
            leftPadding: 10
            rightPadding: menu.indicator.width + 6
            text: menu.displayText
            textFormat: Text.PlainText
            font: menu.font
            color: Theme.text
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        delegate: Component {
            ItemDelegate {
                id: row
                required property int index
                width: menu.width
                highlighted: menu.highlightedIndex === row.index
                contentItem: Text {
                    text: menu.textAt(row.index)
                    textFormat: Text.PlainText
                    font: ZorFont.get(menu.currentIndex === row.index ? "IBMPlexSans-SmBld" : "IBMPlexSans", 13)
                    color: Theme.text
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    color: row.highlighted || row.down ? Theme.fieldHover : "transparent"
                }
            }
        }
    }

    ColumnLayout {
        id: column
        x: 18
        y: 18
        width: root.availableWidth - 36
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                text: "Your own AI keys"
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-SmBld", 15)
                color: Theme.text
            }
            Text {
                Layout.fillWidth: true
                text: "Optional. Zor works with Zorvek's shared AI. A free key from one of these gives you your own limits and can be smarter. Keys are kept in your macOS Keychain and only sent to that provider."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ZorFont.get("IBMPlexSans", 12.5)
                color: Theme.textMuted
            }
        }

        Card {
            Layout.fillWidth: true
            h: 16
            v: 14
            implicitHeight: keyForm.implicitHeight + 28

            ColumnLayout {
                id: keyForm
                width: parent.width
                spacing: 10

                Menu {
                    id: providerMenu
                    objectName: "providerMenu"
                    Layout.fillWidth: true
                    model: root.settings.providers
                    textRole: "name"
                    valueRole: "id"
                    currentIndex: count > 0 ? indexOfValue(root.settings.providerID) : -1
                    onActivated: root.settings.providerID = currentValue
                }
                TextField {
                    id: keyField
                    objectName: "keyField"
                    Layout.fillWidth: true
                    echoMode: TextInput.Password
                    text: root.settings.keyInput
                    placeholderText: root.settings.keyPlaceholder
                    placeholderTextColor: Theme.textMuted
                    font: ZorFont.get("IBMPlexMono-Regular", 12.5)
                    color: Theme.text
                    padding: 10
                    selectByMouse: true
                    background: FieldFace {}
                    onTextEdited: root.settings.keyInput = text
                    onAccepted: root.settings.saveKey()
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    SmallButtonStyle {
                        id: getKey
                        objectName: "getKey"
                        text: "Get a free key"
                        onClicked: root.settings.openKeyPage()
                        ToolTip.visible: hovered
                        ToolTip.text: "Opens the provider's key page"
                        ToolTip.delay: 600
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    BusyIndicator {
                        objectName: "keySpinner"
                        visible: root.settings.checkingKey
                        running: visible
                        implicitWidth: 18
                        implicitHeight: 18
                        padding: 0
                        palette.dark: Theme.accent
                    }
                    SmallButtonStyle {
                        objectName: "saveKey"
                        text: "Save"
                        primary: true
                        enabled: root.settings.canSaveKey
                        opacity: enabled ? (down ? 0.7 : 1) : 0.4
                        onClicked: root.settings.saveKey()
                    }
                }
            }
        }

        Text {
            objectName: "keyStatus"
            Layout.fillWidth: true
            visible: text.length > 0
            text: root.settings.keyStatus
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans-Medm", 12.5)
            color: Theme.accent
        }

        ColumnLayout {
            objectName: "savedKeys"
            Layout.fillWidth: true
            visible: root.settings.savedKeys.length > 0
            spacing: 8

            SectionLabel {
                text: "Saved keys"
            }
            Repeater {
                model: root.settings.savedKeys
                Rectangle {
                    id: keyRow
                    required property var modelData
                    objectName: "savedKey-" + modelData.id
                    Layout.fillWidth: true
                    implicitHeight: keyLine.implicitHeight + 20
                    radius: 9
                    color: Theme.inset

                    RowLayout {
                        id: keyLine
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 20
                        spacing: 6

                        Text {
                            text: keyRow.modelData.name
                            textFormat: Text.PlainText
                            font: ZorFont.get("IBMPlexSans-SmBld", 13)
                            color: Theme.text
                        }
                        Text {
                            objectName: "askedFirst"
                            visible: keyRow.modelData.first
                            text: "\u00B7 asked first"
                            textFormat: Text.PlainText
                            font: ZorFont.get("IBMPlexSans", 12)
                            color: Theme.accent
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                        SmallButtonStyle {
                            objectName: "askFirst"
                            visible: !keyRow.modelData.first
                            text: "Ask first"
                            onClicked: root.settings.askFirst(keyRow.modelData.id)
                        }
                        SmallButtonStyle {
                            objectName: "removeKey"
                            text: "Remove"
                            onClicked: root.settings.removeKey(keyRow.modelData.id)
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8

            SectionLabel {
                text: "Groq model"
            }
            Menu {
                objectName: "modelMenu"
                Layout.fillWidth: true
                model: root.settings.groqModels
                currentIndex: count > 0 ? indexOfValue(root.settings.model) : -1
                onActivated: root.settings.model = currentValue
            }
            Text {
                text: "Used with a Groq key and with Zorvek's shared AI."
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans", 12)
                color: Theme.textMuted
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8

            SectionLabel {
                text: "Memory"
            }
            Text {
                objectName: "memoryText"
                Layout.fillWidth: true
                text: root.settings.memoryText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ZorFont.get("IBMPlexSans", 12.5)
                color: Theme.textSecondary
            }
            SmallButtonStyle {
                objectName: "clearMemory"
                text: "Clear Zor's memory"
                enabled: root.settings.hasMemory
                opacity: enabled ? (down ? 0.7 : 1) : 0.4
                onClicked: root.settings.clearMemory()
            }
        }
    }
}
