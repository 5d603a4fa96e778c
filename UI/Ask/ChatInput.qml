import QtQuick
import QtQuick.Controls.Basic
import Zorvek

// The composer's text field: grows from one to five lines and scrolls beyond.
// Return submits unless `disabled`; the text stays editable either way. It takes
// the keyboard focus whenever it comes on screen.
Item {
    id: root
    property string text
    property bool disabled: false
    readonly property bool focused: area.activeFocus
    readonly property int maxLines: 5
    signal edited(string text)
    signal submit()

    implicitWidth: 260
    implicitHeight: Math.max(50, flick.height + 30)

    function takeFocus() {
        area.forceActiveFocus()
    }
    onVisibleChanged: if (visible) takeFocus()
    Component.onCompleted: if (visible) takeFocus()

    FontMetrics {
        id: metrics
        font: area.font
    }
    SoftShadow {
        anchors.fill: face
        visible: glowLevel.value > 0.01
        radius: 20
        cornerRadius: face.radius
        color: Theme.alpha(Theme.accent, 0.2 * glowLevel.value)
    }
    // 0 unfocused, 1 focused, eased between.
    Item {
        id: glowLevel
        property real value: root.focused ? 1 : 0
        Behavior on value { NumberAnimation { duration: 150; easing: Motion.easeOut } }
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: 12
        color: Theme.field
        border.width: root.focused ? 1.5 : 1
        border.color: root.focused ? Theme.accent : Theme.border
        Behavior on border.color { ColorAnimation { duration: 150; easing: Motion.easeOut } }
    }
    Flickable {
        id: flick
        x: 14
        y: 15
        width: parent.width - 28
        height: Math.min(area.implicitHeight, Math.ceil(metrics.lineSpacing * root.maxLines))
        contentWidth: width
        contentHeight: area.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        TextArea.flickable: TextArea {
            id: area
            objectName: "chatField"
            text: root.text
            padding: 0
            background: null
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            font: ZorFont.get("IBMPlexSans", 14)
            color: Theme.text
            placeholderText: "Ask Zor anything about this Mac"
            placeholderTextColor: Theme.textMuted
            selectByMouse: true
            selectionColor: Theme.alpha(Theme.accent, 0.35)
            selectedTextColor: Theme.text
            onTextChanged: if (text !== root.text) root.edited(text)
            Keys.onReturnPressed: event => {
                event.accepted = true
                if (!root.disabled)
                    root.submit()
            }
            Keys.onEnterPressed: event => {
                event.accepted = true
                if (!root.disabled)
                    root.submit()
            }
        }
    }
}
