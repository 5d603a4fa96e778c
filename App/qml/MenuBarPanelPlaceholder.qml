import QtQuick
import Zorvek
import zorvek.app

// Stands in for the menu-bar panel until its own view is built: the brand and
// the two actions that reach the program from the menu bar.
Rectangle {
    id: panel
    property AppModel app
    property QtObject sampler
    property BoostModel boost
    // The scenes: opens windows by id, activation and quitting.
    property ZorvekApp scene

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 32
    color: Theme.base

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        Row {
            spacing: 8
            ZorvekMark {
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: width * 349 / 552
                glow: 0.6
            }
            ZorvekWordmark {
                anchors.verticalCenter: parent.verticalCenter
                height: 14
                width: height * 740 / 164
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.border
        }
        Row {
            spacing: 8
            SmallButtonStyle {
                text: "Open Zorvek"
                primary: true
                onClicked: panel.scene.openWindow("main")
            }
            SmallButtonStyle {
                text: "Quit"
                onClicked: panel.scene.terminate()
            }
        }
    }
}
