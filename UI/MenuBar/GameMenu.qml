pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Zorvek

// The games of the "Boost a game" menu, drawn in the panel itself under its button:
// one row per game in list order, the row under the pointer or the arrow keys lit,
// Return or a click choosing it and Escape closing the menu. More games than
// `shownRows` scroll.
Rectangle {
    id: menu
    // The games, as the boost model lists them (name and path).
    property var games: []
    property int shownRows: 8
    readonly property real rowHeight: 30
    signal chosen(string path)
    signal dismissed()

    implicitHeight: Math.min(games.length, shownRows) * rowHeight + 8
    radius: 10
    color: Theme.field
    border.width: 1
    border.color: Theme.border

    Keys.onUpPressed: rows.currentIndex = Math.max(0, rows.currentIndex - 1)
    Keys.onDownPressed: rows.currentIndex = Math.min(menu.games.length - 1, rows.currentIndex + 1)
    Keys.onReturnPressed: menu.choose(rows.currentIndex)
    Keys.onEnterPressed: menu.choose(rows.currentIndex)
    Keys.onEscapePressed: menu.dismissed()

    function choose(index: int) {
        if (index >= 0 && index < menu.games.length)
            menu.chosen(menu.games[index].path)
    }

    ListView {
        id: rows
        objectName: "boostGameRows"
        anchors.fill: parent
        anchors.margins: 4
        clip: true
        model: menu.games
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: PageScrollBar {}

        delegate: Item {
            id: row
            required property var modelData
            required property int index
            objectName: "boostGame-" + modelData.name
            width: ListView.view.width
            height: menu.rowHeight

            Rectangle {
                anchors.fill: parent
                radius: 7
                color: Theme.alpha(Theme.accent, 0.16)
                visible: rows.currentIndex === row.index
            }
            SymbolIcon {
                id: bolt
                x: 9
                anchors.verticalCenter: parent.verticalCenter
                symbol: "bolt.fill"
                size: 11
                color: rows.currentIndex === row.index ? Theme.accent : Theme.textMuted
            }
            Text {
                objectName: "name"
                anchors.left: bolt.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 9
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans-Medm", 13)
                color: Theme.text
            }
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onEntered: rows.currentIndex = row.index
                onClicked: menu.choose(row.index)
            }
        }
    }
}
