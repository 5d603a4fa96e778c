import QtQuick
import QtQuick.Layouts
import Zorvek

// The running boost, or the idle card when there is none: the game, what was
// slowed, the time it has run and the way to end it.
Card {
    id: card
    property BoostModel boost
    // The outer ring of the live mark swells and fades once it is shown.
    property bool pulse: false

    SessionTexts {
        id: texts
        boost: card.boost
    }

    h: 22
    v: 18
    implicitHeight: (texts.live ? live.implicitHeight : idle.implicitHeight) + 2 * v

    RowLayout {
        id: idle
        objectName: "idle"
        visible: !texts.live
        width: parent.width
        spacing: 16

        Rectangle {
            Layout.preferredWidth: 58
            Layout.preferredHeight: 58
            Layout.alignment: Qt.AlignVCenter
            radius: 29
            color: Theme.subtleFill
            SymbolIcon {
                anchors.centerIn: parent
                symbol: "gamecontroller"
                size: 26
                color: Theme.textMuted
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: "No boost running"
                textFormat: Text.PlainText
                font: ZorFont.get("ManropeExtraLight-Bold", 20)
                color: Theme.text
            }
            Text {
                Layout.fillWidth: true
                text: "Press Boost on a game below, or turn on Auto so it starts by itself when the game opens."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ZorFont.get("IBMPlexSans", 13.5)
                color: Theme.textMuted
            }
        }
    }

    RowLayout {
        id: live
        objectName: "live"
        visible: texts.live
        width: parent.width
        spacing: 18

        Item {
            id: mark
            Layout.preferredWidth: 58
            Layout.preferredHeight: 58
            Layout.alignment: Qt.AlignVCenter

            Rectangle {
                id: ring
                anchors.fill: parent
                radius: 29
                color: Theme.alpha(Theme.accent, 0.15)
                // Not tied to motion: the pulse runs even with animations off.
                SequentialAnimation on scale {
                    running: live.visible
                    loops: Animation.Infinite
                    PropertyAction { target: card; property: "pulse"; value: true }
                    NumberAnimation { from: 1; to: 1.25; duration: 1400; easing.type: Easing.OutQuad }
                }
                SequentialAnimation on opacity {
                    running: live.visible
                    loops: Animation.Infinite
                    NumberAnimation { from: 1; to: 0; duration: 1400; easing.type: Easing.OutQuad }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 29
                color: Theme.alpha(Theme.accent, 0.12)
            }
            NeonBloom {
                anchors.centerIn: parent
                width: bolt.width
                height: bolt.height
                radius: 3
                intensity: 1.6
                SymbolIcon {
                    id: bolt
                    symbol: "bolt.fill"
                    size: 24
                    color: Theme.accent
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
            Row {
                id: titleRow
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "liveTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, titleRow.width - badge.width - titleRow.spacing)
                    text: texts.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: ZorFont.get("ManropeExtraLight-Bold", 20)
                    color: Theme.text
                }
                LiveBadge {
                    id: badge
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Text {
                objectName: "status"
                Layout.fillWidth: true
                text: texts.status
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: ZorFont.get("IBMPlexSans", 13.5)
                color: Theme.textSecondary
            }
            Text {
                objectName: "names"
                Layout.fillWidth: true
                visible: texts.names.length > 0
                text: texts.names
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: ZorFont.get("IBMPlexSans", 12)
                color: Theme.textMuted
            }
        }
        ZorButtonStyle {
            objectName: "endBoost"
            Layout.alignment: Qt.AlignVCenter
            text: "End boost"
            kind: ZorButtonStyle.Secondary
            onClicked: card.boost.stop()
        }
    }
}
