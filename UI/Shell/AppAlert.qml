import QtQuick
import QtQuick.Layouts
import Zorvek

// The window's modal alert for the store's alert request: the message, the
// informative text, the second button and the default first button at the right.
// Return answers with the first button, Escape with the second.
Item {
    id: root
    property AlertRequest request
    readonly property bool open: request !== null && request.open

    visible: open
    onOpenChanged: if (open) forceActiveFocus()
    Keys.onReturnPressed: answer(true)
    Keys.onEnterPressed: answer(true)
    Keys.onEscapePressed: answer(false)

    function answer(first) {
        if (open)
            request.answer(first)
    }

    // Modal: nothing under the alert takes the pointer while it is open.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
    }

    SoftShadow {
        anchors.fill: panel
        radius: 28
        cornerRadius: panel.radius
        color: Qt.rgba(0, 0, 0, 0.6)
    }
    Rectangle {
        id: panel
        objectName: "appAlertPanel"
        anchors.centerIn: parent
        width: 300
        height: content.implicitHeight + 40
        radius: 14
        gradient: CardGradient {}
        border.width: 1
        border.color: Theme.borderHover

        ColumnLayout {
            id: content
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 10

            ZorvekMark {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 4
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56 * 349 / 552
                visible: root.open && !root.request.warning
                glow: 0.6
            }
            SymbolIcon {
                objectName: "appAlertWarning"
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 4
                visible: root.open && root.request.warning
                symbol: "exclamationmark.triangle.fill"
                size: 30
                color: Theme.medium
            }
            Text {
                objectName: "appAlertMessage"
                Layout.fillWidth: true
                text: root.open ? root.request.message : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: ZorFont.get("IBMPlexSans-SmBld", 14)
                color: Theme.text
            }
            Text {
                objectName: "appAlertInformative"
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.open ? root.request.informative : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: ZorFont.get("IBMPlexSans", 12.5)
                color: Theme.textSecondary
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 10
                ZorButtonStyle {
                    objectName: "appAlertSecond"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: root.open ? root.request.secondButton : ""
                    kind: ZorButtonStyle.Secondary
                    focusPolicy: Qt.NoFocus
                    onClicked: root.answer(false)
                }
                ZorButtonStyle {
                    objectName: "appAlertFirst"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: root.open ? root.request.firstButton : ""
                    focusPolicy: Qt.NoFocus
                    onClicked: root.answer(true)
                }
            }
        }
    }
}
