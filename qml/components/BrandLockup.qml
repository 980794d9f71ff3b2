import QtQuick
import BrivelApp

// The application mark with a name beside it. Its natural width shows the
// whole name; narrowed by its caller, the name ends in an ellipsis while the
// mark keeps its size. Placed by hand rather than by a row layout: the
// starting screen shows it, and its first frame would wait for the layouts'
// module to load.
Item {
    id: lockup

    property string name: "Brivel"
    property int markSize: 36
    property int spacing: 11

    implicitWidth: markSize + spacing + Math.ceil(label.implicitWidth)
    implicitHeight: Math.max(markSize, label.implicitHeight)

    Image {
        width: lockup.markSize
        height: lockup.markSize
        y: Math.round((lockup.height - height) / 2)
        source: "image://icon/app"
        sourceSize.width: 2 * lockup.markSize
        sourceSize.height: 2 * lockup.markSize
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
    Text {
        id: label
        x: lockup.markSize + lockup.spacing
        y: Math.round((lockup.height - height) / 2)
        // Whole pixels: a width rounded down would elide a name that fits.
        width: Math.max(0, Math.min(Math.ceil(implicitWidth), lockup.width - x))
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
