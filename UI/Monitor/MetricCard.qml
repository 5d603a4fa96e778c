import QtQuick
import QtQuick.Layouts
import Zorvek

// A live figure in a card: the heading with its note, the big number with its unit
// and a note at the right, a detail line with an optional accent note, and a
// sparkline of recent values at the bottom. It draws exactly what it is given; the
// texts are made by the caller.
Card {
    id: root
    property string icon
    property string title
    // At the right end of the heading; may be empty.
    property string badge
    // The big number, already formatted, and the unit right after it (may be empty).
    property string value
    property string unit
    // At the right end of the number row; may be empty.
    property string secondary
    property string detail
    // Appended to the detail line in the accent colour; empty for none.
    property string accent
    // The sparkline's values, oldest first, and the value drawn at full height.
    property list<real> samples
    property real scale: 100

    h: 18
    v: 15
    implicitWidth: 240
    implicitHeight: column.implicitHeight + 2 * v

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 9
            SymbolIcon {
                objectName: "icon"
                Layout.alignment: Qt.AlignVCenter
                symbol: root.icon
                size: 13
                color: Theme.accent
            }
            Text {
                objectName: "title"
                Layout.alignment: Qt.AlignVCenter
                text: root.title
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-Medm", 14)
                color: Theme.text
            }
            Text {
                objectName: "badge"
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: true
                text: root.badge
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                maximumLineCount: 1
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans-Medm", 12)
                color: Theme.text
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 14
            spacing: 8
            Row {
                id: figure
                Layout.alignment: Qt.AlignBaseline
                baselineOffset: valueText.baselineOffset
                RollingText {
                    id: valueText
                    objectName: "value"
                    value: root.value
                    font: ZorFont.get("IBMPlexSans-SmBld", 28)
                    color: Theme.text
                }
                Text {
                    objectName: "unit"
                    anchors.baseline: valueText.baseline
                    text: root.unit
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-Medm", 16)
                    color: Theme.accent
                }
            }
            Text {
                objectName: "secondary"
                Layout.alignment: Qt.AlignBaseline
                Layout.fillWidth: true
                text: root.secondary
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                maximumLineCount: 1
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans", 13.5)
                color: Theme.text
            }
        }

        // The detail, then the accent note; the detail is cut first when the line
        // is too narrow for both.
        Item {
            id: detailLine
            Layout.fillWidth: true
            Layout.topMargin: 4
            implicitHeight: detailText.implicitHeight
            Text {
                id: detailText
                objectName: "detail"
                width: Math.min(implicitWidth, Math.max(0, detailLine.width - (accentText.visible ? accentText.implicitWidth : 0)))
                text: root.detail
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans", 13)
                color: Theme.textMuted
            }
            Text {
                id: accentText
                objectName: "accent"
                x: detailText.width
                width: Math.min(implicitWidth, detailLine.width - x)
                visible: root.accent.length > 0
                text: "  ·  " + root.accent
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans", 13)
                color: Theme.accent
            }
        }

        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 8
            Layout.preferredHeight: 8
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 62
            AreaChart {
                objectName: "chart"
                x: -4
                width: parent.width + 8
                height: parent.height
                values: root.samples
                maximum: root.scale
                capacity: 60
                color: Theme.accent
            }
        }
    }
}
