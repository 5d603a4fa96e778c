import QtQuick
import QtQuick.Layouts
import Zorvek

// The heading row of a card: the symbol in the accent, the title, and at the right
// end the control or tag given as its child (nothing: icon and title alone).
// Give it the card's width (Layout.fillWidth) so that the child sits at the end.
RowLayout {
    id: root
    property string icon
    property string title
    property color foreground: Theme.text
    default property alias trailing: trailingHolder.data

    spacing: 10

    SymbolIcon {
        objectName: "icon"
        Layout.alignment: Qt.AlignVCenter
        symbol: root.icon
        size: 14
        color: Theme.accent
    }
    Text {
        objectName: "title"
        Layout.alignment: Qt.AlignVCenter
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: ZorFont.get("IBMPlexSans-SmBld", 16)
        color: root.foreground
    }
    Item {
        Layout.fillWidth: true
    }
    Row {
        id: trailingHolder
        objectName: "trailing"
        Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
        spacing: 8
    }
}
