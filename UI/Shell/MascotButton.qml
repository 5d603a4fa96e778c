pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import QtQuick.Window
import Zorvek

// The mascot in the page area's corner. Its expression follows the store's mood;
// pressing it opens the Ask panel.
Item {
    id: root
    property AppModel app
    property bool hover: area.containsMouse
    readonly property string mood: app ? app.mascotMood : "normal"

    implicitWidth: 80
    implicitHeight: 80

    // The picture on screen and the one leaving after a change of mood.
    property string shownMood: mood
    property string leavingMood: ""
    onMoodChanged: {
        leavingMood = shownMood
        shownMood = mood
        moodChange.restart()
    }

    Item {
        id: label
        anchors.fill: parent
        scale: root.hover ? 1.08 : 1
        transform: Translate {
            y: root.hover ? -4 : 0
            Behavior on y { NumberAnimation { duration: Springs.hoverDuration; easing: Springs.hover } }
        }
        Behavior on scale { NumberAnimation { duration: Springs.hoverDuration; easing: Springs.hover } }

        Shape {
            objectName: "glow"
            anchors.centerIn: parent
            width: 96
            height: 96
            opacity: root.hover ? 1 : 0.625
            Behavior on opacity { NumberAnimation { duration: Springs.hoverDuration; easing: Springs.hover } }
            ShapePath {
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: 48; centerY: 48
                    focalX: 48; focalY: 48
                    centerRadius: 46
                    focalRadius: 0
                    GradientStop { position: 0; color: Theme.alpha(Theme.accent, 0.32) }
                    GradientStop { position: 1; color: Theme.alpha(Theme.accent, 0) }
                }
                startX: 0; startY: 0
                PathLine { x: 96; y: 0 }
                PathLine { x: 96; y: 96 }
                PathLine { x: 0; y: 96 }
                PathLine { x: 0; y: 0 }
            }
        }

        component Picture: Item {
            id: picture
            property string mood
            readonly property string source: mood.length > 0 ? MascotImages.source(mood) : ""
            anchors.centerIn: parent
            width: 74
            height: 74
            visible: source.length > 0

            MascotShadow {
                target: image
                mood: picture.source.length > 0 ? picture.mood : ""
                radius: root.hover ? 10 : 7
                color: Theme.alpha(Theme.accent, root.hover ? 0.7 : 0.45)
            }
            Image {
                id: image
                anchors.fill: parent
                source: picture.source
                sourceSize.width: Math.round(width * Screen.devicePixelRatio)
                sourceSize.height: Math.round(height * Screen.devicePixelRatio)
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
        }
        Picture {
            id: leaving
            mood: root.leavingMood
            opacity: 0
        }
        Picture {
            id: current
            objectName: "mascot"
            mood: root.shownMood
        }
    }

    ParallelAnimation {
        id: moodChange
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: Springs.moodDuration; easing: Springs.mood }
        NumberAnimation { target: current; property: "scale"; from: 0.8; to: 1; duration: Springs.moodDuration; easing: Springs.mood }
        NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: Springs.moodDuration; easing: Springs.mood }
        NumberAnimation { target: leaving; property: "scale"; from: 1; to: 0.8; duration: Springs.moodDuration; easing: Springs.mood }
    }

    // The hit area: a circle 72 points across, inset 4 points from the frame.
    Shape {
        id: hitCircle
        anchors.fill: parent
        containsMode: Shape.FillContains
        ShapePath {
            strokeWidth: -1
            fillColor: "transparent"
            PathAngleArc { centerX: 40; centerY: 40; radiusX: 36; radiusY: 36; startAngle: 0; sweepAngle: 360 }
        }
    }
    MouseArea {
        id: area
        objectName: "mascotButton"
        anchors.fill: parent
        hoverEnabled: true
        containmentMask: hitCircle
        onClicked: root.app.zorOpen = true
    }
    ZorToolTip {
        visible: area.containsMouse
        text: "Ask Zor (AI assistant)"
    }
    activeFocusOnTab: true
    Keys.onSpacePressed: root.app.zorOpen = true
    Keys.onReturnPressed: root.app.zorOpen = true
    Keys.onEnterPressed: root.app.zorOpen = true
    FocusRing {
        shown: root.activeFocus
        cornerRadius: root.width / 2
    }
}
