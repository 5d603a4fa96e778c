pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Uninstaller page: the installed applications with their size and last use
// on the left, searchable; on the right the picked one with what it left in the
// Library, each leftover switched in or out, and the button that moves the app
// and the chosen leftovers to the Trash after the window's confirmation.
Item {
    id: page
    property AppModel app
    readonly property UninstallModel model: app.uninstall

    AppRows {
        id: appRows
        model: page.app
    }
    LeftoverRows {
        id: leftoverRows
        model: page.app
    }

    Component.onCompleted: {
        if (page.model.empty)
            page.model.load()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 36
        anchors.rightMargin: 36
        anchors.topMargin: 40
        spacing: 18

        PageHeader {
            Layout.fillWidth: true
            title: "Uninstaller"
            subtitle: "Remove an app and the files it left in your Library. Everything goes to the Trash"
            trailing: [
                ZorButtonStyle {
                    objectName: "refresh"
                    text: "Refresh"
                    kind: ZorButtonStyle.Secondary
                    onClicked: page.model.load()
                }
            ]
        }

        RowLayout {
            id: columns
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 16
            // The list keeps its 380 points while the picked app's card has 300
            // beside it; on a page narrower than that (the Ask panel open in a
            // small window) the two share the width.
            // From the page's width: the row's own would depend on the list's.
            readonly property real room: page.width - 72 - spacing
            readonly property real listWidth: Math.min(380, Math.max(room / 2, room - 300))

            ColumnLayout {
                Layout.preferredWidth: columns.listWidth
                Layout.maximumWidth: columns.listWidth
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                spacing: 10

                Item {
                    Layout.fillWidth: true
                    implicitHeight: search.implicitHeight
                    SearchField {
                        id: search
                        objectName: "search"
                        anchors.horizontalCenter: parent.horizontalCenter
                        prompt: "Search apps"
                        text: page.model.search
                        onTextChanged: page.model.search = text
                    }
                }

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    ListView {
                        id: list
                        objectName: "appList"
                        anchors.fill: parent
                        model: appRows
                        spacing: 6
                        bottomMargin: 60
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: PageScrollBar {}

                        delegate: AppRow {
                            id: appRow
                            required property string key
                            required property var row
                            required used
                            required sizeText
                            required icon
                            required picked
                            objectName: "app-" + appRow.row.name
                            width: ListView.view.width
                            name: appRow.row.name
                            onClicked: page.model.select(appRow.key)
                        }
                    }
                    BusyIndicator {
                        objectName: "loading"
                        anchors.centerIn: parent
                        visible: page.model.loading
                        running: visible
                        palette.dark: Theme.accent
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Card {
                    objectName: "hint"
                    visible: !page.model.hasSelection
                    width: parent.width
                    h: 22
                    v: 20
                    implicitHeight: hintText.implicitHeight + 2 * v
                    Text {
                        id: hintText
                        width: parent.width
                        text: page.model.hint
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: ZorFont.get("IBMPlexSans", 13.5)
                        color: Theme.textMuted
                    }
                }

                Flickable {
                    id: detail
                    objectName: "detail"
                    anchors.fill: parent
                    visible: page.model.hasSelection
                    contentWidth: width
                    contentHeight: card.implicitHeight + 110
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    ScrollBar.vertical: PageScrollBar {}

                    Card {
                        id: card
                        objectName: "selectedCard"
                        width: detail.width
                        h: 22
                        v: 20
                        implicitHeight: cardColumn.implicitHeight + 2 * v

                        ColumnLayout {
                            id: cardColumn
                            width: parent.width
                            spacing: 12

                            RowLayout {
                                spacing: 14
                                AppIcon {
                                    objectName: "selectedIcon"
                                    Layout.alignment: Qt.AlignVCenter
                                    file: page.model.selectedIcon
                                    size: 56
                                }
                                ColumnLayout {
                                    Layout.alignment: Qt.AlignVCenter
                                    Layout.fillWidth: true
                                    spacing: 3
                                    Text {
                                        objectName: "selectedName"
                                        Layout.fillWidth: true
                                        text: page.model.selectedName
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font: ZorFont.get("ManropeExtraLight-Bold", 22)
                                        color: Theme.text
                                    }
                                    Text {
                                        objectName: "selectedDetails"
                                        Layout.fillWidth: true
                                        text: page.model.selectedDetails
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font: ZorFont.get("IBMPlexMono-Regular", 11.5)
                                        color: Theme.textMuted
                                    }
                                }
                            }

                            SectionLabel {
                                objectName: "leftoversHeading"
                                text: page.model.leftoversHeading
                            }
                            Text {
                                objectName: "noLeftovers"
                                visible: page.model.noLeftovers
                                text: "No leftover files found."
                                textFormat: Text.PlainText
                                font: ZorFont.get("IBMPlexSans", 13)
                                color: Theme.textMuted
                            }
                            Repeater {
                                model: leftoverRows
                                LeftoverRow {
                                    id: leftover
                                    required property string key
                                    required property var row
                                    required property string shownPath
                                    required sizeText
                                    required chosen
                                    required property int index
                                    objectName: "leftover-" + leftover.index
                                    Layout.fillWidth: true
                                    kind: leftover.row.kind
                                    path: leftover.shownPath
                                    onToggle: page.model.toggleLeftover(leftover.key)
                                }
                            }

                            ZorButtonStyle {
                                id: uninstallButton
                                objectName: "uninstall"
                                Layout.topMargin: 6
                                kind: ZorButtonStyle.Primary
                                large: true
                                fill: true
                                text: page.model.uninstallLabel
                                enabled: !page.model.working
                                onClicked: page.model.uninstall()
                                contentItem: RowLayout {
                                    spacing: 7
                                    Item { Layout.fillWidth: true }
                                    BusyIndicator {
                                        Layout.alignment: Qt.AlignVCenter
                                        visible: page.model.working
                                        running: visible
                                        implicitWidth: 14
                                        implicitHeight: 14
                                        padding: 0
                                        palette.dark: Theme.onAccent
                                    }
                                    SymbolIcon {
                                        Layout.alignment: Qt.AlignVCenter
                                        symbol: "trash"
                                        size: 14
                                        color: Theme.onAccent
                                    }
                                    Text {
                                        Layout.alignment: Qt.AlignVCenter
                                        text: uninstallButton.text
                                        textFormat: Text.PlainText
                                        font: uninstallButton.font
                                        color: Theme.onAccent
                                    }
                                    Item { Layout.fillWidth: true }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
