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

    component Copy: GaussianBlur {
        required property real blur
        anchors.fill: holder
        source: holder
        // The blur radius is the Gaussian's deviation; the kernel reaches twice as far.
        deviation: blur
        radius: Math.ceil(2 * blur)
        samples: Math.min(2 * radius + 1, 65)
        transparentBorder: true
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
