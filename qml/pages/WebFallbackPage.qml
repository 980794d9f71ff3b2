import QtQuick
import BrivelApp
import BrivelApp.Backend

// The page shown for a section the console does not have yet: what the
// section holds, when it is due here, and a button that opens it on the web
// console. It keeps no state; the shell hands it the navigation item.
Flickable {
    id: root

    // The navigation item to present; keys may be missing.
    property var item: ({})

    // The web console as users know it. It names the built-in console, so it
    // does not follow an address set in the environment.
    readonly property string webDomain: App.webDomain

    readonly property string label: String(item?.label ?? "")
    readonly property var phase: item?.phase

    function noteText() {
        let first
        if (phase === 5)
            first = "This one stays on the web console for now."
        else if (typeof phase === "number")
            first = "This page isn't in the app yet. It's planned for phase " + phase + "."
        else
            first = "This page isn't in the app yet."
        return first + " It opens in your browser, where you may need to sign in to the web console once."
    }

    clip: true
    contentWidth: width
    contentHeight: Math.max(height, card.height + 80)
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick

    Panel {
        id: card
        objectName: "card"
        width: Math.min(620, root.width - 48)
        x: Math.round((root.width - width) / 2)
        y: 40
        height: column.height + 64

        Column {
            id: column
            x: 32
            y: 32
            width: Math.max(0, card.width - 64)
            spacing: Theme.spaceXl

            Rectangle {
                width: 52
                height: 52
                radius: Theme.radius
                color: Theme.brandSoft

                VelmIcon {
                    objectName: "tileIcon"
                    anchors.centerIn: parent
                    name: String(root.item?.icon ?? "")
                    size: 24
                    color: Theme.brand600
                }
            }

            Text {
                objectName: "title"
                width: column.width
                text: root.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.text
                font.family: Theme.displayFamily
                font.pixelSize: Theme.fontXl
                font.bold: true
            }

            Text {
                objectName: "blurb"
                width: column.width
                text: String(root.item?.blurb ?? "")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.muted
            }

            Item {
                width: column.width
                height: noteBox.height + 6

                Rectangle {
                    id: noteBox
                    y: 6
                    width: parent.width
                    height: note.height + 24
                    radius: Theme.radius
                    color: Theme.panel2

                    Text {
                        id: note
                        objectName: "note"
                        x: Theme.spaceLg
                        y: Theme.spaceLg
                        width: parent.width - 24
                        text: root.noteText()
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.muted
                        font.pixelSize: Theme.fontSm
                    }
                }
            }

            Item {
                width: openButton.width
                height: openButton.height + 4

                VelmButton {
                    id: openButton
                    objectName: "openButton"
                    y: 4
                    variant: "primary"
                    iconName: "external-link"
                    text: "Open " + root.label + " on " + root.webDomain
                    onClicked: App.openWeb(String(root.item?.href ?? ""))
                }
            }
        }
    }
}
