import QtQuick
import QtQuick.Layouts
import Zorvek

// The hardware in brief: processor, graphics, memory and system rows, the SIP and
// Gatekeeper states, and a link that opens System Information.
Card {
    id: root
    property AppModel app

    h: 22
    v: 20
    implicitWidth: 300
    implicitHeight: Math.max(480, column.implicitHeight + 2 * v)

    ThisMacTexts {
        id: mac
        model: root.app
    }

    // "SIP On": the label, then the value in the accent when exactly "On".
    component Status: Row {
        id: status
        property string label
        property string value
        Text {
            text: status.label + " "
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexSans-SmBld", 12.5)
            color: Theme.text
        }
        Text {
            objectName: "value"
            text: status.value
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexSans-SmBld", 12.5)
            color: status.value === "On" ? Theme.accent : Theme.medium
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 10

        CardTitle {
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            icon: "desktopcomputer"
            title: "This Mac"
            Rectangle {
                implicitWidth: tag.implicitWidth + 14
                implicitHeight: tag.implicitHeight + 6
                radius: 6
                color: Theme.subtleFill
                Text {
                    id: tag
                    anchors.centerIn: parent
                    text: "HARDWARE"
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-SmBld", 10.5, 0.5)
                    color: Theme.textSecondary
                }
            }
        }

        HardwareRow {
            objectName: "processor"
            Layout.fillWidth: true
            icon: "cpu"
            title: "Processor"
            value: mac.chip
            sub: mac.cores
        }
        HardwareRow {
            objectName: "graphics"
            Layout.fillWidth: true
            icon: "display"
            title: "Graphics"
            value: mac.graphics
            sub: mac.graphicsLine
        }
        HardwareRow {
            objectName: "memory"
            Layout.fillWidth: true
            icon: "memorychip"
            title: "Memory"
            value: mac.memory
            sub: mac.memoryLine
        }
        HardwareRow {
            objectName: "system"
            Layout.fillWidth: true
            icon: "apple.logo"
            title: "Operating System"
            value: mac.system
            sub: mac.systemLine
        }

        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 6
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 7
                implicitHeight: 7
                radius: 3.5
                color: Theme.accent
            }
            Status {
                objectName: "sip"
                Layout.alignment: Qt.AlignVCenter
                label: "SIP"
                value: mac.sip
            }
            Text {
                Layout.alignment: Qt.AlignVCenter
                text: "·"
                textFormat: Text.PlainText
                color: Theme.textMuted
            }
            Status {
                objectName: "gatekeeper"
                Layout.alignment: Qt.AlignVCenter
                label: "GATEKEEPER"
                value: mac.gatekeeper
            }
            Item {
                Layout.fillWidth: true
            }
            CardLink {
                objectName: "systemInfo"
                Layout.alignment: Qt.AlignVCenter
                title: "System info"
                onClicked: root.app.openSystemInformation()
            }
        }
    }
}
