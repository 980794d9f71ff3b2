import QtQuick
import BrivelApp

// The heading of a list card: its title on one line, the card's own line of
// facts under it (what is declared inside, in a flow named `factsName`), and
// the record's status chip at the right, level with the title (in `tone`,
// gray when the record gives none). Positioned by hand, in whole pixels, so
// that it is placed once as it is built.
Item {
    id: heading

    property string title: ""
    property string status: ""
    property string tone: "gray"
    default property alias facts: factsFlow.data
    property alias factsName: factsFlow.objectName

    height: Math.max(titleBlock.height, chip.height)

    Column {
        id: titleBlock
        width: Math.max(0, heading.width - chip.width - Theme.spaceLg)
        spacing: Theme.spaceXs

        Text {
            objectName: "title"
            width: parent.width
            text: heading.title
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.displayFamily
            font.pixelSize: Theme.fontLg - 1
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Flow {
            id: factsFlow
            width: parent.width
            spacing: Theme.spaceMd
        }
    }

    Chip {
        id: chip
        objectName: "statusChip"
        width: Math.ceil(implicitWidth)
        x: heading.width - width
        text: heading.status
        tone: heading.tone !== "" ? heading.tone : "gray"
    }
}
