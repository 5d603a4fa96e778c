pragma ComponentBehavior: Bound

import QtQuick
import Zorvek

// Hosts one view for the store and builds it anew whenever the theme version
// changes: the old view goes with all the state under it, and the new one reads
// the palette afresh.
Item {
    id: themed
    required property AppModel app
    // The view to host; it is given `app` and the properties below.
    required property url view
    property var properties: ({})
    // The view now shown.
    readonly property Item current: identity.count > 0 ? (identity.itemAt(0) as Loader).item as Item : null

    implicitWidth: current ? current.implicitWidth : 0
    implicitHeight: current ? current.implicitHeight : 0

    Repeater {
        id: identity
        // A new list at every change, so the one delegate is made again.
        model: [themed.app.themeVersion]
        delegate: Loader {
            width: themed.width
            height: themed.height
            Component.onCompleted: setSource(themed.view, Object.assign({app: themed.app}, themed.properties))
        }
    }
}
