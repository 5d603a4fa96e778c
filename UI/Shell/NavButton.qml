import QtQuick
import Zorvek

// One entry of the sidebar: icon, title and an optional count. The selected
// entry's background is drawn by the sidebar, so that it can glide between entries.
Item {
    id: root
    property string title
    property string icon
    // A number at the right end; undefined for most entries.
    property var count
    property bool selected: false
    property bool hover: area.containsMouse
    signal clicked()

    implicitHeight: row.implicitHeight + 14
    width: parent ? parent.width : implicitWidth
    implicitWidth: row.implicitWidth + 24

    Rectangle {
        objectName: "hoverFill"
        anchors.fill: parent
        radius: 10
        color: Theme.subtleFill
        opacity: root.hover && !root.selected ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150; easing: Motion.easeOut } }
    }
    Row {
        id: row
        x: 12 + (root.selected ? 4 : 0)
        width: root.width - 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Behavior on x { NumberAnimation { duration: Springs.navDuration; easing: Springs.nav } }

        Item {
            width: 20
            height: label.height
            SymbolIcon {
                anchors.centerIn: parent
                symbol: root.icon
                size: 13.5
                color: root.selected ? Theme.accent : Theme.alpha(Theme.textSecondary, 0.85)
            }
        }
        Text {
            id: label
            objectName: "title"
            width: row.width - 20 - row.spacing - (number.visible ? number.width + row.spacing : 0)
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: ZorFont.get("IBMPlexSans-Medm", 14)
            color: root.selected ? Theme.text : Theme.textSecondary
        }
        Text {
            id: number
            objectName: "count"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.count !== undefined && root.count !== null
            text: visible ? String(root.count) : ""
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexMono-Regular", 11)
            color: root.selected ? Theme.accent : Theme.textMuted
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
    activeFocusOnTab: true
    Keys.onSpacePressed: root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    FocusRing {
        shown: root.activeFocus
        cornerRadius: 10
    }
}
