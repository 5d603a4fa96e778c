pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Mac-health page: the score card, one row per check of the store's latest
// report, "Check again", and the game-controller tester.
Item {
    id: page
    property AppModel app

    HealthTexts {
        id: texts
        model: page.app
    }
    HealthRowModel {
        id: rows
        model: page.app
    }

    Flickable {
        id: scroll
        objectName: "healthScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 44 + 110
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: PageScrollBar {}

        ColumnLayout {
            id: column
            x: 36
            y: 44
            width: scroll.width - 72
            spacing: 20

            PageHeader {
                Layout.fillWidth: true
                title: "Mac health"
                subtitle: "Real checks only: a healthy Mac scores as healthy"
                trailing: [
                    ZorButtonStyle {
                        objectName: "checkAgain"
                        text: "Check again"
                        kind: ZorButtonStyle.Secondary
                        onClicked: page.app.runHealth()
                    }
                ]
            }

            Rise {
                index: 0
                Layout.fillWidth: true
                implicitHeight: scoreCard.implicitHeight
                Card {
                    id: scoreCard
                    objectName: "scoreCard"
                    width: parent.width
                    h: 26
                    v: 22
                    implicitHeight: scoreRow.implicitHeight + 2 * v

                    RowLayout {
                        id: scoreRow
                        width: parent.width
                        spacing: 30

                        Item {
                            Layout.preferredWidth: 180
                            Layout.preferredHeight: 180
                            Layout.alignment: Qt.AlignVCenter
                            RingGauge {
                                objectName: "scoreRing"
                                anchors.fill: parent
                                value: texts.score
                                thickness: 13
                                color: Theme.accent
                            }
                            Column {
                                anchors.centerIn: parent
                                spacing: 2
                                Row {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    CountUp {
                                        id: count
                                        objectName: "scoreNumber"
                                        target: texts.score
                                        text: Math.trunc(current).toString()
                                        font: ZorFont.get("IBMPlexSans-SmBld", 32)
                                        color: Theme.text
                                    }
                                    Text {
                                        anchors.baseline: count.baseline
                                        text: "/100"
                                        textFormat: Text.PlainText
                                        font: ZorFont.get("IBMPlexSans-SmBld", 18)
                                        color: Theme.accent
                                    }
                                }
                                Text {
                                    objectName: "verdict"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: texts.verdict
                                    textFormat: Text.PlainText
                                    font: ZorFont.get("IBMPlexSans-Medm", 13)
                                    color: Theme.text
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignVCenter
                            spacing: 8
                            Text {
                                objectName: "headline"
                                Layout.fillWidth: true
                                text: texts.headline
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: ZorFont.get("ManropeExtraLight-Bold", 22)
                                color: Theme.text
                            }
                            Text {
                                objectName: "summary"
                                Layout.fillWidth: true
                                text: texts.summary
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: ZorFont.get("IBMPlexSans", 14)
                                color: Theme.textMuted
                            }
                        }
                    }
                }
            }

            SectionLabel {
                Layout.topMargin: 4
                text: "Checks"
            }

            Column {
                objectName: "checkList"
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: rows
                    delegate: Item {
                        id: slot
                        required property string key
                        required property string title
                        required property string detail
                        required property string icon
                        required property string tint
                        required property string tagText
                        required property int tagKind
                        required property string fix
                        required property string fixHtml
                        required property int index
                        width: parent ? parent.width : 0
                        implicitHeight: row.implicitHeight

                        Rise {
                            index: slot.index + 1
                            anchors.fill: parent
                            HealthRow {
                                id: row
                                objectName: "check-" + slot.key
                                width: slot.width
                                title: slot.title
                                detail: slot.detail
                                icon: slot.icon
                                tint: Theme[slot.tint]
                                tagText: slot.tagText
                                tagKind: slot.tagKind
                                fix: slot.fix
                                fixHtml: slot.fixHtml
                            }
                        }
                    }
                }
            }

            SectionLabel {
                Layout.topMargin: 4
                text: "Controllers"
            }

            ControllersCard {
                objectName: "controllersCard"
                Layout.fillWidth: true
                model: page.app ? page.app.controllers : null
            }
        }
    }
}
