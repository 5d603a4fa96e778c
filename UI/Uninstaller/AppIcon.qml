import QtQuick
import Zorvek

// An application's icon: the bundle's icon file read through Qt's ICNS reader,
// or a generic application symbol when it has none or it cannot be read.
Item {
    id: root
    // The icon file; empty for none.
    property string file
    property real size: 30
    readonly property bool drawn: picture.status === Image.Ready

    implicitWidth: size
    implicitHeight: size

    Image {
        id: picture
        objectName: "iconImage"
        anchors.fill: parent
        source: BundleIcons.source(root.file)
        sourceSize.width: root.size * 2
        sourceSize.height: root.size * 2
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        smooth: true
        mipmap: true
        visible: root.drawn
    }
    Rectangle {
        objectName: "iconSymbol"
        anchors.fill: parent
        anchors.margins: root.size * 0.06
        visible: !root.drawn
        radius: width * 0.24
        color: Theme.field
        border.width: 1
        border.color: Theme.border
        SymbolIcon {
            anchors.centerIn: parent
            symbol: "square.grid.2x2"
            size: root.size * 0.48
            color: Theme.textMuted
        }
    }
}
