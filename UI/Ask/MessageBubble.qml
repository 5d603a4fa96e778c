pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorvek

// One bubble of the conversation, its text exactly as written (selectable, no
// markup read). The user's sit at the trailing edge; the assistant's have the
// mascot beside them and their suggestion rows below.
Item {
    id: root
    required property string messageId
    required property bool fromUser
    required property string text
    required property bool isError
    // ChatSuggestion values, in the agent's order.
    required property var suggestions
    required property string face
    signal run(string suggestionId, bool apply)

    implicitHeight: fromUser ? userBubble.height : assistant.implicitHeight

    // The unwrapped width of the user's text.
    Text {
        id: measure
        visible: false
        text: root.text
        textFormat: Text.PlainText
        font: userText.font
    }
    Rectangle {
        id: userBubble
        objectName: "userBubble"
        visible: root.fromUser
        anchors.right: parent.right
        width: Math.min(measure.implicitWidth + 28 + 1, root.width - 40)
        height: userText.implicitHeight + 20
        radius: 14
        color: Theme.alpha(Theme.accent, 0.13)
        border.width: 1
        border.color: Theme.alpha(Theme.accent, 0.35)

        TextEdit {
            id: userText
            objectName: "bubbleText"
            x: 14
            y: 10
            width: parent.width - 28
            text: root.text
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            readOnly: true
            selectByMouse: true
            selectionColor: Theme.alpha(Theme.accent, 0.35)
            font: ZorFont.get("IBMPlexSans", 14)
            color: Theme.text
        }
    }

    RowLayout {
        id: assistant
        visible: !root.fromUser
        width: root.width
        spacing: 10

        MascotFace {
            objectName: "bubbleFace"
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            Layout.alignment: Qt.AlignTop
            mood: root.face
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 8

            Rectangle {
                objectName: "assistantBubble"
                Layout.fillWidth: true
                implicitHeight: assistantText.implicitHeight + 22
                radius: 14
                gradient: CardGradient {}
                border.width: 1
                border.color: root.isError ? Theme.alpha(Theme.high, 0.4) : Theme.border

                TextEdit {
                    id: assistantText
                    objectName: "bubbleText"
                    x: 14
                    y: 11
                    width: parent.width - 28
                    text: root.text
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    readOnly: true
                    selectByMouse: true
                    selectionColor: Theme.alpha(Theme.accent, 0.35)
                    font: ZorFont.get("IBMPlexSans", 14)
                    color: root.isError ? Theme.high : Theme.text
                }
            }
            Repeater {
                model: root.suggestions
                SuggestionRow {
                    required property chatSuggestion modelData
                    required property int index
                    objectName: "suggestion-" + index
                    Layout.fillWidth: true
                    suggestion: modelData
                    onAction: apply => root.run(modelData.id, apply)
                }
            }
        }
    }
}
