import QtQuick
import QtQuick.Layouts
import Zorvek

// The ping card's own plain look until the monitor's live metric card is shared:
// the heading with its badge, the figure and its unit, the jitter, detail and loss
// lines, and the recent pings as a chart.
Card {
    id: root
    property string icon
    property string title
    property string badge
    property string value
    property string unit
    property string secondary
    property string detail
    property string accent
    property list<real> samples
    property real scale: 40

    h: 20
    v: 16

    ColumnLayout {
        width: parent.width
        height: parent.height
        spacing: 8

        CardTitle {
            Layout.fillWidth: true
            icon: root.icon
            title: root.title
            Tag {
                objectName: "badge"
                text: root.badge
                kind: TagKind.Plain
            }
        }
        RowLayout {
            spacing: 6
            Text {
                id: figure
                objectName: "value"
                text: root.value
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-SmBld", 30)
                color: Theme.text
            }
            Text {
                objectName: "unit"
                Layout.alignment: Qt.AlignBaseline
                text: root.unit
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-SmBld", 15)
                color: Theme.accent
            }
            Item { Layout.fillWidth: true }
            Column {
                Layout.alignment: Qt.AlignVCenter
                spacing: 2
                Text {
                    objectName: "secondary"
                    anchors.right: parent.right
                    text: root.secondary
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans", 12.5)
                    color: Theme.textSecondary
                }
                Text {
                    objectName: "accent"
                    anchors.right: parent.right
                    text: root.accent
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-Medm", 12.5)
                    color: Theme.accent
                }
            }
        }
        Text {
            objectName: "detail"
            text: root.detail
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexSans", 12.5)
            color: Theme.textMuted
        }
        AreaChart {
            objectName: "chart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            values: root.samples
            maximum: root.scale
            capacity: 60
            color: Theme.accent
        }
    }
}
