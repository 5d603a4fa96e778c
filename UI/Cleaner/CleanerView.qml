pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Cleaner page: what each category holds, the selection and the one button
// that moves it to the Trash, the summary ring, and freeing inactive memory. The
// first visit scans; later visits show the last result.
Item {
    id: page
    property AppModel app
    readonly property CleanerModel cleaner: app.cleaner

    CleanRows {
        id: rows
        model: page.app
    }

    Component.onCompleted: {
        if (page.cleaner.empty)
            page.cleaner.scan()
    }

    // A button's label led by a small spinner while its work runs.
    component BusyLabel: Row {
        id: busyLabel
        property bool busy: false
        property string text
        property font font
        property color ink
        property color spinner
        spacing: 7
        BusyIndicator {
            anchors.verticalCenter: parent.verticalCenter
            visible: busyLabel.busy
            running: visible
            width: 14
            height: 14
            padding: 0
            palette.dark: busyLabel.spinner
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: busyLabel.text
            textFormat: Text.PlainText
            font: busyLabel.font
            color: busyLabel.ink
        }
    }

    Flickable {
        id: scroll
        objectName: "cleanerScroll"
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
                title: "Cleaner"
                subtitle: "Caches, logs and leftovers. Everything goes to the Trash first, so it can be put back"
                trailing: [
                    ZorButtonStyle {
                        objectName: "scanAgain"
                        text: "Scan again"
                        kind: ZorButtonStyle.Secondary
                        enabled: !page.cleaner.scanning && !page.cleaner.cleaning
                        onClicked: page.cleaner.scan()
                    },
                    ZorButtonStyle {
                        id: cleanButton
                        objectName: "clean"
                        text: page.cleaner.cleanLabel
                        enabled: page.cleaner.anySelected && !page.cleaner.cleaning && !page.cleaner.scanning
                        onClicked: page.cleaner.clean()
                        contentItem: BusyLabel {
                            busy: page.cleaner.cleaning
                            text: cleanButton.text
                            font: cleanButton.font
                            ink: Theme.onAccent
                            spinner: Theme.onAccent
                        }
                    }
                ]
            }

            Rise {
                index: 0
                Layout.fillWidth: true
                implicitHeight: summary.implicitHeight
                Card {
                    id: summary
                    objectName: "summary"
                    width: parent.width
                    h: 24
                    v: 20
                    implicitHeight: summaryRow.implicitHeight + 2 * v

                    RowLayout {
                        id: summaryRow
                        width: parent.width
                        spacing: 24

                        Item {
                            Layout.alignment: Qt.AlignVCenter
                            implicitWidth: 140
                            implicitHeight: 140
                            RingGauge {
                                anchors.fill: parent
                                value: page.cleaner.selectedShare
                                thickness: 11
                                color: Theme.accent
                            }
                            Column {
                                anchors.centerIn: parent
                                spacing: 1
                                Text {
                                    objectName: "selectedBytes"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: page.cleaner.selectedText
                                    textFormat: Text.PlainText
                                    font: ZorFont.get("IBMPlexSans-SmBld", 19)
                                    color: Theme.text
                                }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: "selected"
                                    textFormat: Text.PlainText
                                    font: ZorFont.get("IBMPlexSans", 12)
                                    color: Theme.textMuted
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.alignment: Qt.AlignVCenter
                            Layout.fillWidth: true
                            spacing: 8
                            Text {
                                objectName: "headline"
                                text: page.cleaner.headline
                                textFormat: Text.PlainText
                                font: ZorFont.get("ManropeExtraLight-Bold", 22)
                                color: Theme.text
                            }
                            Text {
                                objectName: "result"
                                Layout.fillWidth: true
                                text: page.cleaner.summary
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: ZorFont.get("IBMPlexSans", 13.5)
                                color: page.cleaner.lastResult !== undefined ? Theme.accent : Theme.textMuted
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: rows
                    delegate: Item {
                        id: slot
                        required property var row
                        required property string key
                        required property string bytesText
                        required property string countText
                        required property bool selected
                        required property bool empty
                        required property int index
                        Layout.fillWidth: true
                        implicitHeight: cleanRow.implicitHeight
                        Rise {
                            index: slot.index + 1
                            anchors.fill: parent
                            CleanRow {
                                id: cleanRow
                                objectName: "row-" + slot.key
                                width: slot.width
                                category: slot.row
                                bytesText: slot.bytesText
                                countText: slot.countText
                                selected: slot.selected
                                empty: slot.empty
                                onToggle: page.cleaner.toggle(slot.key)
                            }
                        }
                    }
                }
            }

            SectionLabel {
                text: "Memory"
                Layout.topMargin: 6
            }

            Card {
                objectName: "memory"
                Layout.fillWidth: true
                h: 22
                v: 16
                implicitHeight: memoryRow.implicitHeight + 2 * v

                RowLayout {
                    id: memoryRow
                    width: parent.width
                    spacing: 16

                    Rectangle {
                        Layout.alignment: Qt.AlignVCenter
                        implicitWidth: 38
                        implicitHeight: 38
                        radius: 19
                        color: Theme.alpha(Theme.accent, 0.1)
                        SymbolIcon {
                            anchors.centerIn: parent
                            symbol: "memorychip"
                            size: 18
                            color: Theme.accent
                        }
                    }
                    ColumnLayout {
                        Layout.alignment: Qt.AlignVCenter
                        Layout.fillWidth: true
                        spacing: 3
                        Text {
                            text: "Free inactive memory"
                            textFormat: Text.PlainText
                            font: ZorFont.get("IBMPlexSans-SmBld", 14.5)
                            color: Theme.text
                        }
                        Text {
                            objectName: "memoryLine"
                            Layout.fillWidth: true
                            text: page.cleaner.memoryLine
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: ZorFont.get("IBMPlexSans", 12.5)
                            color: Theme.textMuted
                        }
                    }
                    ZorButtonStyle {
                        id: freeButton
                        objectName: "freeMemory"
                        Layout.alignment: Qt.AlignVCenter
                        text: "Free memory"
                        kind: ZorButtonStyle.Secondary
                        enabled: !page.cleaner.purging
                        onClicked: page.cleaner.freeMemory()
                        contentItem: BusyLabel {
                            busy: page.cleaner.purging
                            spacing: 6
                            text: freeButton.text
                            font: freeButton.font
                            ink: Theme.text
                            spinner: Theme.text
                        }
                    }
                }
            }
        }
    }
}
