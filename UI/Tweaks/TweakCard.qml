import QtQuick
import Zorvek

// One tweak: its name, description, reasons and cautions, why it does not fit
// this Mac, its tags, and its switch.
Card {
    id: card
    // The TweakItem shown, its tags ({text, kind, tint} maps) and whether it is faded.
    property var item
    property var tags: []
    property bool unfitOff: false
    property bool busy: false
    signal toggle()

    h: 22
    v: 18
    implicitHeight: row.implicitHeight + 2 * v
    opacity: unfitOff ? 0.6 : 1

    component Paragraph: Text {
        width: parent.width
        wrapMode: Text.Wrap
        font: ZorFont.get("IBMPlexSans", 14)
        color: Theme.textMuted
    }
    // A paragraph of outside text led by its label; hidden without the text.
    component Note: Paragraph {
        id: note
        property alias label: runOn.label
        property alias labelColor: runOn.labelColor
        // The text, or undefined.
        property var body
        visible: body !== undefined
        text: visible ? runOn.html : ""
        textFormat: Text.RichText
        RunOnText {
            id: runOn
            text: note.visible ? note.body : ""
        }
    }

    // The texts on the left, 24 points from the switch on the right.
    Item {
        id: row
        width: parent.width
        implicitHeight: Math.max(texts.height, toggle.height)

        Column {
            id: texts
            width: parent.width - toggle.width - 24
            spacing: 6

            Text {
                objectName: "name"
                width: parent.width
                text: card.item.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ZorFont.get("IBMPlexSans-SmBld", 15.5)
                color: Theme.text
            }
            Paragraph {
                objectName: "description"
                text: card.item.description
                textFormat: Text.PlainText
            }
            Note {
                objectName: "why"
                label: "Why: "
                labelColor: Theme.accent
                body: card.item.why
                color: Theme.text
            }
            Note {
                objectName: "caution"
                label: "Watch out: "
                labelColor: Theme.medium
                body: card.item.caution
                color: Theme.text
            }
            Note {
                objectName: "unfit"
                label: "Not for this Mac: "
                labelColor: Theme.textMuted
                body: card.item.unfit
                font: ZorFont.get("IBMPlexSans", 13.5)
            }
            Flow {
                objectName: "tags"
                width: parent.width
                topPadding: 6
                spacing: 6
                Repeater {
                    model: card.tags
                    Tag {
                        required property var modelData
                        text: modelData.text
                        kind: modelData.kind
                        tint: modelData.tint.length > 0 ? Theme[modelData.tint] : Theme.accent
                    }
                }
            }
        }
        ZorToggle {
            id: toggle
            objectName: "switch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            isOn: card.item.applied
            busy: card.busy
            disabled: card.unfitOff
            onClicked: card.toggle()
        }
    }
}
