pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import "Scroll.js" as Scroll
import "Values.js" as Values

// The dialog in which one row of a list is acted on (a request answered, a
// payment confirmed, a refund settled): the content frame with a header of
// icon tile, title, subtitle and close button, a scrolling body, and a footer
// of the action error over the buttons.
//
// Its life cycle follows the row's controller: the page sets `item` and
// opens it; each opening calls the controller's clearActionError() and
// starts with no control focused and the body at its top (the dialog
// empties its own inputs in onAboutToShow); while the controller's busyId is
// the item's id the dialog is busy and nothing closes it (Escape, the close
// button, a press outside); a failure shows the controller's actionError
// above the buttons; `succeeded(id)`, called from the controller's success
// signal, closes it when the id is its item's.
//
// Declared children go into the body; `buttons` are given from the right
// edge inwards (the main action first) and stand in one line at the right,
// wrapping when the width runs out. Tab reaches them as they read, left to
// right. While typing, the body follows the
// caret, and Tab keeps the focused control in view.
ContentDialog {
    id: dialog

    // The row's list controller: busyId, actionError, clearActionError().
    property var controller: null
    // The row acted on, set by the page before open().
    property var item: ({})
    readonly property string itemId: Values.field(item, "id")
    // An action for this row is on its way.
    property bool busy: controller !== null && Values.text(controller.busyId) !== ""
                        && controller.busyId === itemId
    // The error line above the buttons (hidden while busy), and an optional
    // link under it that offers the way out (`actionErrorLinkActivated()`).
    property string actionError: controller ? Values.text(controller.actionError) : ""
    property string actionErrorLink: ""
    signal actionErrorLinkActivated()

    // The header.
    property string iconName: ""
    property string subtitle: ""
    // A subtitle wraps onto further lines, or stays on one line cut at its end.
    property bool subtitleWraps: false

    default property alias body: bodyColumn.data
    property list<Item> buttons
    // Tab follows the order of the footer's children: the buttons go in
    // from the left, the last given first (all of them again whenever the
    // list grows, as a child keeps its place when given the same parent).
    onButtonsChanged: {
        for (let i = 0; i < buttons.length; ++i)
            buttons[i].parent = null
        for (let i = buttons.length - 1; i >= 0; --i)
            buttons[i].parent = buttonRow
    }
    readonly property alias bodyArea: bodyArea

    function succeeded(id) {
        if (opened && id !== "" && id === itemId)
            close()
    }

    focus: true
    closePolicy: busy ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)

    onAboutToShow: {
        bodyArea.contentY = 0
        if (controller)
            controller.clearActionError()
    }
    // What had focus in this dialog does not have it when it opens again
    // (the dialog's focus scope would give it back).
    property Item _lastFocused: null
    onAboutToHide: {
        if (_lastFocused)
            _lastFocused.focus = false
        _lastFocused = null
    }

    // The focused control: what Tab reaches in the body is scrolled into
    // view (a text area keeps its own caret in view while typing).
    readonly property Item _focused: bodyArea.Window.activeFocusItem
    on_FocusedChanged: {
        if (_focused && Scroll.isInside(_focused, bodyArea.parent))
            _lastFocused = _focused
        if (Scroll.byKeyboard(_focused))
            Scroll.revealItem(bodyArea, _focused, 16)
    }

    // Footer, body and header are given in this order so that Tab reads
    // the dialog top to bottom: the close button, the body, the buttons.
    footer: ColumnLayout {
        spacing: Theme.space

        // While the body scrolls, the footer stands on a line and the body
        // passes beneath it.
        Rectangle {
            objectName: "footerDivider"
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.line
            opacity: bodyArea.overflows ? 1 : 0
        }

        Text {
            objectName: "actionError"
            visible: dialog.actionError !== "" && !dialog.busy
            Layout.fillWidth: true
            Layout.leftMargin: Theme.space5xl
            Layout.rightMargin: Theme.space5xl
            text: dialog.actionError
            textFormat: Text.PlainText
            color: Theme.danger
            font.pixelSize: Theme.fontSm
            wrapMode: Text.Wrap
        }

        VelmButton {
            objectName: "actionErrorLink"
            visible: dialog.actionErrorLink !== "" && dialog.actionError !== "" && !dialog.busy
            Layout.leftMargin: Theme.space5xl
            Layout.rightMargin: Theme.space5xl
            variant: "secondary"
            implicitHeight: Theme.controlXs
            leftPadding: Theme.spaceLg
            rightPadding: Theme.spaceLg
            font.pixelSize: Theme.fontSm
            text: dialog.actionErrorLink
            onClicked: dialog.actionErrorLinkActivated()
        }

        Item {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.space4xl
            Layout.rightMargin: Theme.space4xl
            Layout.topMargin: Theme.spaceXs
            Layout.bottomMargin: Theme.space4xl
            implicitHeight: buttonRow.implicitHeight

            Flow {
                id: buttonRow
                objectName: "buttons"
                // As wide as the buttons in one line, against the right
                // edge; the full width once they wrap.
                readonly property real lineWidth: {
                    let w = 0
                    let n = 0
                    for (let i = 0; i < children.length; ++i) {
                        const c = children[i]
                        if (c.visible && c.width > 0) {
                            w += c.width
                            ++n
                        }
                    }
                    return w + Math.max(0, n - 1) * spacing
                }
                width: Math.min(parent.width, lineWidth)
                x: parent.width - width
                spacing: Theme.spaceMd
            }
        }
    }

    contentItem: Flickable {
        id: bodyArea
        objectName: "body"
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        implicitHeight: bodyColumn.implicitHeight + 40
        contentWidth: width
        contentHeight: bodyColumn.implicitHeight + 40
        readonly property bool overflows: contentHeight > height + 0.5
        ScrollBar.vertical: ScrollBar { policy: bodyArea.overflows ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

        ColumnLayout {
            id: bodyColumn
            x: Theme.space5xl
            y: Theme.space4xl
            width: bodyArea.width - 48
            spacing: Theme.space2xl
        }

        // Once the body has scrolled, a line under the header (it stays put
        // while the body passes beneath it).
        Rectangle {
            objectName: "headerDivider"
            parent: bodyArea
            width: bodyArea.width
            height: 1
            color: Theme.line
            visible: bodyArea.contentY > 0.5
        }
    }

    header: RowLayout {
        spacing: Theme.spaceLg

        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.leftMargin: Theme.space5xl
            Layout.topMargin: Theme.space4xl
            Layout.preferredWidth: 44
            Layout.preferredHeight: Theme.controlLg
            radius: Theme.radius
            color: Theme.brandSoft
            VelmIcon {
                objectName: "headerIcon"
                anchors.centerIn: parent
                name: dialog.iconName
                size: Theme.iconLg
                color: Theme.brand600
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Theme.space4xl
            spacing: Theme.space2xs
            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: dialog.title
                textFormat: Text.PlainText
                color: Theme.text
                font.family: Theme.displayFamily
                font.pixelSize: Theme.fontLg
                font.bold: true
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "subtitle"
                Layout.fillWidth: true
                visible: text !== ""
                text: dialog.subtitle
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: Theme.fontSm
                wrapMode: dialog.subtitleWraps ? Text.Wrap : Text.NoWrap
                elide: dialog.subtitleWraps ? Text.ElideNone : Text.ElideRight
                maximumLineCount: dialog.subtitleWraps ? 1000 : 1
            }
        }

        VelmButton {
            objectName: "closeButton"
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Theme.spaceLg
            Layout.rightMargin: Theme.spaceLg
            variant: "ghost"
            iconName: "x"
            enabled: !dialog.busy
            Accessible.name: "Close"
            onClicked: dialog.close()
        }
    }
}
