pragma ComponentBehavior: Bound

import QtQuick
import Zorvek

// The logo mark: three slanted bars, two in the accent and one white, with a glow.
// It keeps the 552 : 349 proportions inside whatever frame it is given.
Item {
    id: mark
    property real glow: 0

    implicitWidth: 138
    implicitHeight: implicitWidth * 349 / 552

    NeonBloom {
        anchors.fill: parent
        intensity: mark.glow
        spread: 1
        radius: 3

        Repeater {
            model: ["barLeft", "barCenter", "barRight"]
            VectorShape {
                required property string modelData
                required property int index
                width: mark.width
                height: mark.height
                outline: modelData
                color: index < 2 ? Theme.accent : "white"
            }
        }
    }
}
