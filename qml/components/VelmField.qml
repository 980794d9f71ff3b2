import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp

// A labelled single-line text field. A password field masks its text and
// offers a show/hide toggle; the field never validates what is typed.
ColumnLayout {
    id: root

    property alias text: input.text
    readonly property alias field: input
    property string label: ""
    property string placeholder: ""
    property bool password: false
    property bool revealed: false
    property int inputHints: Qt.ImhNone

    signal accepted()

    spacing: Theme.spaceSm

    Text {
        visible: root.label !== ""
        text: root.label
        textFormat: Text.PlainText
        color: Theme.text
        font.pixelSize: Theme.fontSm
        font.weight: Font.DemiBold
        wrapMode: Text.NoWrap
    }

    TextField {
        id: input
        objectName: "input"
        Layout.fillWidth: true
        implicitHeight: Theme.touch
        color: Theme.text
        font.pixelSize: Theme.fontMd
        placeholderText: root.placeholder
        placeholderTextColor: Theme.dim
        selectionColor: Theme.brandSoft
        selectedTextColor: Theme.text
        leftPadding: Theme.spaceXl
        rightPadding: root.password ? 48 : 14
        selectByMouse: true
        echoMode: root.password && !root.revealed ? TextInput.Password : TextInput.Normal
        // The interface font's bullet, the same on every platform; the
        // platform's mask character (a heavy black circle here) varies and
        // may not be in the font at all.
        passwordCharacter: "\u2022"
        inputMethodHints: root.password
                          ? (root.inputHints | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText)
                          : root.inputHints
        onAccepted: root.accepted()

        background: Rectangle {
            radius: Theme.radius
            color: Theme.panel
            border.width: input.activeFocus ? 2 : 1
            border.color: input.activeFocus ? Theme.brand : Theme.line
        }

        // Pointer-only reveal toggle: not in the focus chain, no key of its own.
        MouseArea {
            id: toggle
            objectName: "revealToggle"
            visible: root.password
            width: 44
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            cursorShape: Qt.PointingHandCursor
            onClicked: root.revealed = !root.revealed

            VelmIcon {
                objectName: "revealIcon"
                anchors.centerIn: parent
                name: root.revealed ? "eye-off" : "eye"
                color: Theme.muted
                size: Theme.iconMd
            }
        }
    }
}
