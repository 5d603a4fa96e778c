import QtQuick
import QtQuick.Shapes

// A round glow filling the item: `color` at its centre, fading to nothing at `radius`.
Shape {
    id: glow
    property color color
    property real radius: width / 2

    ShapePath {
        strokeWidth: -1
        fillGradient: RadialGradient {
            centerX: glow.width / 2
            centerY: glow.height / 2
            focalX: centerX
            focalY: centerY
            centerRadius: glow.radius
            focalRadius: 0
            GradientStop { position: 0; color: glow.color }
            GradientStop { position: 1; color: Qt.rgba(glow.color.r, glow.color.g, glow.color.b, 0) }
        }
        startX: 0; startY: 0
        PathLine { x: glow.width; y: 0 }
        PathLine { x: glow.width; y: glow.height }
        PathLine { x: 0; y: glow.height }
        PathLine { x: 0; y: 0 }
    }
}
