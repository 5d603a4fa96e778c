pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorvek

// "Thermals & fans": the throttling state, the hottest CPU and GPU temperatures,
// the power draw and one tile per fan on the left; the hottest temperature over
// the recent past on the right.
Card {
    id: root
    property AppModel app

    h: 22
    v: 18
    implicitWidth: 600
    implicitHeight: 190

    ThermalsTexts {
        id: thermals
        model: root.app
    }

    // One temperature: its label over the whole degrees and the unit in the
    // temperature's colour.
    component Reading: Column {
        id: reading
        property string label
        property string value
        property string unit
        property color tint
        spacing: 2
        SectionLabel {
            text: reading.label
        }
        Row {
            RollingText {
                id: degrees
                objectName: "value"
                value: reading.value
                font: ZorFont.get("IBMPlexSans-SmBld", 26)
                color: Theme.text
            }
            Text {
                objectName: "unit"
                anchors.baseline: degrees.baseline
                text: reading.unit
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-Medm", 15)
                color: reading.tint
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 26

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.maximumWidth: 520
            spacing: 14

            CardTitle {
                Layout.fillWidth: true
                icon: "thermometer.medium"
                title: "Thermals & fans"
                Text {
                    objectName: "throttling"
                    text: thermals.throttling
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-SmBld", 12)
                    color: thermals.throttlingColor
                }
            }

            Row {
                spacing: 28
                Reading {
                    objectName: "cpuTemp"
                    anchors.verticalCenter: parent.verticalCenter
                    label: "CPU"
                    value: thermals.cpuTemp
                    unit: thermals.cpuUnit
                    tint: thermals.cpuColor
                }
                Reading {
                    objectName: "gpuTemp"
                    anchors.verticalCenter: parent.verticalCenter
                    label: "GPU"
                    value: thermals.gpuTemp
                    unit: thermals.gpuUnit
                    tint: thermals.gpuColor
                }
                Column {
                    objectName: "power"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: thermals.hasPower
                    spacing: 2
                    SectionLabel {
                        text: "Power"
                    }
                    Row {
                        RollingText {
                            id: watts
                            objectName: "value"
                            value: thermals.power
                            font: ZorFont.get("IBMPlexSans-SmBld", 26)
                            color: Theme.text
                        }
                        Text {
                            anchors.baseline: watts.baseline
                            text: " W"
                            textFormat: Text.PlainText
                            font: ZorFont.get("IBMPlexSans-Medm", 15)
                            color: Theme.accent
                        }
                    }
                }
            }

            Row {
                objectName: "fans"
                visible: thermals.fans.count > 0
                spacing: 10
                Repeater {
                    model: thermals.fans
                    Inset {
                        id: tile
                        required property int index
                        required property string name
                        required property string speed
                        objectName: "fan-" + index
                        h: 12
                        v: 8
                        width: Math.min(150, implicitWidth)
                        Row {
                            spacing: 8
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: "fanblade"
                                color: Theme.accent
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                Text {
                                    objectName: "name"
                                    text: tile.name
                                    textFormat: Text.PlainText
                                    font: ZorFont.get("IBMPlexSans", 11)
                                    color: Theme.textMuted
                                }
                                Text {
                                    objectName: "speed"
                                    text: tile.speed
                                    textFormat: Text.PlainText
                                    font: ZorFont.get("IBMPlexSans-SmBld", 13)
                                    color: Theme.text
                                }
                            }
                        }
                    }
                }
            }
            Text {
                objectName: "noFans"
                visible: thermals.noFans.length > 0
                text: thermals.noFans
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans", 12.5)
                color: Theme.textMuted
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            spacing: 6
            SectionLabel {
                objectName: "chartLabel"
                text: thermals.chartLabel
            }
            AreaChart {
                objectName: "tempChart"
                Layout.fillWidth: true
                Layout.fillHeight: true
                values: thermals.chart
                maximum: 110
                capacity: 60
                color: thermals.chartColor
            }
        }
    }
}
