pragma ComponentBehavior: Bound

import QtQuick
import Zorvek

// The mark above the wordmark. Each time it comes on screen it plays its entrance
// (bars spring in, a flash of glow, the letters rise), then idles with a breathing
// glow and a sheen across the bars; with motion off it is shown at rest.
Item {
    id: logo
    property real markWidth: 210
    // Seconds into a first entrance to show, held still (the gallery's pictures of the
    // timeline); negative plays the logo live.
    property real hold: -1
    readonly property alias timeline: timeline
    readonly property var barIn: timeline.barIn
    readonly property var letterIn: timeline.letterIn
    readonly property real glow: timeline.glow
    readonly property real spread: timeline.spread
    readonly property real halo: timeline.halo
    readonly property real sheen: timeline.sheen

    readonly property real unit: markWidth / 552
    // The bars' colours, left to right.
    readonly property list<color> barColors: [Theme.accent, Theme.accent, "white"]
    readonly property real markHeight: markWidth * 349 / 552
    readonly property real wordWidth: 1.34 * markWidth
    readonly property real wordHeight: wordWidth * 164 / 740

    implicitWidth: Math.max(markWidth, wordWidth)
    implicitHeight: column.implicitHeight

    LogoTimeline { id: timeline }

    FrameAnimation {
        running: timeline.running
        onTriggered: timeline.time += frameTime
    }

    function appear() {
        if (hold >= 0)
            timeline.holdAt(hold)
        else
            timeline.start(Motion.on)
    }
    Component.onCompleted: if (visible) appear()
    onVisibleChanged: visible ? appear() : timeline.stop()
    onHoldChanged: appear()
    Component.onDestruction: timeline.stop()

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 0.2 * logo.markWidth

        Item {
            id: markRow
            width: logo.markWidth
            height: logo.markHeight
            anchors.horizontalCenter: parent.horizontalCenter

            RadialGlow {
                width: 2.2 * logo.markWidth
                height: width
                anchors.centerIn: parent
                color: Theme.alpha(Theme.accent, 0.28)
                radius: 1.05 * logo.markWidth
                opacity: timeline.halo
            }

            NeonBloom {
                anchors.fill: parent
                intensity: timeline.glow
                spread: timeline.spread
                radius: 0.022 * logo.markWidth

                Repeater {
                    // Each bar slides in from its own side.
                    model: [{ outline: "barLeft", x: -40, y: 90 },
                            { outline: "barCenter", x: 40, y: -90 },
                            { outline: "barRight", x: -40, y: 90 }]
                    VectorShape {
                        id: bar
                        required property var modelData
                        required property int index
                        readonly property real progress: timeline.bars[index]
                        width: markRow.width
                        height: markRow.height
                        outline: modelData.outline
                        color: logo.barColors[index]
                        opacity: Math.max(0, Math.min(1, progress))
                        transform: Translate {
                            x: (1 - bar.progress) * bar.modelData.x * logo.unit
                            y: (1 - bar.progress) * bar.modelData.y * logo.unit
                        }
                    }
                }
            }

            // The sheen over the bars at rest.
            LogoSheen {
                objectName: "sheen"
                anchors.fill: parent
                band: timeline.sheen
                colors: logo.barColors
                visible: band > -300 && band < 900
            }
        }

        NeonBloom {
            width: logo.wordWidth
            height: logo.wordHeight
            anchors.horizontalCenter: parent.horizontalCenter
            intensity: 0.35 * timeline.glow
            spread: 1
            radius: 0.015 * logo.markWidth

            Repeater {
                model: 6
                VectorShape {
                    id: letter
                    required property int index
                    readonly property real progress: timeline.letters[index]
                    width: logo.wordWidth
                    height: logo.wordHeight
                    outline: "glyph" + index
                    color: accent ? Theme.accent : "white"
                    fillRule: Qt.OddEvenFill
                    opacity: Math.max(0, Math.min(1, progress))
                    transform: Translate { y: (1 - letter.progress) * logo.wordWidth * 46 / 740 }
                }
            }
        }
    }
}
