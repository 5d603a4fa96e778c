import QtQuick
import Zorvek

// A glowing progress bar over a capsule track; set its height, it fills the width.
Item {
    id: root
    // The filled fraction, 0 to 1.
    property real value: 0
    // The fraction currently drawn.
    property real shown: 0
    property bool appeared: false

    implicitHeight: 6

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.track
    }
    SoftShadow {
        anchors.fill: bar
        radius: 5
        cornerRadius: bar.radius
        color: Theme.alpha(Theme.accent, 0.55)
    }
    Rectangle {
        id: bar
        height: parent.height
        width: Math.max(0, Math.min(1, root.shown)) * root.width
        radius: height / 2
        gradient: GlowBarGradient {}
    }
    NumberAnimation {
        id: fill
        target: root
        property: "shown"
        duration: Motion.gaugeDuration
        easing: Motion.gauge
    }
    function fillTo(v) {
        fill.stop()
        fill.from = shown
        fill.to = v
        fill.start()
    }
    Component.onCompleted: {
        if (Motion.on) {
            shown = 0
            fillTo(value)
        } else {
            shown = value
        }
        appeared = true
    }
    // Later changes always glide, whether or not motion is on.
    onValueChanged: if (appeared) fillTo(value)
}
