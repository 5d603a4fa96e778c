import QtQuick
import QtQuick.Controls.Basic
import Zorvek

// The composer's 50-point send and stop button: one symbol on an accent face
// (primary, with a glow) or a field-coloured one with a border.
Item {
    id: root
    property string icon
    property bool primary: false
    property string help
    // The pointer is over it; a disabled button never shows the hover fill.
    readonly property bool hover: area.containsMouse && enabled
    signal clicked()

    implicitWidth: 50
    implicitHeight: 50
    opacity: enabled ? 1 : 0.4

    SoftShadow {
        anchors.fill: face
        visible: root.primary && root.enabled
        radius: 10
        cornerRadius: face.radius
        color: Theme.alpha(Theme.accent, 0.4)
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: 12
        color: root.primary ? (root.hover ? Theme.accentLight : Theme.accent) : Theme.field
        border.width: root.primary ? 0 : 1
        border.color: Theme.border
    }
    SymbolIcon {
        anchors.centerIn: parent
        symbol: root.icon
        size: 15
        color: root.primary ? Theme.onAccent : Theme.text
    }
    MouseArea {
        id: area
        objectName: "area"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
    ToolTip.visible: area.containsMouse && help.length > 0
    ToolTip.text: help
    ToolTip.delay: 600
}
