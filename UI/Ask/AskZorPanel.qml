import QtQuick
import QtQuick.Layouts
import Zorvek

// The assistant's side panel, "Ask Zor": the header with its buttons, the line on
// which services answer, then the settings or the conversation with the composer.
// It keeps nothing of its own: everything it shows is the assistant's model.
Rectangle {
    id: root
    property AppModel app
    property AskZorModel zor

    implicitWidth: 390
    color: Qt.rgba(8 / 255, 10 / 255, 7 / 255, 0.96)

    // The leading edge.
    Rectangle {
        z: 1
        width: 1
        height: parent.height
        color: Theme.border
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 34
            Layout.bottomMargin: 12
            spacing: 12

            MascotFace {
                objectName: "headerFace"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                mood: root.zor.headerMood
            }
            ColumnLayout {
                spacing: 1
                Text {
                    text: "Ask Zor"
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-SmBld", 15.5)
                    color: Theme.text
                }
                Text {
                    objectName: "subtitle"
                    text: root.zor.subtitle
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans", 12)
                    color: Theme.textMuted
                }
            }
            Item {
                Layout.fillWidth: true
            }
            IconButton {
                objectName: "newChat"
                icon: "plus"
                help: "New chat"
                onClicked: root.zor.newChat()
            }
            IconButton {
                objectName: "settingsButton"
                icon: "gearshape"
                help: "AI settings: your own keys"
                active: root.zor.showSettings
                onClicked: root.zor.showSettings = !root.zor.showSettings
            }
            IconButton {
                objectName: "closePanel"
                icon: "chevron.right"
                help: "Close"
                onClicked: root.app.zorOpen = false
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: connection.implicitHeight + 18
            color: Theme.alpha(Theme.accent, 0.06)
            Text {
                id: connection
                objectName: "connection"
                x: 18
                y: 9
                width: parent.width - 36
                text: root.zor.settings.connectionText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ZorFont.get("IBMPlexSans", 12.5)
                color: Theme.textMuted
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.border
            }
        }

        // The settings or the conversation, built anew and faded in when the gear
        // switches them.
        Loader {
            id: content
            objectName: "content"
            Layout.fillWidth: true
            Layout.fillHeight: true
            function build() {
                setSource(root.zor.showSettings ? "ZorSettingsView.qml" : "AskChat.qml", { zor: root.zor })
            }
            Component.onCompleted: build()
            onLoaded: if (Motion.on) switchIn.restart()
            Connections {
                target: root.zor
                function onShowSettingsChanged() { content.build() }
            }
            NumberAnimation {
                id: switchIn
                target: content.item
                property: "opacity"
                from: 0
                to: 1
                duration: 200
                easing: Motion.easeOut
            }
        }
    }
}
