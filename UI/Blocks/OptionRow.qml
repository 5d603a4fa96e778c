import QtQuick
import QtQuick.Layouts
import Zorvek

// A setting with its explanation and a switch at the right end. The row shows the
// owner's value and never flips it: a click asks the owner with toggled(!isOn),
//     OptionRow { isOn: boost.keepAwake; onToggled: on => boost.keepAwake = on }
// Give it the width of its column (Layout.fillWidth); the detail wraps.
RowLayout {
    id: root
    property string title
    property string detail
    property bool isOn: false
    signal toggled(bool on)

    spacing: 16

    Column {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 3
        Text {
            objectName: "title"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans-SmBld", 14)
            color: Theme.text
        }
        Text {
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
        objectName: "switch"
        Layout.alignment: Qt.AlignVCenter
        isOn: root.isOn
        onClicked: root.toggled(!root.isOn)
    }
}
