import QtQuick
import BrivelApp

// The frame of a card or panel: a white surface with a hairline border and
// large round corners. A panel that stands out (an accent tile, a checklist
// still to do) sets its own `color` and `border.color`; what it holds and
// its padding are its own.
Rectangle {
    color: Theme.panel
    border.width: 1
    border.color: Theme.line2
    radius: Theme.radiusLg
}
