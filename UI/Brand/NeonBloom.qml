pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects

// A neon glow: the content with two blurred copies of itself behind it, a tight one
// (radius 0.8 R S, opacity 0.65 I) at the back and a wide one (2.4 R S, 0.5 I) over it.
// The copies spread beyond the content's frame.
Item {
    id: bloom
    property real intensity: 1
    property real spread: 1
    property real radius: 3
    default property alias content: holder.data

    component Copy: FastBlur {
        required property real blur
        anchors.fill: holder
        source: holder
        // The blur radius is the spread of a Gaussian-like kernel reaching twice as far.
        radius: 2 * blur
        transparentBorder: true
        // A still glow is blurred once, not at every frame of the window.
        cached: true
        visible: opacity > 0 && blur > 0
    }

    Copy {
        objectName: "tightGlow"
        blur: 0.8 * bloom.radius * bloom.spread
        opacity: Math.min(0.65 * bloom.intensity, 1)
    }
    Copy {
        objectName: "wideGlow"
        blur: 2.4 * bloom.radius * bloom.spread
        opacity: Math.min(0.5 * bloom.intensity, 1)
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
