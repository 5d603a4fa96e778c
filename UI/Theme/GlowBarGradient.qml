import QtQuick
import Zorvek

// Fill of a glow bar: accentDeep at the leading edge to accent at the trailing edge.
Gradient {
    orientation: Gradient.Horizontal
    GradientStop { position: 0; color: Theme.accentDeep }
    GradientStop { position: 1; color: Theme.accent }
}
