pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorvek

// The four live metric cards, CPU, GPU, memory and latency, in one row, or two by
// two when compact. Switching the arrangement keeps the cards and their charts.
GridLayout {
    id: root
    property AppModel app
    property bool compact: false

    columns: compact ? 2 : 4
    columnSpacing: 14
    rowSpacing: 14

    Repeater {
        model: root.app.liveMetrics
        Rise {
            id: slot
            required property int index
            required property string key
            required property string icon
            required property string title
            required property string badge
            required property string value
            required property string unit
            required property string secondary
            required property string detail
            required property string accent
            required property list<real> samples
            required property real scale

            objectName: "metric-" + key
            index: slot.index
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.preferredHeight: 196

            MetricCard {
                anchors.fill: parent
                icon: slot.icon
                title: slot.title
                badge: slot.badge
                value: slot.value
                unit: slot.unit
                secondary: slot.secondary
                detail: slot.detail
                accent: slot.accent
                samples: slot.samples
                scale: slot.scale
            }
        }
    }
}
