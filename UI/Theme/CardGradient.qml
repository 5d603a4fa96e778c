import QtQuick
import Zorvek

// Card background: cardTop to cardBottom, top to bottom.
Gradient {
    GradientStop { position: 0; color: Theme.cardTop }
    GradientStop { position: 1; color: Theme.cardBottom }
}
