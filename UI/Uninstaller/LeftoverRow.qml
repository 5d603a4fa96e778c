import QtQuick
import QtQuick.Layouts
import Zorvek

// One leftover: the switch that sends it to the Trash with the application, the
// Library folder it was found in, its path and its size.
RowLayout {
    id: row
    property string kind
    property string path
    property string sizeText
    property bool chosen: false
    signal toggle()

    spacing: 10

    ZorToggle {
        objectName: "switch"
        Layout.alignment: Qt.AlignVCenter
        scale: 0.8
        isOn: row.chosen
        onClicked: row.toggle()
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 1
        Text {
            objectName: "kind"
            text: row.kind
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexSans-SmBld", 12.5)
            color: Theme.text
        }
        Text {
            objectName: "path"
            Layout.fillWidth: true
            text: row.path
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font: ZorFont.get("IBMPlexMono-Regular", 11)
            color: Theme.textMuted
        }
    }
    Text {
        objectName: "size"
        Layout.alignment: Qt.AlignVCenter
        text: row.sizeText
        textFormat: Text.PlainText
        font: ZorFont.get("IBMPlexMono-Regular", 11.5)
        color: Theme.text
    }
}
