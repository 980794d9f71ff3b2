import QtQuick
import QtQuick.Layouts
import BrivelApp

// The application mark with a name beside it. Its natural width shows the
// whole name; narrowed by its caller, the name ends in an ellipsis while the
// mark keeps its size.
RowLayout {
    id: lockup

    property string name: "Brivel"
    property int markSize: 36

    spacing: 11

    Image {
        Layout.alignment: Qt.AlignVCenter
        Layout.preferredWidth: lockup.markSize
        Layout.preferredHeight: lockup.markSize
        Layout.minimumWidth: lockup.markSize
        source: "image://icon/app"
        sourceSize.width: 2 * lockup.markSize
        sourceSize.height: 2 * lockup.markSize
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
    Text {
        Layout.alignment: Qt.AlignVCenter
        Layout.fillWidth: true
        // Whole pixels: a layout that rounds the width down would elide a
        // name that fits.
        Layout.preferredWidth: Math.ceil(implicitWidth)
        Layout.maximumWidth: Math.ceil(implicitWidth)
        text: lockup.name
        textFormat: Text.PlainText
        color: Theme.text
        font.family: Theme.displayFamily
        font.pixelSize: Theme.fontLg
        font.bold: true
        elide: Text.ElideRight
        maximumLineCount: 1
        wrapMode: Text.NoWrap
    }
}
