pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The Tweaks page of one category ("All" for every tweak): the header with the
// batch buttons, the search box and filter pills, the drift banner, the catalog's
// load error, the cards and the line about password prompts. The header and its
// buttons are the page model's; the filters, the banner and the cards read and
// call the store.
Item {
    id: page
    property AppModel app
    property string category: "All"

    TweaksModel {
        id: tweaks
        model: page.app
        category: page.category
    }

    readonly property bool bulkBusy: app.bulkBusy
    // The list's identity: a change of a filter rebuilds the rows and replays their entrance.
    readonly property string listIdentity: tweakRows.listIdentity

    // The label of "Apply recommended": a spinner before the text while a batch
    // runs, as wide with it as without it, so no button moves.
    component BusyLabel: Item {
        id: busyLabel
        property string text
        property font font
        property bool busy: false
        implicitWidth: spinner.width + 7 + label.implicitWidth
        implicitHeight: label.implicitHeight
        Row {
            anchors.centerIn: parent
            spacing: 7
            BusyIndicator {
                id: spinner
                objectName: "bulkSpinner"
                anchors.verticalCenter: parent.verticalCenter
                visible: busyLabel.busy
                running: visible
                width: 14
                height: 14
                padding: 0
                palette.dark: Theme.onAccent
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: busyLabel.text
                textFormat: Text.PlainText
                font: busyLabel.font
                color: Theme.onAccent
            }
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 36
        anchors.rightMargin: 36
        anchors.topMargin: 44
        spacing: 20

        PageHeader {
            Layout.fillWidth: true
            title: tweaks.title
            subtitle: tweaks.subtitle
            trailing: [
                ZorButtonStyle {
                    objectName: "refresh"
                    text: "Refresh"
                    kind: ZorButtonStyle.Secondary
                    onClicked: page.app.refresh()
                },
                ZorButtonStyle {
                    objectName: "restoreAll"
                    text: "Restore all"
                    kind: ZorButtonStyle.Secondary
                    enabled: tweaks.canRestoreAll
                    onClicked: tweaks.restoreAll()
                },
                ZorButtonStyle {
                    id: applyRecommended
                    objectName: "applyRecommended"
                    text: "Apply recommended"
                    enabled: tweaks.canApplyRecommended
                    onClicked: tweaks.applyRecommended()
                    working: page.bulkBusy
                    contentItem: BusyLabel {
                        text: applyRecommended.text
                        font: applyRecommended.font
                        busy: page.bulkBusy
                    }
                }
            ]
        }

        // The search box on the left and the pills at the trailing edge; on a page
        // too narrow for one line the pills go under the box, and wrap if need be.
        // Decided from the page's column, not the row's own width: a row on one line
        // is at least that wide, and would never find out that the page narrowed.
        GridLayout {
            id: filterRow
            readonly property bool oneLine: column.width >= search.implicitWidth + 20 + pills.oneLineWidth
            Layout.fillWidth: true
            columns: oneLine ? 3 : 1
            columnSpacing: 10
            rowSpacing: 12

            SearchField {
                id: search
                objectName: "search"
                prompt: "Search tweaks"
                text: page.app.search
                onTextChanged: page.app.search = text
            }
            Item {
                visible: filterRow.oneLine
                Layout.fillWidth: true
            }
            Flow {
                id: pills
                readonly property real oneLineWidth: riskPills.implicitWidth + spacing + switchPills.implicitWidth
                Layout.fillWidth: !filterRow.oneLine
                Layout.preferredWidth: oneLineWidth
                Layout.preferredHeight: implicitHeight
                spacing: 10

                Row {
                    id: riskPills
                    spacing: 10
                    Repeater {
                        model: [["All", ""], ["Low", "low"], ["Medium", "medium"], ["High", "high"]]
                        FilterPill {
                            required property var modelData
                            objectName: "pill" + modelData[0]
                            title: modelData[0]
                            on: page.app.riskFilter === modelData[1]
                            onClicked: page.app.riskFilter = modelData[1]
                        }
                    }
                    // 26 points between "High" and "Applied", 10 between the others.
                    Item {
                        width: 6
                        height: 1
                    }
                }
                Row {
                    id: switchPills
                    spacing: 10
                    FilterPill {
                        objectName: "pillApplied"
                        title: "Applied"
                        on: page.app.onlyApplied
                        onClicked: page.app.onlyApplied = !page.app.onlyApplied
                    }
                    FilterPill {
                        objectName: "pillRecommended"
                        title: "Recommended"
                        on: page.app.onlyRecommended
                        onClicked: page.app.onlyRecommended = !page.app.onlyRecommended
                    }
                }
            }
        }

        DriftBanner {
            id: drift
            objectName: "drift"
            // 1 while shown; on leaving it falls to 0 and the space it held closes
            // with it (the negative margin takes back the layout's spacing).
            property real share: 0
            Component.onCompleted: share = count > 0 ? 1 : 0
            onCountChanged: {
                if (count > 0) {
                    closing.stop()
                    share = 1
                } else if (share > 0) {
                    closing.start()
                }
            }
            NumberAnimation {
                id: closing
                target: drift
                property: "share"
                to: 0
                duration: 280
                easing: Motion.easeOut
            }
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight * share
            Layout.topMargin: -20 * (1 - share)
            opacity: share
            clip: share < 1
            app: page.app
            visible: share > 0
        }

        Card {
            objectName: "loadError"
            Layout.fillWidth: true
            visible: page.app.loadError.length > 0
            h: 18
            v: 14
            implicitHeight: errorText.implicitHeight + 28
            Text {
                id: errorText
                objectName: "errorText"
                width: parent.width
                text: "The tweak catalog could not be loaded: " + page.app.loadError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.high
            }
        }

        Item {
            id: listArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.bottomMargin: -20

            TweakListModel {
                id: tweakRows
                model: page.app
                category: page.category
            }

            Repeater {
                model: [page.listIdentity]
                TweakList {
                    required property string modelData
                    width: listArea.width
                    height: listArea.height
                    // The last card scrolls as far up as the other pages' ends, clear
                    // of the mascot button in the corner below the footer line.
                    bottomMargin: Math.max(40, 110 - footer.height - footer.Layout.bottomMargin)
                    app: page.app
                    rows: tweakRows
                }
            }

            BusyIndicator {
                objectName: "loadingSpinner"
                anchors.centerIn: parent
                visible: page.app.loading
                running: visible
                palette.dark: Theme.accent
            }

            Column {
                objectName: "empty"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 60
                spacing: 6
                visible: tweakRows.count === 0 && !page.app.loading
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "No tweaks match"
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-SmBld", 15)
                    color: Theme.text
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Clear the search or the filters to see more."
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans", 13)
                    color: Theme.textMuted
                }
            }
        }

        Text {
            id: footer
            objectName: "tweaksFooter"
            Layout.bottomMargin: 16
            text: "Power and network tweaks ask for your Mac password once per batch."
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexSans", 13)
            color: Theme.textMuted
        }
    }
}
