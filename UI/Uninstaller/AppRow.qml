import QtQuick
import QtQuick.Layouts
import Zorvek

// One application of the list: its icon, name, last use and size. The whole row
// is the button; the picked application's row is tinted with the accent.
Item {
    id: row
    property string name
    property string used
    property string sizeText
    property string icon
    property bool picked: false
    signal clicked()

    implicitHeight: content.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: row.picked ? Theme.alpha(Theme.accent, 0.12) : Theme.inset
        border.width: 1
        border.color: row.picked ? Theme.alpha(Theme.accent, 0.5) : Theme.alpha(Theme.border, 0.6)
    }

    RowLayout {
        id: content
        x: 12
        y: 8
        width: parent.width - 24
        spacing: 10

        AppIcon {
            Layout.alignment: Qt.AlignVCenter
            file: row.icon
            size: 30
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 1
            Text {
                objectName: "name"
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: ZorFont.get("IBMPlexSans-SmBld", 13.5)
                color: Theme.text
            }
            Text {
                objectName: "used"
                Layout.fillWidth: true
                text: row.used
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans", 11.5)
                color: Theme.textMuted
            }
        }
        Text {
            objectName: "size"
            Layout.alignment: Qt.AlignVCenter
            text: row.sizeText
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexMono-Regular", 11.5)
            color: Theme.textSecondary
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.clicked()
    }
}
