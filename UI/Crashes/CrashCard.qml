import QtQuick
import QtQuick.Layouts
import Zorvek

// One group of reports: its kind, application, count and last date, the
// exception, what happened, what to try, how sure that is, the changes made
// shortly before, and the way to the assistant and to the report itself.
Card {
    id: card
    // The texts of the card, from the crash page's list model.
    property string app
    property string kind
    property color tint: Theme.medium
    property string count
    property string last
    // Empty when no report has one.
    property string exception
    property string cause
    property string tryThis
    property string confidence
    // Empty when nothing changed shortly before.
    property string changes

    signal askClicked()
    signal showReportClicked()

    h: 22
    v: 18
    implicitHeight: column.implicitHeight + 2 * v

    component Paragraph: Text {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font: ZorFont.get("IBMPlexSans", 13.5)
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
                text: card.kind
                kind: TagKind.Outline
                tint: card.tint
            }
            Text {
                objectName: "app"
                // Cut at its end when the row runs short.
                Layout.fillWidth: true
                Layout.maximumWidth: Math.min(Math.ceil(implicitWidth), column.width * 0.55)
                text: card.app
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans-SmBld", 15.5)
                color: Theme.text
            }
            Text {
                objectName: "count"
                text: card.count
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-SmBld", 13)
                color: card.tint
            }
            Item {
                Layout.fillWidth: true
            }
            Text {
                objectName: "last"
                text: card.last
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans", 12)
                color: Theme.textMuted
            }
        }

        Text {
            objectName: "exception"
            Layout.fillWidth: true
            visible: card.exception.length > 0
            text: card.exception
            textFormat: Text.PlainText
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            maximumLineCount: 2
            elide: Text.ElideRight
            font: ZorFont.get("IBMPlexMono-Regular", 11.5)
            color: Theme.textMuted
        }

        Paragraph {
            objectName: "cause"
            text: causeText.html
            textFormat: Text.RichText
            color: Theme.textSecondary
            RunOnText {
                id: causeText
                label: "What happened: "
                labelColor: Theme.textSecondary
                text: card.cause
            }
        }

        Paragraph {
            objectName: "tryThis"
            text: tryText.html
            textFormat: Text.RichText
            color: Theme.textMuted
            RunOnText {
                id: tryText
                label: "Try this: "
                labelColor: Theme.accent
                text: card.tryThis
            }
        }

        Text {
            objectName: "confidence"
            text: card.confidence
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexSans", 12)
            color: Theme.textMuted
        }

        Text {
            objectName: "changes"
            Layout.fillWidth: true
            visible: card.changes.length > 0
            text: card.changes
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 12)
            color: Theme.medium
        }

        RowLayout {
            spacing: 8
            SmallButtonStyle {
                objectName: "ask"
                text: "Ask Zor about this"
                primary: true
                onClicked: card.askClicked()
            }
            SmallButtonStyle {
                objectName: "showReport"
                text: "Show report"
                onClicked: card.showReportClicked()
            }
        }
    }
}
