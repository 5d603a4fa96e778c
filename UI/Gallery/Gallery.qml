pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Zorvek

// Every building block and widget in each of its states, in the current theme.
// Rendered to PNG by zorvek-gallery; the render tests read its pixels by objectName.
Rectangle {
    id: root
    width: 1440
    height: 1080 + brand.implicitHeight + 28
    color: Theme.base

    Backdrop { anchors.fill: parent }

    component Heading: SectionLabel { Layout.topMargin: 6 }
    component Caption: Text {
        textFormat: Text.PlainText
        font: ZorFont.get("IBMPlexMono-Regular", 11)
        color: Theme.textMuted
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 28
        anchors.bottomMargin: brand.implicitHeight + 56
        spacing: 28

        // Left column: palette, fonts, containers, tags.
        ColumnLayout {
            Layout.preferredWidth: 440
            Layout.alignment: Qt.AlignTop
            spacing: 12

            PageHeader {
                objectName: "header"
                Layout.fillWidth: true
                title: "Gallery"
                subtitle: Theme.extreme ? "Orange set (extreme)" : "Green set (dark)"
                accessory: [ LiveBadge { objectName: "liveBadge" } ]
                trailing: [ IconButton { icon: "gearshape"; help: "Settings" } ]
            }

            Heading { text: "Palette" }
            Grid {
                columns: 5
                spacing: 6
                Repeater {
                    model: 25
                    Column {
                        id: swatch
                        required property int index
                        spacing: 2
                        Rectangle {
                            objectName: "swatch" + swatch.index
                            width: 80; height: 22; radius: 6
                            color: Theme.palette[swatch.index]
                            border.width: 1
                            border.color: Theme.alpha("white", 0.12)
                        }
                        Caption { text: swatch.index; font.pixelSize: 9 }
                    }
                }
            }
            Row {
                spacing: 6
                Repeater {
                    model: [Theme.medium, Theme.high, Theme.info, Theme.subtleFill, Theme.hoverFill]
                    Rectangle {
                        required property color modelData
                        width: 80; height: 22; radius: 6; color: modelData; border.width: 1; border.color: Theme.border
                    }
                }
            }
            Row {
                spacing: 6
                Rectangle { width: 80; height: 40; radius: 6; gradient: CardGradient {} }
                Rectangle { objectName: "glowGradient"; width: 80; height: 40; radius: 6; gradient: GlowBarGradient {} }
                Rectangle { width: 80; height: 40; radius: 6; gradient: NavActiveGradient {} }
                Backdrop { width: 80; height: 40 }
                DialogBackdrop { width: 80; height: 40 }
            }

            Heading { text: "Fonts" }
            Repeater {
                model: [["ManropeExtraLight-Bold", 27], ["IBMPlexSans", 14], ["IBMPlexSans-Medm", 14],
                        ["IBMPlexSans-SmBld", 16], ["IBMPlexMono-Regular", 12], ["IBMPlexMono-Medium", 12],
                        ["Unbounded-SemiBold", 20]]
                Text {
                    required property var modelData
                    text: modelData[0] + " " + modelData[1] + " · 0123"
                    textFormat: Text.PlainText
                    font: ZorFont.get(modelData[0], modelData[1])
                    color: Theme.text
                }
            }

            Heading { text: "Card and inset" }
            RowLayout {
                spacing: 12
                Card {
                    objectName: "card"
                    Layout.preferredWidth: 210
                    h: 18; v: 16
                    Column {
                        spacing: 8
                        Text { text: "Card"; font: ZorFont.get("IBMPlexSans-SmBld", 15); color: Theme.text }
                        Inset {
                            objectName: "inset"
                            width: 170; h: 12; v: 10
                            Text { text: "Inset"; font: ZorFont.get("IBMPlexSans", 13); color: Theme.textSecondary }
                        }
                    }
                }
                Card {
                    objectName: "cardHover"
                    Layout.preferredWidth: 210
                    h: 18; v: 16
                    hovered: true
                    Column {
                        spacing: 8
                        Text { text: "Card, pointer over"; font: ZorFont.get("IBMPlexSans-SmBld", 15); color: Theme.text }
                        Inset {
                            width: 170; h: 12; v: 10
                            hovered: true
                            Text { text: "Inset, pointer over"; font: ZorFont.get("IBMPlexSans", 13); color: Theme.textSecondary }
                        }
                    }
                }
            }

            Heading { text: "Tags" }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Tag { objectName: "tagOutline"; text: "low risk"; kind: TagKind.Outline; tint: Theme.accent }
                Tag { text: "medium"; kind: TagKind.Outline; tint: Theme.medium }
                Tag { text: "high risk"; kind: TagKind.Outline; tint: Theme.high }
                Tag { text: "info"; kind: TagKind.Outline; tint: Theme.info }
                Tag { objectName: "tagFilled"; text: "applied"; kind: TagKind.Filled; tint: Theme.accent }
                Tag { text: "failed"; kind: TagKind.Filled; tint: Theme.high }
                Tag { objectName: "tagPlain"; text: "admin"; kind: TagKind.Plain }
            }
        }

        // Middle column: buttons, switches, icons, search.
        ColumnLayout {
            Layout.preferredWidth: 430
            Layout.alignment: Qt.AlignTop
            spacing: 12

            Heading { text: "Primary buttons" }
            Flow {
                Layout.fillWidth: true
                spacing: 12
                ZorButtonStyle { objectName: "primary"; text: "Apply"; pointed: false }
                ZorButtonStyle { objectName: "primaryHover"; text: "Pointer over"; pointed: true }
                ZorButtonStyle { text: "Pressed"; down: true; pointed: false }
                ZorButtonStyle { objectName: "primaryDisabled"; text: "Disabled"; enabled: false; pointed: true }
                ZorButtonStyle { text: "Large"; large: true; pointed: false }
            }
            ZorButtonStyle { Layout.fillWidth: true; text: "Fill the width"; fill: true; pointed: false }

            Heading { text: "Secondary buttons" }
            Flow {
                Layout.fillWidth: true
                spacing: 12
                ZorButtonStyle { objectName: "secondary"; text: "Undo"; kind: ZorButtonStyle.Secondary; pointed: false }
                ZorButtonStyle { objectName: "secondaryHover"; text: "Pointer over"; kind: ZorButtonStyle.Secondary; pointed: true }
                ZorButtonStyle { text: "Disabled"; kind: ZorButtonStyle.Secondary; enabled: false; pointed: false }
                ZorButtonStyle { text: "Large"; kind: ZorButtonStyle.Secondary; large: true; pointed: false }
            }

            Heading { text: "Small buttons" }
            Row {
                spacing: 10
                SmallButtonStyle { text: "Apply"; primary: true }
                SmallButtonStyle { text: "Details" }
                SmallButtonStyle { text: "Pressed"; down: true }
            }

            Heading { text: "Switches" }
            Row {
                spacing: 14
                Repeater {
                    model: [
                        { on: false, hover: false, busy: false, off: false, name: "toggleOff" },
                        { on: false, hover: true, busy: false, off: false, name: "toggleOffHover" },
                        { on: true, hover: false, busy: false, off: false, name: "toggleOn" },
                        { on: true, hover: false, busy: true, off: false, name: "toggleBusyOn" },
                        { on: false, hover: false, busy: true, off: false, name: "toggleBusyOff" },
                        { on: true, hover: false, busy: false, off: true, name: "toggleDisabledOn" },
                        { on: false, hover: false, busy: false, off: true, name: "toggleDisabledOff" }
                    ]
                    ZorToggle {
                        required property var modelData
                        objectName: modelData.name
                        isOn: modelData.on
                        hovered: modelData.hover
                        busy: modelData.busy
                        disabled: modelData.off
                    }
                }
            }

            Heading { text: "Icon buttons" }
            Row {
                spacing: 8
                IconButton { icon: "gearshape"; help: "Settings" }
                IconButton { objectName: "iconHover"; icon: "plus"; help: "New chat"; hovered: true }
                IconButton { objectName: "iconActive"; icon: "chevron.right"; help: "Close"; active: true }
                IconButton { objectName: "iconUnknown"; icon: "no.such.symbol"; help: "Unmapped" }
            }
            Grid {
                objectName: "symbols"
                columns: 16
                spacing: 6
                Repeater {
                    model: SymbolNames.all
                    SymbolIcon {
                        required property string modelData
                        symbol: modelData; size: 13; color: Theme.textSecondary
                    }
                }
            }

            Heading { text: "Search field" }
            SearchField { prompt: "Search tweaks" }
            SearchField { objectName: "searchFilled"; prompt: "Search tweaks"; text: "dock" }
            SearchField { objectName: "searchFocused"; prompt: "Focused"; focused: true }

            Heading { text: "Card blocks" }
            Card {
                objectName: "blocksCard"
                Layout.fillWidth: true
                h: 22; v: 18
                ColumnLayout {
                    width: parent.width
                    spacing: 14
                    CardTitle {
                        objectName: "cardTitle"
                        Layout.fillWidth: true
                        icon: "thermometer.medium"
                        title: "Thermals & fans"
                        Text {
                            text: "No throttling"
                            textFormat: Text.PlainText
                            font: ZorFont.get("IBMPlexSans-SmBld", 12)
                            color: Theme.accent
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        StatTile { objectName: "statTile"; big: "62"; small: "°C"; label: "CPU" }
                        StatTile { objectName: "statTileBare"; big: "1834"; label: "Fan 1" }
                        StatTile { objectName: "statTileLong"; big: "12"; small: " W"; label: "Power draw of the whole system" }
                    }
                    InfoLine { objectName: "infoLine"; Layout.fillWidth: true; icon: "wifi"; label: "Connection"; value: "Wi-Fi" }
                    InfoLine { Layout.fillWidth: true; icon: "network"; label: "DNS servers"; value: "1.1.1.1, 1.0.0.1" }
                    Row {
                        spacing: 24
                        CardLink { objectName: "cardLink"; title: "Open System Information" }
                        CardLink { objectName: "cardLinkHover"; title: "Pointer over"; hovered: true }
                    }
                }
            }
        }

        // Right column: animated widgets and entrances.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 12

            Heading { text: "Ring gauges" }
            Row {
                spacing: 10
                Repeater {
                    model: [[0, Theme.accent], [0.05, Theme.accent], [42, Theme.accent], [100, Theme.accent], [68, Theme.medium]]
                    Item {
                        id: gauge
                        required property var modelData
                        required property int index
                        width: 88; height: 88
                        RingGauge {
                            objectName: "ring" + gauge.index
                            anchors.fill: parent
                            value: gauge.modelData[0]
                            thickness: 8
                            color: gauge.modelData[1]
                        }
                        CountUp {
                            anchors.centerIn: parent
                            target: gauge.modelData[0]
                            font: ZorFont.get("ManropeExtraLight-Bold", 20)
                            color: Theme.text
                        }
                    }
                }
            }

            Heading { text: "Counters" }
            Row {
                spacing: 24
                CountUp { objectName: "count"; target: 87; font: ZorFont.get("ManropeExtraLight-Bold", 34); color: Theme.text }
                CountUp {
                    target: 23.4
                    text: current.toFixed(1) + " °C"
                    font: ZorFont.get("IBMPlexSans-SmBld", 24); color: Theme.accent
                }
                CountUp {
                    target: 1480
                    text: Math.round(current) + " rpm"
                    font: ZorFont.get("IBMPlexSans-SmBld", 24); color: Theme.medium
                }
            }

            Heading { text: "Area charts" }
            Card {
                Layout.fillWidth: true
                h: 16; v: 14
                Column {
                    width: parent.width
                    spacing: 8
                    Row {
                        spacing: 10
                        Caption { text: "10 of 60 samples" }
                        LiveBadge {}
                    }
                    AreaChart {
                        objectName: "chartShort"
                        width: parent.width; height: 70
                        values: [12, 30, 22, 48, 40, 66, 52, 70, 61, 80]
                        maximum: 100; capacity: 60
                        color: Theme.accent
                    }
                    Caption { text: "60 samples, above the maximum at the end" }
                    AreaChart {
                        objectName: "chartFull"
                        width: parent.width; height: 70
                        values: Array.from({ length: 60 }, (_, i) => 45 + 30 * Math.sin(i / 6) + (i > 54 ? 80 : 0))
                        maximum: 100; capacity: 60
                        color: Theme.info
                    }
                    Caption { text: "one sample: nothing drawn" }
                    AreaChart {
                        width: parent.width; height: 20
                        values: [50]
                        maximum: 100; capacity: 60
                        color: Theme.accent
                    }
                }
            }

            Heading { text: "Glow bars" }
            Column {
                Layout.fillWidth: true
                spacing: 12
                GlowBar { width: parent.width; height: 4; value: 0 }
                GlowBar { objectName: "glowBar"; width: parent.width; height: 8; value: 0.3 }
                GlowBar { width: parent.width; height: 4; value: 1 }
                GlowBar { width: parent.width * 0.4; height: 4; value: 0.1 }
            }

            Heading { text: "Page entrance and rising rows" }
            PageEntrance {
                Layout.fillWidth: true
                Column {
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: 4
                        Rise {
                            id: rising
                            required index
                            width: parent.width
                            Inset {
                                width: parent.width; h: 12; v: 8
                                Text { text: "Row " + (rising.index + 1); font: ZorFont.get("IBMPlexSans-Medm", 13); color: Theme.text }
                            }
                        }
                    }
                }
            }

            Heading { text: "Option rows" }
            Card {
                objectName: "optionsCard"
                Layout.fillWidth: true
                h: 22; v: 18
                ColumnLayout {
                    width: parent.width
                    spacing: 14
                    CardTitle { objectName: "cardTitleBare"; Layout.fillWidth: true; icon: "slider.horizontal.3"; title: "What boost does" }
                    OptionRow {
                        objectName: "optionOn"
                        Layout.fillWidth: true
                        title: "Slow down background apps"
                        detail: "Browsers, cloud sync, Slack, Teams, launchers' web helpers. Voice chat, OBS and music are never touched."
                        isOn: true
                        onToggled: on => isOn = on
                    }
                    OptionRow {
                        objectName: "optionOff"
                        Layout.fillWidth: true
                        title: "Slow down every other open app"
                        detail: "Stronger: all other windows' apps, except the protected ones. Off by default."
                        onToggled: on => isOn = on
                    }
                }
            }
        }
    }

    BrandSheet {
        id: brand
        x: 28
        width: parent.width - 56
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
    }
}
