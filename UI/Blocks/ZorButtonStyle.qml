pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The primary and secondary button.
Button {
    id: control

    enum Kind { Primary, Secondary }
    property int kind: ZorButtonStyle.Primary
    property bool large: false
    // Takes all the width offered, label centred.
    property bool fill: false
    // The pointer is over the button; a disabled button never shows it.
    property bool pointed: hovered
    readonly property bool lit: pointed && enabled
    readonly property bool primary: kind === ZorButtonStyle.Primary
    // Disabled while its own work runs: drawn at full strength, so what it shows
    // of that work stays visible.
    property bool working: false

    hoverEnabled: true
    leftPadding: large ? 20 : 17
    rightPadding: leftPadding
    topPadding: large ? 13 : 9.5
    bottomPadding: topPadding
    font: ZorFont.get("IBMPlexSans-SmBld", large ? 14.5 : 13.5)
    Layout.fillWidth: fill
    opacity: enabled || working ? 1 : 0.4
    scale: down ? 0.97 : 1
    Behavior on scale { NumberAnimation { duration: 100; easing: Motion.easeOut } }

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.primary ? Theme.onAccent : Theme.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    // The glow is a sibling behind the face, so a renderer without effects still
    // draws the button itself. Its own component keeps the face's id out of the
    // deferred background.
    component Face: Item {
        SoftShadow {
            anchors.fill: face
            visible: control.primary && control.enabled
            radius: control.lit ? 16 : 11
            cornerRadius: face.radius
            color: Theme.alpha(Theme.accent, control.lit ? 0.6 : 0.38)
            Behavior on radius { NumberAnimation { duration: 150; easing: Motion.easeOut } }
            Behavior on color { ColorAnimation { duration: 150; easing: Motion.easeOut } }
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: 10
            color: control.primary ? (control.lit ? Theme.accentLight : Theme.accent)
                                   : (control.lit ? Theme.fieldHover : Theme.field)
            border.width: control.primary ? 0 : 1
            border.color: control.lit ? Theme.borderHover : Theme.border
            Behavior on color { ColorAnimation { duration: 150; easing: Motion.easeOut } }
            Behavior on border.color { ColorAnimation { duration: 150; easing: Motion.easeOut } }
        }
    }
    background: Face {
        FocusRing {
            shown: control.visualFocus
        }
    }
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
}
