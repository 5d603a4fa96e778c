import QtQuick
import Qt5Compat.GraphicalEffects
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

    DropShadow {
        anchors.fill: picture
        source: picture
        visible: root.drawn
        transparentBorder: true
        radius: 4
        samples: 9
        color: Theme.alpha(Theme.accent, 0.3)
    }
    Image {
        id: picture
        objectName: "face"
        anchors.fill: parent
        visible: root.drawn
        source: root.source
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
}
