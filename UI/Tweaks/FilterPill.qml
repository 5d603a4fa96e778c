import QtQuick
import Zorvek

// One pill of the Tweaks page's filter row: filled in the accent with a glow when
// on, outlined otherwise. A press runs its action inside a 0.2 s ease-out.
Item {
    id: pill
    property string title
    property bool on: false
    property bool hover: area.containsMouse
    signal clicked()

    implicitWidth: label.implicitWidth + 26
    implicitHeight: label.implicitHeight + 14

    // Not selected: clear or, under the pointer, the hover fill (at once), in a border.
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: pill.hover ? Theme.fieldHover : "transparent"
        border.width: 1
        border.color: Theme.border
        opacity: 1 - lit.opacity
    }
    // Selected: the accent capsule with its glow, fading in and out with the press.
    Item {
        id: lit
        anchors.fill: parent
        opacity: pill.on ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200; easing: Motion.easeOut } }
        SoftShadow {
            anchors.fill: face
            radius: 8
            cornerRadius: face.radius
            color: Theme.alpha(Theme.accent, 0.4)
        }
        Rectangle {
            id: face
            objectName: "pillFace"
            anchors.fill: parent
            radius: height / 2
            color: Theme.accent
        }
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: pill.title
        textFormat: Text.PlainText
        font: ZorFont.get("IBMPlexSans-Medm", 13.5)
        color: pill.on ? Theme.onAccent : Theme.text
        Behavior on color { ColorAnimation { duration: 200; easing: Motion.easeOut } }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: pill.clicked()
    }
    activeFocusOnTab: true
    Keys.onSpacePressed: pill.clicked()
    Keys.onReturnPressed: pill.clicked()
    Keys.onEnterPressed: pill.clicked()
    FocusRing {
        shown: pill.activeFocus
        cornerRadius: pill.height / 2
    }
}
