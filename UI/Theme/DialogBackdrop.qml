import QtQuick
import Zorvek

// The splash screen's and the install guide's background.
Backdrop {
    centerX: 0.5
    centerY: 0.45
    radius: 900
    midStop: 0.6
    center: Theme.dialogCenter
    mid: Theme.dialogMid
    edge: Theme.dialogEdge
}
