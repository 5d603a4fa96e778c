import QtQuick
import Zorvek

// The start-up screen: the animated logo over the dialog backdrop, with its caption.
// It fills the whole window.
Item {
    id: splash
    // The logo, so the gallery can hold it at chosen moments of its entrance.
    readonly property alias logo: logo

    DialogBackdrop {
        anchors.fill: parent
    }
    Rectangle {
        anchors.fill: parent
        color: Theme.alpha(Theme.base, 0.35)
    }
    Column {
        anchors.centerIn: parent
        spacing: 46
        AnimatedLogo {
            id: logo
            markWidth: 210
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "MAC OPTIMIZER"
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexMono-Medium", 11, 3)
            color: Theme.textMuted
        }
    }
}
