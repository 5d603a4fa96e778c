import QtQuick
import Zorvek

// The store's toast as a banner along the bottom of the page area. A new or
// replacing toast, and a closed one, appear or vanish at once; only the timer's
// removal slides the banner down and fades it.
Item {
    id: view
    property AppModel app
    // The widest the text may grow before it wraps.
    property real maxTextWidth: 560
    // The toast drawn: the store's, or the one leaving after its timer. Kept as
    // plain values, so the leaving banner keeps its text once the store's is gone.
    property bool present: false
    property string text
    property bool isError: false
    property bool leaving: false

    implicitWidth: banner.width
    implicitHeight: banner.height + 24
    visible: present

    // Shows the store's toast at once, or takes the banner away: with its leave
    // after the timer, at once otherwise.
    function follow() {
        const toast = view.app ? view.app.toast : undefined
        if (toast) {
            leave.stop()
            banner.offset = 0
            banner.opacity = 1
            view.leaving = false
            view.text = toast.text
            view.isError = toast.isError
            view.present = true
        } else if (view.leaving) {
            view.leaving = false
            leave.start()
        } else if (view.present) {
            leave.stop()
            view.settle()
        }
    }
    Component.onCompleted: follow()

    ToastTimer {
        id: timer
        model: view.app
        onExpiring: view.leaving = true
    }
    Connections {
        target: view.app
        function onToastChanged() { view.follow() }
    }
    // After the banner has left: nothing shown, and the banner back in place.
    function settle() {
        view.present = false
        banner.offset = 0
        banner.opacity = 1
    }
    SequentialAnimation {
        id: leave
        ParallelAnimation {
            NumberAnimation { target: banner; property: "offset"; to: banner.height + 24; duration: 350; easing.type: Easing.InOutQuad }
            NumberAnimation { target: banner; property: "opacity"; to: 0; duration: 350; easing.type: Easing.InOutQuad }
        }
        ScriptAction { script: view.settle() }
    }

    Item {
        id: banner
        objectName: "toastBanner"
        property real offset: 0
        width: row.width + 32
        height: row.height + 24
        y: offset

        SoftShadow {
            anchors.fill: face
            radius: 20
            cornerRadius: face.radius
            color: Qt.rgba(0, 0, 0, 0.5)
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: 12
            color: Qt.rgba(11 / 255, 15 / 255, 9 / 255, 0.97)
            border.width: 1
            border.color: Theme.alpha(view.isError ? Theme.high : Theme.accent, 0.4)
        }
        Row {
            id: row
            x: 16
            y: 12
            spacing: 10

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: view.isError ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"
                size: 14
                color: view.isError ? Theme.high : Theme.accent
            }
            Text {
                id: message
                objectName: "toastText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, view.maxTextWidth)
                text: view.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans-Medm", 13)
                color: Theme.text
            }
            SymbolIcon {
                id: close
                objectName: "toastClose"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "xmark"
                size: 10
                color: Theme.textMuted
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    onClicked: view.app.toast = undefined
                }
            }
        }
    }
}
