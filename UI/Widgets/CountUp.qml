import QtQuick
import Zorvek

// A number that counts up to its target when it appears, and on to a new target.
// It shows the number rounded; a caller that formats it otherwise binds text to
// current. The caller sets font and colour.
Text {
    id: root
    property real target: 0
    // The number currently displayed.
    property real current: 0
    property bool appeared: false

    text: Math.round(current).toString()
    textFormat: Text.PlainText

    NumberAnimation {
        id: count
        target: root
        property: "current"
        duration: Motion.gaugeDuration
        easing: Motion.gauge
    }
    function countTo(value) {
        count.stop()
        count.from = current
        count.to = value
        count.start()
    }
    Component.onCompleted: {
        if (Motion.on) {
            current = 0
            countTo(target)
        } else {
            current = target
        }
        appeared = true
    }
    onTargetChanged: {
        if (!appeared)
            return
        if (Motion.on) {
            countTo(target)
        } else {
            count.stop()
            current = target
        }
    }
}
