import QtQuick
import QtQuick.Layouts
import Zorvek

// One reported fact on a line: a muted symbol and label, the value at the right end.
// Give it the width of its column (Layout.fillWidth) so that the value sits at the end.
RowLayout {
    id: root
    property string icon
    property string label
    // The value, already formatted.
    property string value
    property color foreground: Theme.text

    spacing: 10

    SymbolIcon {
        objectName: "icon"
        Layout.alignment: Qt.AlignVCenter
        Layout.preferredWidth: 16
        symbol: root.icon
        size: 12
        color: Theme.textMuted
    }
    Text {
        objectName: "label"
        Layout.alignment: Qt.AlignVCenter
        Layout.fillWidth: true
        text: root.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: ZorFont.get("IBMPlexSans", 13.5)
        color: Theme.textMuted
    }
    Text {
        objectName: "value"
        Layout.alignment: Qt.AlignVCenter
        text: root.value
        textFormat: Text.PlainText
        font: ZorFont.get("IBMPlexSans-SmBld", 13.5)
        color: root.foreground
    }
}
