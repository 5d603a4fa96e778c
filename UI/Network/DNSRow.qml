import QtQuick
import QtQuick.Layouts
import Zorvek

// One DNS provider: its name with the "In use" and "Fastest" tags, its servers and
// note, its speed-test time, and the button that switches to it.
Card {
    id: root
    property string name
    property string description
    property bool current: false
    property bool fastest: false
    property bool hasResult: false
    property string timeText
    // The name of the Theme colour the time is drawn in.
    property string timeTint: "text"
    property string buttonText: "Use"
    property bool buttonEnabled: true
    signal use()

    h: 20
    v: 14
    implicitHeight: line.implicitHeight + 2 * v

    RowLayout {
        id: line
        width: parent.width
        spacing: 14

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 3
            RowLayout {
                spacing: 8
                Text {
                    objectName: "name"
                    text: root.name
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-SmBld", 14.5)
                    color: Theme.text
                }
                Tag {
                    objectName: "inUseTag"
                    visible: root.current
                    text: "In use"
                    kind: TagKind.Filled
                    tint: Theme.accent
                }
                Tag {
                    objectName: "fastestTag"
                    visible: root.fastest
                    text: "Fastest"
                    kind: TagKind.Outline
                    tint: Theme.accent
                }
            }
            Text {
                objectName: "description"
                Layout.fillWidth: true
                text: root.description
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans", 12.5)
                color: Theme.textMuted
            }
        }
        Text {
            objectName: "time"
            visible: root.hasResult
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: 90
            horizontalAlignment: Text.AlignRight
            text: root.timeText
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexSans-SmBld", 15)
            color: Theme[root.timeTint]
        }
        SmallButtonStyle {
            objectName: "use"
            Layout.alignment: Qt.AlignVCenter
            text: root.buttonText
            primary: !root.current
            enabled: root.buttonEnabled
            onClicked: root.use()
        }
    }
}
