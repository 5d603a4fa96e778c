pragma ComponentBehavior: Bound

import QtQuick
import Zorvek

// The brand part of the gallery: the mark and the wordmark, the splash held at moments
// of its entrance, and the eight mascot moods cut out from their background.
Item {
    id: sheet
    implicitHeight: column.implicitHeight

    component Caption: Text {
        textFormat: Text.PlainText
        font: ZorFont.get("IBMPlexMono-Regular", 11)
        color: Theme.textMuted
    }

    Column {
        id: column
        width: parent.width
        spacing: 12

        SectionLabel { text: "Logo" }
        Row {
            spacing: 36
            Column {
                spacing: 6
                ZorvekMark { objectName: "markPlain"; width: 138; height: 87.25; glow: 0 }
                Caption { text: "mark, glow 0" }
            }
            Column {
                spacing: 6
                ZorvekMark { objectName: "markGlow"; width: 138; height: 87.25; glow: 1 }
                Caption { text: "mark, glow 1" }
            }
            Column {
                spacing: 6
                ZorvekWordmark { objectName: "wordmark"; width: 296; height: 65.6 }
                Caption { text: "wordmark" }
            }
        }

        SectionLabel { text: "Splash, held during its entrance" }
        Row {
            spacing: 12
            Repeater {
                model: [0.1, 0.3, 0.75, 1.15, 2.5]
                Column {
                    id: held
                    required property real modelData
                    required property int index
                    spacing: 6
                    // The splash at 60 %: it is laid out for a whole window.
                    Item {
                        width: 252
                        height: 216
                        clip: true
                        SplashView {
                            objectName: "splash" + held.index
                            width: 420
                            height: 360
                            scale: 0.6
                            transformOrigin: Item.TopLeft
                            Component.onCompleted: {
                                logo.objectName = "splashLogo" + held.index
                                logo.hold = held.modelData
                            }
                        }
                    }
                    Caption { text: held.modelData.toFixed(2) + " s" }
                }
            }
        }

        SectionLabel { text: "Mascot" }
        Row {
            spacing: 14
            Repeater {
                model: ["normal", "happy", "thinking", "working", "goodjob", "wink", "cool", "surprised"]
                Column {
                    id: mascot
                    required property string modelData
                    spacing: 4
                    Item {
                        width: 148
                        height: 148
                        // An accent glow behind, as in the window's corner: any background
                        // left on the picture would show as a dark square over it.
                        RadialGlow {
                            anchors.fill: parent
                            color: Theme.alpha(Theme.accent, 0.32)
                        }
                        Image {
                            objectName: "mascot-" + mascot.modelData
                            anchors.fill: parent
                            source: MascotImages.source(mascot.modelData)
                            fillMode: Image.PreserveAspectFit
                            smooth: true
                            mipmap: true
                        }
                    }
                    Caption { text: mascot.modelData; anchors.horizontalCenter: parent.horizontalCenter }
                }
            }
        }
    }
}
