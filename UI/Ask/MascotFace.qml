import QtQuick
import QtQuick.Window
import Zorvek

// The mascot's picture for a mood, fitted into the frame its caller gives it, with
// a soft accent shadow. A mood without a picture leaves the frame empty.
Item {
    id: root
    property string mood: "normal"
    readonly property string source: MascotImages.source(mood)
    readonly property bool drawn: source.length > 0

    implicitWidth: 30
    implicitHeight: 30

    MascotShadow {
        target: picture
        mood: root.drawn ? root.mood : ""
        visible: root.drawn
        radius: 4
        color: Theme.alpha(Theme.accent, 0.3)
    }
    Image {
        id: picture
        objectName: "face"
        anchors.fill: parent
        visible: root.drawn
        source: root.source
        fillMode: Image.PreserveAspectFit
        sourceSize.width: Math.round(width * Screen.devicePixelRatio)
        sourceSize.height: Math.round(height * Screen.devicePixelRatio)
        smooth: true
    }
}
