import QtQuick
import QtQuick.Templates as T
import BrivelApp
import "Press.js" as Press

// The console's push button in four variants ("primary", "secondary", "ghost",
// "danger"). While busy it shows the spinner in place of its icon, keeps its
// text and is disabled, unless the caller binds `enabled` itself. A disabled
// button that is not busy is drawn at half opacity, label and icon included.
T.Button {
    id: control

    property string variant: "primary"
    property bool busy: false
    property string iconName: ""
    readonly property color fg: variant === "primary" ? Theme.brandInk
                              : variant === "danger" ? Theme.dangerInk
                              : Theme.text

    enabled: !busy
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Theme.touch
    padding: 6
    leftPadding: variant === "ghost" ? 12 : 20
    rightPadding: variant === "ghost" ? 12 : 20
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font.family: Theme.bodyFamily
    font.pixelSize: Theme.fontMd
    font.weight: Font.DemiBold
    opacity: !enabled && !busy ? 0.5 : 1

    // Disabled while busy, the button loses the focus, and has it back when
    // enabled again as by no key at all: if the keyboard had brought it, it
    // says so again, so that its ring shows where the user left it.
    property bool _keyboardBeforeBusy: false
    onVisualFocusChanged: {
        if (visualFocus)
            _keyboardBeforeBusy = true
        else if (enabled)
            _keyboardBeforeBusy = false
    }
    onActiveFocusChanged: {
        if (activeFocus && _keyboardBeforeBusy && focusReason === Qt.OtherFocusReason)
            focusReason = Qt.TabFocusReason
    }

    Keys.onReturnPressed: (event) => Press.key(control, event)
    Keys.onEnterPressed: (event) => Press.key(control, event)

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        // A Row skips hidden items and items of zero width, so an empty text
        // adds neither width nor spacing.
        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.space

            // Made only while busy: most buttons never are.
            Loader {
                objectName: "spinner"
                anchors.verticalCenter: parent.verticalCenter
                active: control.busy
                visible: active
                sourceComponent: Spinner {
                    color: control.fg
                    size: Theme.icon
                }
            }
            VelmIcon {
                objectName: "icon"
                anchors.verticalCenter: parent.verticalCenter
                visible: control.iconName !== "" && !control.busy
                name: control.iconName
                color: control.fg
                size: Theme.iconMd
            }
            Text {
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textFormat: Text.PlainText
                font: control.font
                color: control.fg
                wrapMode: Text.NoWrap
                elide: Text.ElideNone
            }
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: {
            switch (control.variant) {
            case "primary":
                return control.down ? Theme.brand600 : control.hovered ? Theme.brandLight : Theme.brand
            case "danger":
                return control.down ? Theme.dangerDown : Theme.danger
            case "secondary":
                return control.down ? Theme.bg2 : control.hovered ? Theme.panel2 : Theme.panel
            default:
                return control.down ? Theme.bg2 : control.hovered ? Theme.panel2 : "transparent"
            }
        }
        border.width: control.variant === "secondary" ? 1 : 0
        border.color: Theme.line

        FocusRing {
            shown: control.visualFocus
        }
    }
}
