import QtQuick
import Zorvek

// The menu-bar item's label: the symbol and the CPU load with the hottest
// temperature. The tray draws `symbol` and `text` into its icon.
Row {
    id: label
    property QtObject sampler
    readonly property string symbol: "bolt.horizontal.circle.fill"
    readonly property string text: readout.label

    spacing: 4

    MenuBarReadout {
        id: readout
        sampler: label.sampler
    }
    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        symbol: label.symbol
        size: 14
        color: Theme.text
    }
    Text {
        objectName: "labelText"
        anchors.verticalCenter: parent.verticalCenter
        text: label.text
        textFormat: Text.PlainText
        font: ZorFont.get("IBMPlexMono-Medium", 12)
        color: Theme.text
    }
}
