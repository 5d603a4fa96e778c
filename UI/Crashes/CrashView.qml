pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Crash fixer page: one card per application and kind of the last 60 days'
// crash, freeze, kernel-panic and resource reports; or a card saying there are
// none. Each showing of the page scans again.
Item {
    id: page
    property AppModel app
    readonly property CrashModel model: app ? app.crashes : null

    CrashListModel {
        id: rows
        model: page.app
    }

    Component.onCompleted: page.model.load()

    Flickable {
        id: scroll
        objectName: "crashScroll"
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
                title: "Crash fixer"
                subtitle: "Crashes, freezes and kernel panics from the last 60 days: what happened, the likely cause, what to try"
                trailing: [
                    ZorButtonStyle {
                        objectName: "scanAgain"
                        text: "Scan again"
                        kind: ZorButtonStyle.Secondary
                        onClicked: page.model.load()
                    }
                ]
            }

            Card {
                objectName: "emptyCrashes"
                visible: rows.count === 0 && !page.model.loading
                Layout.fillWidth: true
                h: 22
                v: 18
                implicitHeight: emptyRow.implicitHeight + 36
                RowLayout {
                    id: emptyRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    SymbolIcon {
                        symbol: "checkmark.seal.fill"
                        size: 22
                        color: Theme.accent
                    }
                    Text {
                        text: "No crash, freeze or panic reports in the last 60 days."
                        textFormat: Text.PlainText
                        font: ZorFont.get("IBMPlexSans-SmBld", 14.5)
                        color: Theme.text
                    }
                }
            }

            Repeater {
                model: rows
                delegate: Rise {
                    id: slot
                    required property string key
                    required property string app
                    required property string kind
                    required property string tint
                    required property string count
                    required property string last
                    required property string exception
                    required property string cause
                    required property string tryThis
                    required property string confidence
                    required property string changes
                    required property int index
                    index: slot.index
                    Layout.fillWidth: true
                    implicitHeight: card.implicitHeight

                    CrashCard {
                        id: card
                        objectName: "crash-" + slot.key
                        width: slot.width
                        app: slot.app
                        kind: slot.kind
                        tint: Theme[slot.tint]
                        count: slot.count
                        last: slot.last
                        exception: slot.exception
                        cause: slot.cause
                        tryThis: slot.tryThis
                        confidence: slot.confidence
                        changes: slot.changes
                        onAskClicked: page.model.askAbout(slot.key)
                        onShowReportClicked: page.model.showReport(slot.key)
                    }
                }
            }
        }
    }

    BusyIndicator {
        objectName: "crashSpinner"
        anchors.centerIn: parent
        visible: page.model.loading
        running: visible
        palette.dark: Theme.accent
    }
}
