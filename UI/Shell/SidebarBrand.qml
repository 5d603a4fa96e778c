import QtQuick
import Zorvek

// The logo block at the top of the sidebar: the mark, the wordmark and its caption.
Row {
    spacing: 11

    ZorvekMark {
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: width * 349 / 552
        glow: 0.85
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        ZorvekWordmark {
            height: 21
            width: height * 740 / 164
        }
        Text {
            text: "MAC OPTIMIZER"
            textFormat: Text.PlainText
            font: ZorFont.get("IBMPlexMono-Medium", 9, 1.4)
            color: Theme.textMuted
        }
    }
}
