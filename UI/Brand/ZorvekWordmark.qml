pragma ComponentBehavior: Bound

import QtQuick
import Zorvek

// The product's name in its own letters: the first two white, the rest in the accent.
// It keeps the 740 : 164 proportions inside whatever frame it is given.
Item {
    id: wordmark
    implicitWidth: 185
    implicitHeight: implicitWidth * 164 / 740

    Repeater {
        model: 6
        VectorShape {
            required property int index
            width: wordmark.width
            height: wordmark.height
            outline: "glyph" + index
            color: accent ? Theme.accent : "white"
            fillRule: Qt.OddEvenFill
        }
    }
}
