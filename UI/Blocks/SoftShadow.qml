import QtQuick

// The glow behind a rounded rectangle, drawn in one pass without a layer: the shape
// blurred as a Gaussian blur of `radius` pixels spreads it, in `color`. Give it the
// shape's frame (anchors.fill: face) and corner radius; it reaches beyond the frame
// by as far as the blur does.
ShaderEffect {
    id: shadow
    property real radius: 8
    property real cornerRadius: 0
    property color color: "black"

    readonly property real sigma: Math.max(0.1, (radius + 1) / 3.3333)
    readonly property real margin: Math.ceil(3 * sigma)
    readonly property real corner: cornerRadius
    readonly property size size: Qt.size(width, height)

    anchors.margins: -margin
    fragmentShader: "qrc:/Zorvek/Blocks/SoftShadow.frag.qsb"
}
