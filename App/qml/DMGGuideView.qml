pragma ComponentBehavior: Bound

import QtQuick
import Zorvek

// The picture behind the disk image's window: how a first-time user installs and
// opens the program. Always in the dark scheme, in the current palette.
Item {
    id: guide
    width: 1100
    height: 760

    // One numbered step: the number on a glowing accent circle, then its title and body.
    component Step: Row {
        id: step
        required property int number
        required property string title
        required property string body
        // The width the step may take; the body wraps inside it.
        property real available: guide.width

        spacing: 16

        Item {
            width: 42
            height: 42
            SoftShadow {
                anchors.fill: circle
                radius: 10
                cornerRadius: circle.radius
                color: Theme.alpha(Theme.accent, 0.5)
            }
            Rectangle {
                id: circle
                anchors.fill: parent
                radius: width / 2
                color: Theme.accent
            }
            Text {
                anchors.centerIn: parent
                text: String(step.number)
                textFormat: Text.PlainText
                font: ZorFont.get("Unbounded-SemiBold", 20)
                color: Theme.onAccent
            }
        }
        Column {
            spacing: 4
            Text {
                text: step.title
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-SmBld", 21)
                color: Theme.text
            }
            Text {
                width: Math.min(implicitWidth, step.available - 42 - step.spacing)
                text: step.body
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ZorFont.get("IBMPlexSans", 16)
                color: Theme.textSecondary
            }
        }
    }

    DialogBackdrop {
        anchors.fill: parent
    }

    Column {
        id: content
        // The room inside the padding.
        readonly property real inner: guide.width - 2 * padding

        anchors.centerIn: parent
        padding: 56
        spacing: 26

        Row {
            spacing: 14
            ZorvekMark {
                anchors.verticalCenter: parent.verticalCenter
                width: 64
                height: width * 349 / 552
                glow: 0.8
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                ZorvekWordmark {
                    height: 28
                    width: height * 740 / 164
                }
                Text {
                    text: "FOR MAC · BETA"
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexMono-Medium", 12, 2)
                    color: Theme.textMuted
                }
            }
        }
        Text {
            text: "How to open Zorvek the first time"
            textFormat: Text.PlainText
            font: ZorFont.get("ManropeExtraLight-Bold", 34)
            color: Theme.text
        }
        Column {
            spacing: 16
            Step {
                number: 1
                title: "Drag Zorvek into Applications"
                body: "In this window, drop the Zorvek icon on the Applications folder."
                available: content.inner
            }
            Step {
                number: 2
                title: "Open Zorvek once"
                body: "macOS says it can't check Zorvek for malware. Click Done."
                available: content.inner
            }
            Step {
                number: 3
                title: "Allow it in System Settings"
                body: "Open System Settings › Privacy & Security, scroll down, and click Open Anyway next to \"Zorvek was blocked\"."
                available: content.inner
            }
            Step {
                number: 4
                title: "Confirm"
                body: "Click Open Anyway again and enter your Mac password. That's it: from now on Zorvek opens normally."
                available: content.inner
            }
        }
        Text {
            width: Math.min(implicitWidth, content.inner)
            text: "Why? Zorvek for Mac is in beta and isn't notarized by Apple yet. You only do this once; updates install without it."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 15)
            color: Theme.textMuted
        }
    }
}
