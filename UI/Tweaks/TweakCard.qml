import QtQuick
import Zorvek

// One tweak: its name, description, reasons and cautions, why it does not fit
// this Mac, its tags, and its switch.
Card {
    id: card
    // The TweakItem shown.
    property var item
    property bool busy: false
    signal toggle()

    readonly property bool unfitOff: ShellRules.unfitOff(item)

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
            Paragraph {
                objectName: "why"
                visible: card.item.why !== undefined
                text: visible ? ShellRules.runOn("Why: ", Theme.accent, card.item.why) : ""
                textFormat: Text.RichText
                color: Theme.text
            }
            Paragraph {
                objectName: "caution"
                visible: card.item.caution !== undefined
                text: visible ? ShellRules.runOn("Watch out: ", Theme.medium, card.item.caution) : ""
                textFormat: Text.RichText
                color: Theme.text
            }
            Paragraph {
                objectName: "unfit"
                visible: card.item.unfit !== undefined
                text: visible ? ShellRules.runOn("Not for this Mac: ", Theme.textMuted, card.item.unfit) : ""
                textFormat: Text.RichText
                font: ZorFont.get("IBMPlexSans", 13.5)
            }
            Flow {
                objectName: "tags"
                width: parent.width
                topPadding: 6
                spacing: 6
                Repeater {
                    model: ShellRules.tweakTags(card.item)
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
