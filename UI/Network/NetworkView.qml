pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Network page: the live ping, the connection in use and its DNS servers, the
// DNS speed test of five providers with one-click switching, and the cache flush.
Item {
    id: page
    property AppModel app
    readonly property NetworkModel network: app ? app.network : null

    DNSRowModel {
        id: rows
        model: page.app
    }
    PingReadout {
        id: ping
        model: page.app
    }

    Component.onCompleted: page.network.load()

    Flickable {
        id: scroll
        objectName: "networkScroll"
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
                title: "Network"
                subtitle: "Ping, DNS speed and one-click DNS switching for the connection in use"
                trailing: [
                    ZorButtonStyle {
                        id: flushButton
                        objectName: "flush"
                        text: "Flush DNS cache"
                        kind: ZorButtonStyle.Secondary
                        enabled: !page.network.busy
                        onClicked: page.network.flush()
                        contentItem: Row {
                            spacing: 6
                            BusyIndicator {
                                objectName: "flushSpinner"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: page.network.busy
                                running: visible
                                width: 14
                                height: 14
                                padding: 0
                                palette.dark: Theme.text
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: flushButton.text
                                textFormat: Text.PlainText
                                font: flushButton.font
                                color: Theme.text
                            }
                        }
                    }
                ]
            }

            Rise {
                index: 0
                Layout.fillWidth: true
                implicitHeight: 196
                RowLayout {
                    id: cards
                    width: parent.width
                    height: 196
                    spacing: 14

                    MetricCard {
                        objectName: "pingCard"
                        Layout.preferredWidth: (cards.width - cards.spacing) / 2
                        Layout.preferredHeight: 196
                        Layout.alignment: Qt.AlignTop
                        icon: "antenna.radiowaves.left.and.right"
                        title: "Ping"
                        badge: "1.1.1.1"
                        value: ping.value
                        unit: "ms"
                        secondary: ping.secondary
                        detail: "Cloudflare"
                        accent: ping.accent
                        samples: ping.samples
                        scale: ping.scale
                    }
                    Card {
                        objectName: "connectionCard"
                        Layout.preferredWidth: (cards.width - cards.spacing) / 2
                        Layout.preferredHeight: 196
                        Layout.alignment: Qt.AlignTop
                        h: 20
                        v: 16
                        ColumnLayout {
                            width: parent.width
                            spacing: 10
                            CardTitle {
                                Layout.fillWidth: true
                                icon: "network"
                                title: "Connection"
                            }
                            InfoLine {
                                objectName: "serviceLine"
                                Layout.fillWidth: true
                                icon: "cable.connector"
                                label: "Service"
                                value: page.network.serviceText
                            }
                            InfoLine {
                                objectName: "deviceLine"
                                Layout.fillWidth: true
                                icon: "number"
                                label: "Device"
                                value: page.network.deviceText
                            }
                            InfoLine {
                                objectName: "dnsLine"
                                Layout.fillWidth: true
                                icon: "server.rack"
                                label: "DNS"
                                value: page.network.dnsText
                            }
                            InfoLine {
                                objectName: "providerLine"
                                Layout.fillWidth: true
                                icon: "checkmark.seal"
                                label: "Provider"
                                value: page.network.providerText
                            }
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                SectionLabel {
                    Layout.alignment: Qt.AlignVCenter
                    text: "DNS speed test"
                }
                Item { Layout.fillWidth: true }
                ZorButtonStyle {
                    id: testButton
                    objectName: "runTest"
                    text: page.network.testButtonText
                    enabled: !page.network.benchmarking
                    onClicked: page.network.benchmark()
                    contentItem: Row {
                        spacing: 6
                        BusyIndicator {
                            objectName: "testSpinner"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: page.network.benchmarking
                            running: visible
                            width: 14
                            height: 14
                            padding: 0
                            palette.dark: Theme.onAccent
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: testButton.text
                            textFormat: Text.PlainText
                            font: testButton.font
                            color: Theme.onAccent
                        }
                    }
                }
            }

            Text {
                Layout.fillWidth: true
                text: "Looks up five gaming and app domains through each provider and takes the middle time. Faster DNS makes connecting and loading quicker; it doesn't change in-game ping."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ZorFont.get("IBMPlexSans", 13)
                color: Theme.textMuted
            }

            Column {
                objectName: "providerList"
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: rows
                    delegate: Item {
                        id: slot
                        required property string key
                        required property string name
                        required property string description
                        required property bool current
                        required property bool fastest
                        required property bool hasResult
                        required property string timeText
                        required property string timeTint
                        required property string buttonText
                        required property bool buttonEnabled
                        width: parent ? parent.width : 0
                        implicitHeight: row.implicitHeight

                        DNSRow {
                            id: row
                            objectName: "provider-" + slot.key
                            width: slot.width
                            name: slot.name
                            description: slot.description
                            current: slot.current
                            fastest: slot.fastest
                            hasResult: slot.hasResult
                            timeText: slot.timeText
                            timeTint: slot.timeTint
                            buttonText: slot.buttonText
                            buttonEnabled: slot.buttonEnabled
                            onUse: page.network.use(slot.key)
                        }
                    }
                }
            }

            Text {
                objectName: "footnote"
                Layout.fillWidth: true
                text: page.network.footnote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ZorFont.get("IBMPlexSans", 12.5)
                color: Theme.textMuted
            }
        }
    }
}
