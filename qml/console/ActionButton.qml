import QtQuick
import BrivelApp
import "../components/Values.js" as Values

// The action cell of a booking row: the one button the record's `_action`
// asks for, or a dash when there is none. Which action a booking offers is
// the backend's rule; this document only draws it. A click emits the signal
// of the action on show, with no argument; the button keeps its own clicks
// and is the only part of a row that takes keyboard focus.
Item {
    id: cell

    property var r: ({})
    property bool busy: false
    readonly property string action: Values.field(r, "_action")

    signal verify()
    signal release()
    signal checkIn()
    signal complete()

    // The faces, by action: label, icon and button variant.
    readonly property var faces: ({
        "verify": { text: "Verify", icon: "shield-check", variant: "primary" },
        "release": { text: "Release slot", icon: "calendar-x", variant: "secondary" },
        "check_in": { text: "Check In", icon: "circle-check", variant: "secondary" },
        "complete": { text: "Mark completed", icon: "flag", variant: "secondary" }
    })
    readonly property var face: faces.hasOwnProperty(action) ? faces[action] : null

    implicitWidth: face ? button.implicitWidth : dash.implicitWidth
    implicitHeight: face ? button.implicitHeight : dash.implicitHeight

    VelmButton {
        id: button
        objectName: "actionButton"
        anchors.centerIn: parent
        visible: cell.face !== null
        text: cell.face ? cell.face.text : ""
        iconName: cell.face ? cell.face.icon : ""
        variant: cell.face ? cell.face.variant : "secondary"
        busy: cell.busy
        implicitHeight: Theme.controlSm
        leftPadding: Theme.spaceXl
        rightPadding: Theme.spaceXl
        font.pixelSize: Theme.fontSm
        onClicked: {
            switch (cell.action) {
            case "verify": cell.verify(); break
            case "release": cell.release(); break
            case "check_in": cell.checkIn(); break
            case "complete": cell.complete(); break
            }
        }
    }

    Text {
        id: dash
        objectName: "dash"
        anchors.centerIn: parent
        visible: cell.face === null
        text: "\u2014"
        textFormat: Text.PlainText
        color: Theme.dim
        font.pixelSize: Theme.fontSm
    }
}
