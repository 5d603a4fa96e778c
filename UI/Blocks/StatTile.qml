import QtQuick
import QtQuick.Layouts
import Zorvek

// A big figure with its unit and a caption under it, centred in an inner panel.
// In a layout it takes all the width offered: tiles in a RowLayout of definite
// width (Layout.fillWidth) divide it equally.
Inset {
    id: root
    // The figure, already formatted.
    property string big
    // The unit or suffix after the figure; empty for none.
    property string small
    property string label
    property color foreground: Theme.text

    h: 8
    v: 11
    implicitWidth: Math.ceil(Math.max(figure.implicitWidth, caption.implicitWidth)) + 2 * h
    Layout.fillWidth: true
    Layout.preferredWidth: 1

    Column {
        width: parent.width
        spacing: 3

        Row {
            id: figure
            anchors.horizontalCenter: parent.horizontalCenter
            Text {
                id: bigText
                objectName: "big"
                text: root.big
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-SmBld", 19)
                color: root.foreground
            }
            Text {
                objectName: "small"
                anchors.baseline: bigText.baseline
                visible: root.small.length > 0
                text: root.small
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-SmBld", 15)
                color: Theme.accent
            }
        }
        Text {
            id: caption
            objectName: "label"
            // One line: drawn smaller, down to 80 %, before it is cut. The text is
            // laid out at its full size in the width the scale gives it.
            readonly property real fit: Math.max(0.8, Math.min(1, parent.width / Math.max(1, implicitWidth)))
            width: parent.width / fit
            x: (parent.width - width) / 2
            scale: fit
            text: root.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            elide: Text.ElideRight
            font: ZorFont.get("IBMPlexSans", 12.5)
            color: Theme.textMuted
        }
    }
}
