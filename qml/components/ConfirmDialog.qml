import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import BrivelApp

// The modal yes/no question before an action that cannot be taken back. Only
// the confirm button reports a yes (`confirmed()`); Cancel, Escape and a press
// on the dimmer close it silently. Callers keep what the question is about in
// a property of their own and act on it in onConfirmed.
Dialog {
    id: dialog

    property string body: ""
    property string confirmText: "Confirm"
    property bool danger: false

    signal confirmed()

    // Whatever had the keyboard before the question has it again after it.
    readonly property FocusReturn focusReturn: FocusReturn { popup: dialog }

    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: T.Overlay.overlay
    width: Math.min(460, (parent ? parent.width : 460) - 48)
    padding: 0
    leftPadding: Theme.space5xl
    rightPadding: Theme.space5xl
    topPadding: Theme.space4xl
    bottomPadding: Theme.space5xl

    T.Overlay.modal: Rectangle {
        color: Theme.scrim
    }

    background: Panel {}

    // The title and body wrap at widths taken from the dialog's own width,
    // not from the sizes the dialog hands its header and content: those
    // change while it lays itself out, and a text that wraps to them would
    // re-enter that layout (a binding loop) whenever the parent's width
    // changes.
    readonly property real textWidth: Math.max(0, width - leftPadding - rightPadding)

    header: Item {
        property int topPadding: 24
        implicitHeight: titleLabel.implicitHeight + topPadding
        Text {
            id: titleLabel
            objectName: "title"
            x: dialog.leftPadding
            y: parent.topPadding
            width: dialog.textWidth
            text: dialog.title
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.displayFamily
            font.pixelSize: Theme.fontLg
            font.bold: true
            wrapMode: Text.Wrap
        }
    }

    contentItem: Item {
        implicitHeight: bodyLabel.implicitHeight
        Text {
            id: bodyLabel
            objectName: "body"
            width: dialog.textWidth
            text: dialog.body
            textFormat: Text.PlainText
            color: Theme.muted
            wrapMode: Text.Wrap
        }
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 20

        Row {
            id: buttons
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.rightMargin: Theme.space4xl
            spacing: Theme.spaceMd

            VelmButton {
                objectName: "cancelButton"
                text: "Cancel"
                variant: "ghost"
                onClicked: dialog.reject()
            }
            VelmButton {
                objectName: "confirmButton"
                text: dialog.confirmText
                variant: dialog.danger ? "danger" : "primary"
                // accept() closes the dialog first; the yes is reported after.
                onClicked: {
                    dialog.accept()
                    dialog.confirmed()
                }
            }
        }
    }
}
