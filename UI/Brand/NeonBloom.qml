pragma ComponentBehavior: Bound

import QtQuick

// A neon glow: the content with two blurred copies of itself behind it, a tight one
// (radius 0.8 R S, opacity 0.65 I) at the back and a wide one (2.4 R S, 0.5 I) over it.
// The copies spread beyond the content's frame. Each copy is a two-pass Gaussian
// blur of the content's layer, in precompiled shaders.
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

    // The content with a clear border as wide as the widest blur reaches.
    ShaderEffectSource {
        id: padded
        sourceItem: holder
        sourceRect: Qt.rect(-bloom.margin, -bloom.margin, holder.width + 2 * bloom.margin,
                            holder.height + 2 * bloom.margin)
        visible: false
    }

    component Copy: Item {
        id: copy
        required property real blur
        readonly property real sigma: bloom.sigmaFor(blur)
        x: -bloom.margin
        y: -bloom.margin
        width: bloom.width + 2 * bloom.margin
        height: bloom.height + 2 * bloom.margin
        visible: opacity > 0 && blur > 0

        ShaderEffect {
            id: across
            anchors.fill: parent
            property var source: padded
            property vector2d delta: Qt.vector2d(1 / Math.max(1, width), 0)
            property real sigma: copy.sigma
            fragmentShader: "qrc:/Zorvek/Brand/BloomBlur.frag.qsb"
        }
        ShaderEffectSource {
            id: acrossLayer
            sourceItem: across
            hideSource: true
            visible: false
        }
        ShaderEffect {
            anchors.fill: parent
            property var source: acrossLayer
            // The halo is kept soft: each blurred copy shows at 0.6 of its opacity.
            opacity: 0.6
            property vector2d delta: Qt.vector2d(0, 1 / Math.max(1, height))
            property real sigma: copy.sigma
            fragmentShader: "qrc:/Zorvek/Brand/BloomBlur.frag.qsb"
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
