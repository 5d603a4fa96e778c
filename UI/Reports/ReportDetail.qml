pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorvek

// The open report: game and summary with the Delete button, four figures, three
// charts of the session and its findings, each with the way to its page.
Card {
    id: card
    property AppModel app
    property ReportSheet sheet
    signal deleteRequested()

    h: 22
    v: 20
    implicitHeight: column.implicitHeight + 2 * v

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 4
                Text {
                    objectName: "reportGame"
                    Layout.fillWidth: true
                    text: card.sheet.game
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: ZorFont.get("ManropeExtraLight-Bold", 22)
                    color: Theme.text
                }
                Text {
                    objectName: "summary"
                    Layout.fillWidth: true
                    text: card.sheet.summary
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: ZorFont.get("IBMPlexSans", 13)
                    color: Theme.textMuted
                }
            }
            SmallButtonStyle {
                objectName: "deleteReport"
                Layout.alignment: Qt.AlignVCenter
                text: "Delete"
                onClicked: card.deleteRequested()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Repeater {
                model: card.sheet.tiles
                delegate: StatTile {
                    required property var modelData
                    objectName: "tile-" + modelData.label
                    big: modelData.big
                    small: modelData.small
                    label: modelData.label
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 110
            spacing: 14
            Repeater {
                model: card.sheet.charts
                delegate: Inset {
                    id: panel
                    required property var modelData
                    objectName: "chart-" + modelData.title
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.fillHeight: true
                    h: 10
                    v: 8
                    ColumnLayout {
                        width: parent.width
                        height: panel.height - 2 * panel.v
                        spacing: 4
                        Text {
                            text: panel.modelData.title
                            textFormat: Text.PlainText
                            font: ZorFont.get("IBMPlexSans", 11)
                            color: Theme.textMuted
                        }
                        Item {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Text {
                                objectName: "notReported"
                                anchors.centerIn: parent
                                visible: !panel.modelData.reported
                                text: "Not reported"
                                textFormat: Text.PlainText
                                font: ZorFont.get("IBMPlexSans", 11.5)
                                color: Theme.textMuted
                            }
                            AreaChart {
                                objectName: "chart"
                                anchors.fill: parent
                                visible: panel.modelData.reported
                                values: panel.modelData.values
                                maximum: panel.modelData.maximum
                                capacity: panel.modelData.values.length
                                color: panel.modelData.color
                            }
                        }
                    }
                }
            }
        }

        SectionLabel {
            text: "Findings"
        }

        Repeater {
            model: card.sheet.findings
            delegate: RowLayout {
                id: finding
                required property var modelData
                objectName: "finding-" + modelData.key
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    objectName: "dot"
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 6
                    Layout.preferredWidth: 8
                    Layout.preferredHeight: 8
                    radius: 4
                    color: finding.modelData.dot
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 3
                    Text {
                        Layout.fillWidth: true
                        text: finding.modelData.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: ZorFont.get("IBMPlexSans-SmBld", 14)
                        color: Theme.text
                    }
                    Text {
                        Layout.fillWidth: true
                        text: finding.modelData.detail
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: ZorFont.get("IBMPlexSans", 13)
                        color: Theme.textSecondary
                    }
                    Text {
                        objectName: "fix"
                        Layout.fillWidth: true
                        // Styled only by the page; the fix itself is escaped.
                        text: finding.modelData.fixLine
                        textFormat: Text.RichText
                        wrapMode: Text.Wrap
                        font: ZorFont.get("IBMPlexSans", 13)
                        color: Theme.textMuted
                    }
                }
                SmallButtonStyle {
                    objectName: "openPage"
                    Layout.alignment: Qt.AlignTop
                    visible: finding.modelData.pageName.length > 0
                    text: "Open"
                    onClicked: card.app.open(finding.modelData.pageName, finding.modelData.pageCategory)
                }
            }
        }
    }
}
