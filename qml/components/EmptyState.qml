import QtQuick
import QtQuick.Layouts
import BrivelApp

// What a list shows while it has no rows: the spinner while its first page
// is out (or nothing has been asked yet), its empty texts once a page has
// loaded empty, and nothing beside a failed load, which shows its error
// instead. Nothing here claims a list is empty before a page has loaded.
Item {
    id: empty

    // The list's rows on show, and its load state.
    property int rowCount: 0
    property bool loaded: false
    property bool loading: false
    property bool failed: false
    property string iconName: "inbox"
    property string title: ""
    property string body: ""

    readonly property bool spinning: loading || (!loaded && !failed)
    readonly property bool saysEmpty: loaded && !loading && !failed

    visible: rowCount === 0 && (spinning || saysEmpty)
    implicitHeight: 220

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(480, parent.width)
        spacing: Theme.space
        Spinner {
            objectName: "emptySpinner"
            visible: empty.spinning
            Layout.alignment: Qt.AlignHCenter
            size: Theme.iconLg
            color: Theme.muted
        }
        VelmIcon {
            objectName: "emptyIcon"
            visible: !empty.spinning
            Layout.alignment: Qt.AlignHCenter
            name: empty.iconName
            size: 28
            color: Theme.dim
        }
        Text {
            objectName: "emptyTitle"
            visible: !empty.spinning
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: empty.title
            textFormat: Text.PlainText
            color: Theme.text
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "emptyBody"
            visible: !empty.spinning && text !== ""
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: empty.body
            textFormat: Text.PlainText
            color: Theme.muted
            wrapMode: Text.Wrap
        }
    }
}
