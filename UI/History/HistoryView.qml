pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Change-history page: every recorded change, newest first, with the values
// before and after; or, before the first change, a card saying so.
Item {
    id: page
    property AppModel app

    HistoryListModel {
        id: rows
        model: page.app
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 36
        anchors.rightMargin: 36
        anchors.topMargin: 44
        spacing: 20

        PageHeader {
            Layout.fillWidth: true
            title: "Change history"
            subtitle: "Every apply and undo, with the exact values before and after"
            trailing: [
                ZorButtonStyle {
                    objectName: "openDataFolder"
                    text: "Open data folder"
                    kind: ZorButtonStyle.Secondary
                    onClicked: Places.openDataFolder()
                }
            ]
        }

        ListView {
            id: list
            objectName: "historyList"
            property bool settled: false
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: rows.count > 0
            model: rows
            clip: true
            spacing: 10
            bottomMargin: 110
            cacheBuffer: 1200
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: PageScrollBar {}

            Timer {
                running: true
                interval: Motion.riseLimit * Motion.riseStagger + Motion.riseDuration
                onTriggered: list.settled = true
            }

            delegate: Item {
                id: slot
                required property var row
                required property bool failed
                required property string tint
                required property string tag
                required property int tagKind
                required property string time
                required property int index
                width: ListView.view.width
                height: card.implicitHeight

                Rise {
                    index: list.settled ? Motion.riseLimit : slot.index
                    anchors.fill: parent
                    HistoryCard {
                        id: card
                        objectName: "entry-" + slot.index
                        width: slot.width
                        entry: slot.row
                        failed: slot.failed
                        tint: Theme[slot.tint]
                        tag: slot.tag
                        tagKind: slot.tagKind
                        time: slot.time
                    }
                }
            }
        }

        Rise {
            objectName: "emptyHistory"
            visible: rows.count === 0
            index: 0
            Layout.fillWidth: true
            implicitHeight: empty.implicitHeight
            Card {
                id: empty
                width: parent.width
                h: 22
                v: 20
                implicitHeight: emptyText.implicitHeight + 40
                Column {
                    id: emptyText
                    width: parent.width
                    spacing: 6
                    Text {
                        text: "Nothing changed yet"
                        textFormat: Text.PlainText
                        font: ZorFont.get("IBMPlexSans-SmBld", 15)
                        color: Theme.text
                    }
                    Text {
                        width: parent.width
                        text: "When you apply or undo a tweak, the old and new values show up here."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: ZorFont.get("IBMPlexSans", 13.5)
                        color: Theme.textMuted
                    }
                }
            }
        }
        Item {
            Layout.fillHeight: true
            visible: rows.count === 0
        }
    }
}
