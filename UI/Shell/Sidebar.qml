pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Zorvek

// The window's left column: the brand, the navigation entries under their section
// headings, and the footer with the applied share, the data folder and Settings.
// Every entry only opens its page in the store; the selected one is derived from
// the store's page at every redraw.
Rectangle {
    id: sidebar
    property AppModel app
    // The identity of the page shown, compared with each entry's.
    readonly property string current: shown.identity
    // The entry whose background is the glowing pill.
    property Item selectedEntry: null

    implicitWidth: 236
    color: Theme.alpha(Theme.sidebar, 0.78)

    PageRoute {
        id: shown
        page: sidebar.app ? sidebar.app.page : undefined
    }
    SidebarFigures {
        id: figures
        model: sidebar.app
    }

    // The height at the list's bottom that its fade covers.
    readonly property real fadeHeight: listArea.height * 0.06

    // The last rows fade out towards the list's bottom edge, from full at the top of
    // the fade to nothing at the edge: each row shows at the mean of that ramp over
    // the part of it inside the list (`top` in the list's frame).
    function fadeFor(top: real, height: real): real {
        const end = listArea.height
        const start = end - sidebar.fadeHeight
        const span = Math.max(sidebar.fadeHeight, 1e-4)
        const from = Math.max(top, 0), to = Math.min(top + height, end)
        if (to <= from)
            return 1
        // How much the ramp has taken away above `y`.
        const lost = y => y <= start ? 0 : (y - start) * (y - start) / (2 * span)
        return 1 - (lost(to) - lost(from)) / (to - from)
    }

    // Scrolls the list so the selected entry is whole and clear of the fade. After
    // the list's size changes, and for a page opened from elsewhere (`relax`), it
    // also scrolls back up as far as the entry allows, so the list does not stay
    // scrolled from earlier.
    function reveal(relax) {
        const entry = sidebar.selectedEntry
        if (!entry || flick.height <= 0)
            return
        const top = entry.mapToItem(entries, 0, 0).y
        const bottom = top + entry.height
        const seen = flick.height - sidebar.fadeHeight
        let y = flick.contentY
        if (relax)
            y = Math.min(y, Math.max(0, bottom - seen + 4))
        if (top < y)
            y = top - 4
        else if (bottom > y + seen)
            y = bottom - seen + 4
        flick.contentY = Math.max(0, Math.min(y, flick.contentHeight - flick.height))
    }
    property bool relaxNext: false
    function revealSoon(relax) {
        sidebar.relaxNext = sidebar.relaxNext || relax
        revealLater.restart()
    }
    // While an entry of the list opens its page. A page opened from elsewhere (a
    // finding, the assistant, the menu bar, the gear) shows the list from as near
    // the top as its entry allows; a click on an entry leaves the list where it is,
    // so the pointer stays over the entry it clicked.
    property bool opening: false
    onSelectedEntryChanged: if (!opening) reveal(true)
    Timer {
        id: revealLater
        interval: 0
        onTriggered: {
            sidebar.reveal(sidebar.relaxNext)
            sidebar.relaxNext = false
        }
    }

    function go(name, category) {
        app.open(name, category === undefined ? "" : category)
    }
    function goFromList(name, category) {
        sidebar.opening = true
        go(name, category)
        sidebar.opening = false
    }

    component Heading: Item {
        property alias text: label.text
        width: parent ? parent.width : implicitWidth
        implicitHeight: label.implicitHeight + 14 + 4
        opacity: sidebar.fadeFor(y - flick.contentY, height)
        SectionLabel {
            id: label
            x: 12
            y: 14
        }
    }
    component Entry: NavButton {
        id: entry
        // The page's case name and, for the Tweaks page, its category.
        property string page
        property string category
        readonly property string identity: route.identity
        objectName: "nav-" + identity
        selected: sidebar.current === identity
        opacity: sidebar.fadeFor(y - flick.contentY, height)
        onSelectedChanged: if (selected) sidebar.selectedEntry = entry
        Component.onCompleted: if (selected) sidebar.selectedEntry = entry
        Component.onDestruction: if (sidebar.selectedEntry === entry) sidebar.selectedEntry = null
        onClicked: sidebar.goFromList(page, category)
        PageRoute {
            id: route
            name: entry.page
            category: entry.category
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 0

        SidebarBrand {
            Layout.topMargin: 40
            Layout.bottomMargin: 18
            Layout.leftMargin: 8
        }

        Item {
            id: listArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            Flickable {
                id: flick
                objectName: "navList"
                anchors.fill: parent
                contentWidth: width
                // The list's end stays clear of the fade.
                contentHeight: entries.height + Math.max(12, sidebar.fadeHeight + 4)
                boundsBehavior: Flickable.StopAtBounds
                onHeightChanged: sidebar.revealSoon(true)

                NavPill {
                    id: pill
                    width: entries.width
                    target: sidebar.selectedEntry
                    opacity: sidebar.fadeFor(y - flick.contentY, height)
                }

                Column {
                    id: entries
                    width: flick.width
                    spacing: 2
                    onHeightChanged: sidebar.revealSoon(true)

                    Heading { text: "Overview" }
                    Entry { title: "System Monitor"; icon: "waveform.path.ecg"; page: "monitor" }
                    Entry { title: "Mac health"; icon: "heart.text.square"; page: "health" }
                    Entry { title: "Network & DNS"; icon: "network"; page: "network" }
                    Entry { title: "Crash fixer"; icon: "bandage"; page: "crashes" }

                    Heading { text: "Boost" }
                    Entry { title: "Game boost"; icon: "bolt.circle"; page: "boost" }
                    Entry { title: "Session reports"; icon: "chart.xyaxis.line"; page: "reports" }
                    Entry { title: "Windows games"; icon: "macwindow.on.rectangle"; page: "windowsGames" }

                    Heading { text: "Tweaks" }
                    Entry {
                        title: "All tweaks"
                        icon: sidebar.app ? figures.categoryIcon("All") : ""
                        page: "tweaks"
                        category: "All"
                        count: sidebar.app ? sidebar.app.items.length : 0
                    }
                    Repeater {
                        model: sidebar.app ? sidebar.app.categories : []
                        Entry {
                            required property string modelData
                            title: modelData
                            icon: figures.categoryIcon(modelData)
                            page: "tweaks"
                            category: modelData
                            // Read with the items, so the count follows each refresh.
                            count: sidebar.app.items.length > 0 ? sidebar.app.count(modelData) : 0
                        }
                    }

                    Heading { text: "Clean" }
                    Entry { title: "Cleaner"; icon: "sparkles"; page: "cleaner" }
                    Entry { title: "Uninstaller"; icon: "trash"; page: "uninstaller" }
                    Entry { title: "Startup items"; icon: "power.circle"; page: "startup" }

                    Heading { text: "App" }
                    Entry { title: "Change history"; icon: "clock.arrow.circlepath"; page: "history" }
                    Entry { title: "Settings"; icon: "gearshape"; page: "settings" }
                }
            }
        }

        ColumnLayout {
            objectName: "sidebarFooter"
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            // The list's faded end stays clear of the footer's first line.
            Layout.topMargin: 12
            Layout.bottomMargin: 20
            spacing: 8

            Text {
                objectName: "appliedLine"
                text: figures.appliedLine
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans", 12.5)
                color: Theme.textMuted
            }
            GlowBar {
                objectName: "appliedBar"
                Layout.fillWidth: true
                height: 4
                implicitHeight: 4
                value: figures.appliedShare
            }
            RowLayout {
                Layout.fillWidth: true
                Text {
                    objectName: "openDataFolder"
                    text: "Open data folder"
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-Medm", 12.5)
                    color: Theme.accent
                    Layout.alignment: Qt.AlignVCenter
                    Rectangle {
                        width: parent.width
                        height: 1
                        y: parent.baselineOffset + 2
                        color: Theme.accent
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: Places.openDataFolder()
                    }
                    activeFocusOnTab: true
                    Keys.onSpacePressed: Places.openDataFolder()
                    Keys.onReturnPressed: Places.openDataFolder()
                    Keys.onEnterPressed: Places.openDataFolder()
                    FocusRing {
                        shown: parent.activeFocus
                        cornerRadius: 4
                    }
                }
                Item { Layout.fillWidth: true }
                IconButton {
                    objectName: "settingsButton"
                    icon: "gearshape"
                    help: "Settings"
                    active: sidebar.current === "settings"
                    onClicked: sidebar.go("settings")
                }
            }
        }
    }
}
