import QtQuick
import Zorvek

// A setting with its explanation and a switch at the right end. The row shows the
// owner's value and never flips it: a click asks the owner with toggled(!isOn),
//     OptionRow { isOn: boost.keepAwake; onToggled: on => boost.keepAwake = on }
// Give it the width of its column (Layout.fillWidth); the detail wraps. The switch
// is anchored, not laid out, so that it stays centred when the wrapped texts
// change the row's height after it was first laid out.
Item {
    id: root
    property string title
    property string detail
    property bool isOn: false
    signal toggled(bool on)

    readonly property real spacing: 16

    implicitWidth: Math.max(titleText.implicitWidth, detailText.implicitWidth) + spacing + toggle.implicitWidth
    implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight)

    Column {
        id: texts
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, root.width - root.spacing - toggle.width)
        spacing: 3
        Text {
            id: titleText
            objectName: "title"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans-SmBld", 14)
            color: Theme.text
        }
        Text {
            id: detailText
            objectName: "detail"
            width: parent.width
            text: root.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 12.5)
            color: Theme.textMuted
        }
    }
    ZorToggle {
        id: toggle
        objectName: "switch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        isOn: root.isOn
        onClicked: root.toggled(!root.isOn)
    }
}
