pragma ComponentBehavior: Bound
import QtQuick
import BrivelApp

// A list page in the form of the console's own: its components bound, a
// framed list with a heading row made in this document.
PagedListFrame {
    id: page
    framed: true
    rowSpacing: 0
    rowsHeader: heading
    delegate: Rectangle {
        required property var record
        implicitHeight: 30
    }

    Component {
        id: heading
        Rectangle {
            objectName: "boundHeading"
            implicitHeight: 40
            color: page.framed ? Theme.panel2 : Theme.panel
        }
    }
}
