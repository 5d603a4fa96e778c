import QtQuick
import QtQuick.Layouts
import Zorvek

// One button offer under an answer: its label, the model's reason and what became
// of it, with the primary button ("Apply", "Do it") while it was not used or
// failed, and the second button ("Show", the page's name, "Open page").
Rectangle {
    id: root
    property chatSuggestion suggestion
    // true from the primary button, false from the other.
    signal action(bool apply)

    readonly property bool page: !root.suggestion.showsLabel

    implicitHeight: row.implicitHeight + 18
    radius: 10
    color: Theme.inset
    border.width: 1
    border.color: Theme.alpha(Theme.border, 0.8)

    RowLayout {
        id: row
        x: 12
        y: 9
        width: parent.width - 24
        spacing: 10

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: !root.page
            Layout.maximumWidth: root.page ? row.width / 2 : -1
            visible: labelText.visible || detailText.visible || stateText.visible

            Text {
                id: labelText
                objectName: "label"
                Layout.fillWidth: true
                visible: !root.page
                text: root.suggestion.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans-SmBld", 13)
                color: Theme.text
            }
            Text {
                id: detailText
                objectName: "detail"
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.suggestion.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans", 11.5)
                color: Theme.textMuted
            }
            Text {
                id: stateText
                objectName: "state"
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.suggestion.state
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ZorFont.get("IBMPlexSans-SmBld", 11.5)
                color: root.suggestion.failed ? Theme.high : Theme.accent
            }
        }
        RowLayout {
            spacing: 6
            Layout.alignment: Qt.AlignVCenter

            SmallButtonStyle {
                objectName: "primary"
                focusPolicy: Qt.NoFocus
                visible: text.length > 0
                primary: true
                text: root.suggestion.primaryTitle
                onClicked: root.action(true)
            }
            SmallButtonStyle {
                objectName: "secondary"
                focusPolicy: Qt.NoFocus
                text: root.suggestion.secondaryTitle
                onClicked: root.action(false)
            }
        }
        // A page button stays beside its text.
        Item {
            visible: root.page
            Layout.fillWidth: true
        }
    }
}
