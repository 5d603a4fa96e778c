pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorvek

// While an answer is on its way and nothing of it shows yet: the thinking face,
// a pill with three dots pulsing left to right, and a Stop button.
RowLayout {
    id: root
    property real phase: 0
    signal stop()

    spacing: 10

    MascotFace {
        Layout.preferredWidth: 30
        Layout.preferredHeight: 30
        mood: "thinking"
    }
    Rectangle {
        implicitWidth: pill.implicitWidth + 28
        implicitHeight: pill.implicitHeight + 20
        radius: 14
        gradient: CardGradient {}
        border.width: 1
        border.color: Theme.border

        Row {
            id: pill
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5

            Repeater {
                model: 3
                Rectangle {
                    required property int index
                    objectName: "dot-" + index
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: Theme.accent
                    opacity: 0.3 + 0.7 * Math.max(0, Math.sin(root.phase - 0.6 * index))
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 4
                text: "Zor is thinking\u2026"
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans", 13)
                color: Theme.textMuted
            }
        }
    }
    SmallButtonStyle {
        objectName: "thinkingStop"
        focusPolicy: Qt.NoFocus
        text: "Stop"
        onClicked: root.stop()
    }
    Item {
        Layout.fillWidth: true
    }

    NumberAnimation {
        target: root
        property: "phase"
        running: root.visible
        from: 0
        to: 2 * Math.PI
        duration: 1200
        loops: Animation.Infinite
    }
}
