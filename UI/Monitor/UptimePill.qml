import QtQuick
import Zorvek

// The header's uptime in an outlined pill; it follows the sampler.
Item {
    id: root
    property AppModel app

    implicitWidth: row.implicitWidth + 26
    implicitHeight: row.implicitHeight + 16

    UptimeText {
        id: uptime
        model: root.app
    }
    Rectangle {
        anchors.fill: parent
        radius: 9
        color: "transparent"
        border.width: 1
        border.color: Theme.border
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "UPTIME"
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexMono-Medium", 11)
            color: Theme.textMuted
        }
        Text {
            objectName: "uptime"
            anchors.verticalCenter: parent.verticalCenter
            text: uptime.text
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexSans-SmBld", 13)
            color: Theme.text
        }
    }
}
