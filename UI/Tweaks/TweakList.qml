pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Zorvek

// The scrolling list of tweak cards, built lazily as they scroll into view. The
// first fourteen rows rise in when the list is first shown; rows built later
// (scrolled into view, or new after a refresh) are drawn at rest.
ListView {
    id: list
    property AppModel app
    property alias rows: list.model
    property bool settled: false

    objectName: "tweakList"
    clip: true
    spacing: 12
    bottomMargin: 40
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
        required property var tags
        required property bool unfitOff
        required property int index
        objectName: "row-" + index
        width: ListView.view.width
        height: card.implicitHeight

        Rise {
            objectName: "rise"
            index: list.settled ? Motion.riseLimit : slot.index
            anchors.fill: parent
            TweakCard {
                id: card
                objectName: "card-" + slot.row.id
                width: slot.width
                item: slot.row
                tags: slot.tags
                unfitOff: slot.unfitOff
                busy: list.app.busy.indexOf(slot.row.id) >= 0
                onToggle: list.app.toggle(slot.row)
            }
        }
    }
}
