pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Zorvek

// One recorded change: its kind as a tag, its title and time, each changed target
// with its value before and after, and the error when it failed.
Card {
    id: card
    // The entry's fields: id, time, kind, title, tweakId, error, lines.
    property var entry
    // How it is drawn, from the history's list model.
    property bool failed: false
    property color tint: Theme.info
    property string tag
    property int tagKind: TagKind.Outline
    property string time

    h: 20
    v: 16
    implicitHeight: column.implicitHeight + 2 * v

    component Mono: Text {
        textFormat: Text.PlainText
        font: ZorFont.get("IBMPlexMono-Regular", 12)
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Tag {
                objectName: "kind"
                text: card.tag
                kind: card.tagKind
                tint: card.tint
            }
            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: card.entry.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans-SmBld", 14.5)
                color: Theme.text
            }
            Text {
                objectName: "time"
                text: card.time
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans", 12.5)
                color: Theme.textMuted
            }
        }

        Repeater {
            model: card.entry.lines
            Rectangle {
                id: line
                required property var modelData
                readonly property bool changed: modelData.after !== modelData.before
                objectName: "line"
                Layout.fillWidth: true
                implicitHeight: values.implicitHeight + 14
                radius: 8
                color: Theme.inset
                // The inset fill is close to the card's own; the edge keeps the
                // target, before and after together in both themes.
                border.width: 1
                border.color: Theme.alpha(Theme.border, 0.7)

                RowLayout {
                    id: values
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    anchors.topMargin: 7
                    anchors.bottomMargin: 7
                    spacing: 8

                    Mono {
                        objectName: "target"
                        Layout.fillWidth: true
                        Layout.minimumWidth: 40
                        text: line.modelData.target
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.textMuted
                    }
                    Mono {
                        objectName: "before"
                        Layout.maximumWidth: values.width * 0.36
                        text: line.modelData.before
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        color: Theme.textSecondary
                    }
                    SymbolIcon {
                        symbol: "arrow.right"
                        size: 9
                        color: Theme.textMuted
                    }
                    Mono {
                        objectName: "after"
                        Layout.maximumWidth: values.width * 0.36
                        text: line.modelData.after
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        color: line.changed ? card.tint : Theme.textSecondary
                    }
                }
            }
        }

        Text {
            objectName: "error"
            Layout.fillWidth: true
            visible: card.failed
            text: card.failed ? card.entry.error : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 13)
            color: Theme.high
        }
    }
}
