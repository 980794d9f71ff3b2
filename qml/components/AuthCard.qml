import QtQuick
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend

// The centred card of every signed-out and blocking screen. Items declared
// inside it go into the card's column. The view scrolls (without overshoot)
// when it is too short for the card; the name and version stand underneath.
Flickable {
    id: view

    default property alias content: column.data
    property int cardWidth: 440

    contentWidth: width
    contentHeight: Math.max(height, card.height + 96)
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    // While a soft keyboard covers the bottom of the window, the view can
    // scroll the card's lower part above it.
    bottomMargin: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

    flickableData: [
        Panel {
            id: card
            objectName: "authCard"
            width: Math.min(view.cardWidth, view.width - 48)
            height: column.implicitHeight + 72
            x: (view.width - width) / 2
            y: Math.max(48, (view.height - height) / 2)

            ColumnLayout {
                id: column
                anchors.fill: parent
                anchors.margins: 36
                spacing: Theme.space3xl
            }
        },
        Text {
            objectName: "authFooter"
            x: (view.width - width) / 2
            y: view.contentHeight - 36
            text: "Brivel " + App.version
            textFormat: Text.PlainText
            color: Theme.dim
            font.pixelSize: Theme.fontXs
        }
    ]
}
