import QtQuick
import QtQuick.Layouts
import Zorvek

// The health check in brief: the score in a ring with its verdict, how many checks
// passed, what needs attention, and a link to the Mac-health page.
Card {
    id: root
    property AppModel app

    h: 22
    v: 20
    implicitWidth: 300
    implicitHeight: Math.max(480, column.implicitHeight + 2 * v)

    HealthScoreTexts {
        id: health
        model: root.app
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0

        CardTitle {
            Layout.fillWidth: true
            icon: "heart.text.square"
            title: "Health score"
            SymbolIcon {
                objectName: "scoreInfo"
                symbol: "info.circle"
                color: Theme.textMuted
                HoverArea {
                    id: infoHover
                    anchors.fill: parent
                }
                ZorToolTip {
                    objectName: "scoreInfoTip"
                    visible: infoHover.hovered
                    text: "Real checks only. Unmeasured checks are left out of the score."
                }
            }
        }

        Item {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            Layout.preferredWidth: 200
            Layout.preferredHeight: 200

            RingGauge {
                objectName: "ring"
                anchors.fill: parent
                value: health.score
                thickness: 14
                color: Theme.accent
            }
            Column {
                anchors.centerIn: parent
                spacing: 2
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    CountUp {
                        id: count
                        objectName: "score"
                        target: health.score
                        // The whole-number part of the count so far.
                        text: Math.trunc(count.current).toString()
                        font: ZorFont.get("IBMPlexSans-SmBld", 34)
                        color: Theme.text
                    }
                    Text {
                        anchors.baseline: count.baseline
                        text: "/100"
                        textFormat: Text.PlainText
                        font: ZorFont.get("IBMPlexSans-SmBld", 20)
                        color: Theme.accent
                    }
                }
                Text {
                    objectName: "verdict"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: health.verdict
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-Medm", 13.5)
                    color: Theme.text
                }
            }
        }

        Text {
            objectName: "summary"
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: health.summary
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 13.5)
            color: Theme.textSecondary
        }

        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 16
        }

        Inset {
            Layout.fillWidth: true
            h: 14
            v: 10
            implicitWidth: 2 * h
            RowLayout {
                width: parent.width
                spacing: 10
                Rectangle {
                    objectName: "attentionDot"
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: 7
                    implicitHeight: 7
                    radius: 3.5
                    color: health.hasProblems ? Theme.medium : Theme.accent
                }
                Text {
                    objectName: "attention"
                    Layout.fillWidth: true
                    text: health.attention
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: ZorFont.get("IBMPlexSans-Medm", 13.5)
                    color: Theme.text
                }
            }
        }

        CardLink {
            objectName: "openHealth"
            Layout.topMargin: 14
            title: "Open Mac health"
            onClicked: root.app.open("health")
        }
    }
}
