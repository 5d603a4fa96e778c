import QtQuick
import QtQuick.Shapes
import Zorvek

// The main window's background: a radial gradient centred near the top, 1300 points wide.
Shape {
    id: root
    property real centerX: 0.62
    property real centerY: 0.05
    property real radius: 1300
    property color center: Theme.backdropCenter
    property color mid: Theme.backdropMid
    property color edge: Theme.backdropEdge
    property real midStop: 0.55

    ShapePath {
        strokeWidth: -1
        fillGradient: RadialGradient {
            centerX: root.width * root.centerX
            centerY: root.height * root.centerY
            focalX: centerX
            focalY: centerY
            centerRadius: root.radius
            focalRadius: 0
            GradientStop { position: 0; color: root.center }
            GradientStop { position: root.midStop; color: root.mid }
            GradientStop { position: 1; color: root.edge }
        }
        startX: 0; startY: 0
        PathLine { x: root.width; y: 0 }
        PathLine { x: root.width; y: root.height }
        PathLine { x: 0; y: root.height }
        PathLine { x: 0; y: 0 }
    }
}
