import QtQuick
import Zorvek

// Background of the selected navigation entry: accent at 18 % fading to 2 %.
Gradient {
    orientation: Gradient.Horizontal
    GradientStop { position: 0; color: Theme.alpha(Theme.accent, 0.18) }
    GradientStop { position: 1; color: Theme.alpha(Theme.accent, 0.02) }
}
