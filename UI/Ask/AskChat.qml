pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Ask panel's conversation: the bubbles with the thinking row, following the
// newest one, and the composer with the starter questions, the input field, the
// send or stop button and the footnote.
ColumnLayout {
    id: root
    objectName: "chat"
    property AskZorModel zor
    spacing: 0

    ListView {
        id: list
        objectName: "chatList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: root.zor.messages
        clip: true
        spacing: 14
        topMargin: 16
        bottomMargin: 16 + (thinkingRow.visible ? thinkingRow.implicitHeight + 14 : 0)
        cacheBuffer: 800
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: PageScrollBar { policy: ScrollBar.AlwaysOn }

        // The next scroll to the end is animated (a bubble came or went,
        // an answer began or ended) rather than following a growing answer.
        property bool animateNext: false
        function scrollToEnd() {
            const from = contentY
            // Builds the last bubbles, so that the content's height is known, then
            // takes in the thinking row below them.
            positionViewAtEnd()
            const to = Math.max(originY - topMargin, originY + contentHeight + bottomMargin - height)
            const animated = animateNext && Motion.on && Math.abs(to - from) >= 1
            animateNext = false
            if (!animated) {
                contentY = to
                return
            }
            contentY = from
            scroller.from = from
            scroller.to = to
            scroller.restart()
        }
        function follow(animated) {
            if (animated)
                animateNext = true
            settle.restart()
        }
        // Once the list has laid out the change.
        Timer {
            id: settle
            interval: 0
            onTriggered: list.scrollToEnd()
        }
        NumberAnimation {
            id: scroller
            target: list
            property: "contentY"
            duration: 250
            easing: Motion.easeOut
        }
        Connections {
            target: root.zor.messages
            function onCountChanged() { list.follow(true) }
            function onLastChanged() { list.follow(false) }
        }
        Connections {
            target: root.zor
            function onThinkingChanged() { list.follow(true) }
        }

        delegate: MessageBubble {
            id: bubble
            required property int index
            objectName: "bubble-" + bubble.index
            x: 16
            width: ListView.view.width - 32
            onRun: (suggestionId, apply) => root.zor.run(suggestionId, bubble.messageId, apply)

            // A new bubble fades in, moving up from below.
            ListView.onAdd: if (Motion.on) arrive.restart()
            transform: Translate { id: shift }
            ParallelAnimation {
                id: arrive
                NumberAnimation { target: bubble; property: "opacity"; from: 0; to: 1; duration: 250; easing: Motion.easeOut }
                NumberAnimation { target: shift; property: "y"; from: 24; to: 0; duration: Springs.navDuration; easing: Springs.nav }
            }
        }

        // After the bubbles, while the answer has not begun to show.
        ThinkingRow {
            id: thinkingRow
            objectName: "thinkingRow"
            parent: list.contentItem
            x: 16
            y: list.originY + list.contentHeight + 14
            width: list.width - 32
            visible: root.zor.showsThinkingRow
            onStop: root.zor.stop()
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        Layout.bottomMargin: 16
        spacing: 10

        Column {
            objectName: "starters"
            Layout.fillWidth: true
            Layout.bottomMargin: 6
            visible: root.zor.showsStarters
            spacing: 8
            Repeater {
                model: root.zor.starters
                Rise {
                    id: starter
                    required property string modelData
                    required index
                    StarterChip {
                        objectName: "starter-" + starter.index
                        text: starter.modelData
                        onClicked: root.zor.send(starter.modelData)
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            ChatInput {
                id: input
                objectName: "chatInput"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                text: root.zor.input
                disabled: root.zor.thinking
                onEdited: text => root.zor.input = text
                onSubmit: root.zor.send(root.zor.input)
            }
            SquareButton {
                objectName: "stopButton"
                Layout.alignment: Qt.AlignBottom
                visible: root.zor.thinking
                icon: "stop.fill"
                help: "Stop"
                onClicked: root.zor.stop()
            }
            SquareButton {
                objectName: "sendButton"
                Layout.alignment: Qt.AlignBottom
                visible: !root.zor.thinking
                enabled: root.zor.canSend
                primary: true
                icon: "paperplane.fill"
                help: "Send"
                onClicked: root.zor.send(root.zor.input)
            }
        }

        Text {
            Layout.fillWidth: true
            text: "Zor sees your hardware, live load and applied tweaks. It only suggests: nothing changes until you press Apply. AI can be wrong."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 11.5)
            color: Theme.textMuted
        }
    }
}
