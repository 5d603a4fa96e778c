import QtQuick
import Zorvek

// A number's text that rolls into its new value: the new digits rise into place
// and fade in over 0.3 s, ease-out. Set the font and colour as on a Text.
Text {
    id: root
    // The text shown; changing it plays the roll.
    property string value
    property real roll: 0

    text: value
    textFormat: Text.PlainText
    opacity: 1 - 0.6 * roll
    transform: Translate { y: 0.3 * root.font.pixelSize * root.roll }

    NumberAnimation {
        id: rise
        target: root
        property: "roll"
        from: 1
        to: 0
        duration: 300
        easing: Motion.easeOut
    }
    onValueChanged: {
        if (Motion.on)
            rise.restart()
    }
}
