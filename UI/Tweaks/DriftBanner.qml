import QtQuick
import QtQuick.Layouts
import Zorvek

// The warning that applied tweaks were changed back behind the program's back,
// with the button that applies them again.
Rectangle {
    id: banner
    property AppModel app
    readonly property int count: texts.count

    implicitHeight: row.implicitHeight + 28
    radius: 12
    color: Theme.alpha(Theme.medium, 0.07)
    border.width: 1
    border.color: Theme.alpha(Theme.medium, 0.4)

    DriftTexts {
        id: texts
        model: banner.app
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        SymbolIcon {
            symbol: "arrow.uturn.backward.circle.fill"
            size: 18
            color: Theme.medium
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "driftLine"
                text: texts.line
                textFormat: Text.PlainText
                font: ZorFont.get("IBMPlexSans-SmBld", 13.5)
                color: Theme.text
            }
            Text {
                objectName: "driftNames"
                Layout.fillWidth: true
                text: texts.names
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: ZorFont.get("IBMPlexSans", 12.5)
                color: Theme.textMuted
            }
        }
        ZorButtonStyle {
            objectName: "applyAgain"
            text: "Apply again"
            kind: ZorButtonStyle.Secondary
            onClicked: banner.app.reapplyDrifted()
        }
    }
}
