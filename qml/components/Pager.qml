import QtQuick
import QtQuick.Layouts
import BrivelApp

// The line under a paged list: which page is shown, and Prev/Next. It never
// changes its own `page`; callers handle go(page) and show it only while the
// list has more than one page. The total shows only while it is known.
RowLayout {
    id: pager

    property int page: 1
    property int totalPages: 1
    property int total: 0
    property bool totalKnown: true

    signal go(int page)

    spacing: Theme.space

    Text {
        objectName: "pagerText"
        Layout.fillWidth: true
        // Only numbers and a token colour go into this styled text.
        text: "Page <b>" + pager.page + "</b> of " + pager.totalPages
              + (pager.totalKnown ? " <font color='" + Theme.dimName + "'>(" + pager.total + " total)</font>" : "")
        textFormat: Text.StyledText
        color: Theme.muted
        font.pixelSize: Theme.fontSm
    }
    VelmButton {
        objectName: "prevButton"
        text: "Prev"
        variant: "secondary"
        implicitHeight: Theme.controlSm
        enabled: pager.page > 1
        onClicked: pager.go(pager.page - 1)
    }
    VelmButton {
        objectName: "nextButton"
        text: "Next"
        variant: "secondary"
        implicitHeight: Theme.controlSm
        enabled: pager.page < pager.totalPages
        onClicked: pager.go(pager.page + 1)
    }
}
