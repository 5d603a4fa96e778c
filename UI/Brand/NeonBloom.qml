pragma ComponentBehavior: Bound

import QtQuick
import Zorvek

// A neon glow: the content with two blurred copies of itself behind it, a tight one
// (radius 0.8 R S, opacity 0.65 I) at the back and a wide one (2.4 R S, 0.5 I) over it.
// The copies spread beyond the content's frame. They are blurred on the processor from
// the content's painted items, and drawn again only when the content or the radii change.
Item {
    id: bloom
    property real intensity: 1
    property real spread: 1
    property real radius: 3
    default property alias content: holder.data

    // A copy's blur radius is the spread of a Gaussian-like kernel reaching twice as far.
    function sigmaFor(blur: real): real {
        return Math.max(0.1, 0.9 * blur)
    }
    readonly property real margin: Math.ceil(3 * bloom.sigmaFor(2.4 * bloom.radius * bloom.spread)) + 1

    component Copy: Item {
        id: copy
        required property real blur
        x: -bloom.margin
        y: -bloom.margin
        width: bloom.width + 2 * bloom.margin
        height: bloom.height + 2 * bloom.margin
        visible: opacity > 0 && blur > 0

        BloomCopy {
            anchors.fill: parent
            source: holder
            sigma: bloom.sigmaFor(copy.blur)
            // The halo is kept soft: each blurred copy shows at 0.6 of its opacity.
            opacity: 0.6
        }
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
