import QtQuick
import QtQuick.Window
import Zorvek

// The soft shadow of the mascot's picture for a mood, around `target`'s frame (a
// sibling that shows the picture fitted into it): blurred once at the size drawn.
Image {
    id: shadow
    property Item target
    property string mood
    property real radius: 4
    property color color: "black"

    readonly property real ratio: Screen.devicePixelRatio
    readonly property real margin: MascotImages.shadowMargin(radius * ratio) / ratio

    x: target.x - margin
    y: target.y - margin
    width: target.width + 2 * margin
    height: target.height + 2 * margin
    sourceSize.width: Math.round(width * ratio)
    sourceSize.height: Math.round(height * ratio)
    source: mood.length > 0 && target.width > 0 ? MascotImages.shadow(mood, radius * ratio, color) : ""
    smooth: true
}
