import QtQuick
import Zorvek

// The glow behind a rounded rectangle: the shape blurred as a Gaussian blur of
// `radius` pixels spreads it, in `color`. Give it the shape's frame (anchors.fill: face)
// and corner radius; it reaches beyond the frame by as far as the blur does.
ShadowPainter {
    anchors.margins: -margin
}
