pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Session reports page: the reports of past boosted sessions, newest first;
// a row opens its report above the list.
Item {
    id: page
    objectName: "reportsPage"
    property AppModel app
    // The open report's id; none when the page is built.
    property string openId: ""

    ReportListModel {
        id: rows
        model: page.app
    }
    ReportSheet {
        id: sheet
        model: page.app
        reportId: page.openId
    }

    Flickable {
        id: scroll
        objectName: "reportsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 40 + 110
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: PageScrollBar {}

        ColumnLayout {
            id: column
            x: 36
            y: 40
            width: scroll.width - 72
            spacing: 20

            PageHeader {
                Layout.fillWidth: true
                title: "Session reports"
                subtitle: "What the Mac was doing while you played: load, heat, memory and background spikes"
            }

            Text {
                objectName: "note"
                Layout.fillWidth: true
                text: "A report is saved after every boosted session of a minute or more. macOS doesn't let apps read another game's FPS without injecting into it, so this shows the causes of stutter; turn on the Metal Performance HUD tweak to see live FPS."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ZorFont.get("IBMPlexSans", 13)
                color: Theme.textMuted
            }

            // A fresh card for each report opened.
            Repeater {
                model: sheet.exists ? [page.openId] : []
                delegate: Rise {
                    id: detailSlot
                    required property string modelData
                    index: 0
                    Layout.fillWidth: true
                    implicitHeight: detail.implicitHeight
                    ReportDetail {
                        id: detail
                        objectName: "reportDetail"
                        width: detailSlot.width
                        app: page.app
                        sheet: sheet
                        onDeleteRequested: {
                            rows.remove(detailSlot.modelData)
                            page.openId = ""
                        }
                    }
                }
            }

            Card {
                objectName: "noReports"
                visible: rows.count === 0
                Layout.fillWidth: true
                h: 22
                v: 18
                implicitHeight: emptyText.implicitHeight + 2 * v
                Text {
                    id: emptyText
                    width: parent.width
                    text: "No reports yet. Boost a game (Game boost page) and play for at least a minute."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: ZorFont.get("IBMPlexSans", 13.5)
                    color: Theme.textMuted
                }
            }

            SectionLabel {
                objectName: "reportsHeading"
                visible: rows.count > 0
                text: rows.heading
            }

            Column {
                objectName: "reportList"
                visible: rows.count > 0
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: rows
                    delegate: AbstractButton {
                        id: row
                        required property string key
                        required property int index
                        required property string game
                        required property string date
                        required property string minutes
                        required property color tone
                        objectName: "report-" + index
                        width: parent ? parent.width : 0
                        implicitHeight: contentItem.implicitHeight
                        hoverEnabled: true
                        onClicked: page.openId = row.key
                        contentItem: Inset {
                            h: 16
                            v: 11
                            RowLayout {
                                width: parent.width
                                Text {
                                    objectName: "game"
                                    text: row.game
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    Layout.maximumWidth: row.width / 2
                                    font: ZorFont.get("IBMPlexSans-SmBld", 14)
                                    color: Theme.text
                                }
                                Text {
                                    objectName: "date"
                                    text: row.date
                                    textFormat: Text.PlainText
                                    font: ZorFont.get("IBMPlexSans", 12.5)
                                    color: Theme.textMuted
                                }
                                Item {
                                    Layout.fillWidth: true
                                }
                                Text {
                                    objectName: "minutes"
                                    text: row.minutes
                                    textFormat: Text.PlainText
                                    font: ZorFont.get("IBMPlexSans-Medm", 12.5)
                                    color: Theme.text
                                }
                                Rectangle {
                                    objectName: "dot"
                                    Layout.preferredWidth: 8
                                    Layout.preferredHeight: 8
                                    radius: 4
                                    color: row.tone
                                }
                            }
                        }
                        background: null
                    }
                }
            }
        }
    }
}
