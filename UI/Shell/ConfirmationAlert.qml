import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The modal alert shown while the store holds a tweak waiting for confirmation:
// the tweak's name, its message, "Cancel" and the destructive "Apply". Either
// button closes it; the store's confirmation is then none.
Item {
    id: alert
    property AppModel app
    readonly property var item: app ? app.confirming : undefined
    readonly property bool open: item !== undefined && item !== null

    visible: open
    onOpenChanged: if (open) forceActiveFocus()
    Keys.onEscapePressed: cancel()

    ConfirmAlert {
        id: confirm
        item: alert.item
    }

    function cancel() { app.confirming = undefined }
    function apply() { app.confirmPending() }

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
        objectName: "alertPanel"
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
                glow: 0.6
            }
            Text {
                objectName: "alertTitle"
                Layout.fillWidth: true
                text: alert.open ? alert.item.name : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: ZorFont.get("IBMPlexSans-SmBld", 14)
                color: Theme.text
            }
            Text {
                objectName: "alertMessage"
                Layout.fillWidth: true
                text: alert.open ? confirm.message : ""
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
                    objectName: "alertCancel"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Cancel"
                    kind: ZorButtonStyle.Secondary
                    onClicked: alert.cancel()
                }
                Button {
                    id: applyButton
                    objectName: "alertApply"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Apply"
                    hoverEnabled: true
                    padding: 9.5
                    font: ZorFont.get("IBMPlexSans-SmBld", 13.5)
                    onClicked: alert.apply()
                    contentItem: Text {
                        text: applyButton.text
                        textFormat: Text.PlainText
                        font: applyButton.font
                        color: "white"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: 10
                        color: applyButton.down ? Qt.darker(Theme.high, 1.2)
                             : applyButton.hovered ? Qt.lighter(Theme.high, 1.08) : Theme.high
                    }
                }
            }
        }
    }
}
