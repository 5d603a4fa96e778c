import QtQuick
import QtQuick.Controls.Basic
import Zorvek

// The search box of list pages. It filters nothing itself: the owner reads text.
Rectangle {
    id: root
    property alias text: input.text
    property string prompt
    property bool focused: input.activeFocus

    width: 340
    implicitWidth: 340
    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: Theme.field
    border.width: 1
    border.color: focused ? Theme.alpha(Theme.accent, 0.6) : Theme.border
    Behavior on border.color { ColorAnimation { duration: 150; easing: Motion.easeOut } }

    Row {
        id: row
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 28
        spacing: 10

        SymbolIcon {
            id: glass
            anchors.verticalCenter: parent.verticalCenter
            symbol: "magnifyingglass"
            size: 13
            color: Theme.textMuted
        }
        TextField {
            id: input
            activeFocusOnTab: true
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - glass.width - row.spacing - (clear.visible ? clear.width + row.spacing : 0)
            padding: 0
            background: null
            font: ZorFont.get("IBMPlexSans", 14)
            color: Theme.text
            placeholderText: root.prompt
            placeholderTextColor: Theme.textMuted
            selectByMouse: true
            selectionColor: Theme.alpha(Theme.accent, 0.35)
            selectedTextColor: Theme.text
        }
        SymbolIcon {
            id: clear
            anchors.verticalCenter: parent.verticalCenter
            visible: input.text.length > 0
            symbol: "xmark.circle.fill"
            size: 13
            color: Theme.textMuted
            MouseArea {
                anchors.fill: parent
                onClicked: input.text = ""
            }
        }
    }
}
