import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import "Scroll.js" as Scroll

// The scrolling body of a console page: one column with the page's margins
// (inset from the page area's left edge by the same rule as the shell's
// header, `Theme.pageInset`), that stops growing at `maxWidth`, under the
// page's vertical scroll bar. What is declared inside goes into the column;
// `overlay` items lie over it, in its coordinates, and scroll with it.
// What the keyboard reaches inside stays in view.
Flickable {
    id: scroller
    objectName: "scroller"

    default property alias content: columnLayout.data
    property alias overlay: overlayLayer.data
    property alias spacing: columnLayout.spacing
    // The widest the column grows.
    property int maxWidth: Theme.pageMaxWidth
    readonly property alias column: columnLayout

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: width
    contentHeight: columnLayout.implicitHeight + Theme.pageTopMargin + Theme.pageBottom
    ScrollBar.vertical: ScrollBar {}

    readonly property Item _focused: Window.activeFocusItem
    on_FocusedChanged: {
        if (Scroll.byKeyboard(_focused))
            Scroll.revealItem(scroller, _focused, Theme.space2xl)
    }

    ColumnLayout {
        id: columnLayout
        objectName: "column"
        x: Theme.pageInset(scroller.width)
        y: Theme.pageTop(scroller.width)
        width: Math.max(0, Math.min(scroller.maxWidth, scroller.width - 2 * x))
    }

    Item {
        id: overlayLayer
        x: columnLayout.x
        y: columnLayout.y
        width: columnLayout.width
        height: columnLayout.height
    }
}
