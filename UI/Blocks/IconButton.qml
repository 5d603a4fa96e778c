import QtQuick
import Zorvek

// A 30-point square button showing one symbol, with a tooltip.
Item {
    id: root
    property string icon
    property string help
    property bool active: false
    property bool hovered: area.containsMouse
    signal clicked()

    implicitWidth: 30
    implicitHeight: 30

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.active || root.hovered ? Theme.hoverFill : "transparent"
    }
    SymbolIcon {
        anchors.centerIn: parent
        symbol: root.icon
        size: 13
        color: root.active ? Theme.accent : root.hovered ? Theme.text : Theme.textSecondary
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
    activeFocusOnTab: true
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()
    FocusRing {
        shown: root.activeFocus
        cornerRadius: 8
    }
    ZorToolTip {
        visible: area.containsMouse && root.help.length > 0
        text: root.help
    }
}
