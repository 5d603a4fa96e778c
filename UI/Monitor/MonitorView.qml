import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The System Monitor page: the header with the uptime, the four live metric cards,
// the Thermals card and the health score, This Mac and optimization cards. Below
// 1150 points of width the metric cards go two by two and the summary cards into
// two columns, below 640 into one. The page reads nothing live itself: the cards follow the sampler.
Item {
    id: page
    property AppModel app
    readonly property bool compact: width < 1150

    Flickable {
        id: scroll
        objectName: "monitorScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 40 + 110
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: PageScrollBar {
            policy: ScrollBar.AsNeeded
        }

        ColumnLayout {
            id: column
            x: 36
            y: 40
            width: scroll.width - 72
            spacing: 18

            PageHeader {
                Layout.fillWidth: true
                title: "System Monitor"
                subtitle: "Real-time load on this Mac, updated every second"
                accessory: [
                    LiveBadge {}
                ]
                trailing: [
                    UptimePill {
                        objectName: "uptimePill"
                        app: page.app
                    }
                ]
            }

            LiveMetrics {
                objectName: "liveMetrics"
                Layout.fillWidth: true
                app: page.app
                compact: page.compact
            }

            Rise {
                index: 4
                Layout.fillWidth: true
                Layout.preferredHeight: 190
                SensorsCard {
                    objectName: "sensorsCard"
                    anchors.fill: parent
                    app: page.app
                }
            }

            // The cards of one row share its height: the tallest one's.
            GridLayout {
                objectName: "summaryCards"
                Layout.fillWidth: true
                columns: page.width < 640 ? 1 : page.compact ? 2 : 3
                columnSpacing: page.compact ? 14 : 16
                rowSpacing: 14

                Rise {
                    index: 4
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: healthCard.implicitHeight
                    HealthScoreCard {
                        id: healthCard
                        objectName: "healthCard"
                        anchors.fill: parent
                        app: page.app
                    }
                }
                Rise {
                    index: 5
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: macCard.implicitHeight
                    ThisMacCard {
                        id: macCard
                        objectName: "thisMacCard"
                        anchors.fill: parent
                        app: page.app
                    }
                }
                Rise {
                    index: 6
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: optimizationCard.implicitHeight
                    OptimizationCard {
                        id: optimizationCard
                        objectName: "optimizationCard"
                        anchors.fill: parent
                        app: page.app
                    }
                }
            }
        }
    }
}
