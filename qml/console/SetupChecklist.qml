pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import "../components/Values.js" as Values

// The go-live checklist: what the venue still has to do before its listings
// can be booked. A header with the progress of the required steps, a bar,
// and one row per step with an action for each open one. Every step and its
// texts are the server's; the card goes away by itself once every step,
// optional ones included, is done. The open or closed state the user picks
// lasts as long as the card.
Panel {
    id: card
    objectName: "setupChecklist"

    property var setup: ({})
    // The user's own choice (true open, false closed), null until the toggle is used.
    property var userOpen: null

    readonly property var steps: setup && Array.isArray(setup.steps) ? setup.steps : []
    readonly property bool ready: setup ? setup.ready === true : false
    readonly property int completed: setup ? wholeNumber(setup.completed) : 0
    readonly property int total: setup ? wholeNumber(setup.total) : 0
    readonly property string nextKey: setup ? Values.text(setup.next_key) : ""
    readonly property bool allDone: {
        if (steps.length === 0)
            return false
        for (let i = 0; i < steps.length; ++i)
            if (!(steps[i] && steps[i].done === true))
                return false
        return true
    }
    readonly property bool expanded: userOpen === true || userOpen === false ? userOpen : !ready
    readonly property bool shown: steps.length > 0 && !allDone
    // The share of the bar that is filled: full when there are no required
    // steps, never past the track nor below nothing.
    readonly property real progress: total > 0 ? Math.max(0, Math.min(1, completed / total)) : 1

    signal openPath(string path)

    function wholeNumber(value) {
        return typeof value === "number" && isFinite(value) ? Math.trunc(value) : 0
    }

    visible: shown
    implicitHeight: shown ? column.implicitHeight + 40 : 0
    color: ready ? Theme.panel : Theme.brandSoft
    border.color: ready ? Theme.line2 : Theme.brandLine

    ColumnLayout {
        id: column
        x: Theme.space4xl
        y: Theme.space4xl
        width: card.width - 40
        spacing: Theme.spaceXl

        RowLayout {
            objectName: "header"
            Layout.fillWidth: true
            spacing: Theme.spaceXl

            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: Theme.controlLg
                Layout.alignment: Qt.AlignVCenter
                radius: Theme.radius
                color: card.ready ? Theme.readyFill : Theme.panel
                VelmIcon {
                    objectName: "headerIcon"
                    anchors.centerIn: parent
                    size: Theme.iconLg
                    name: card.ready ? "circle-check" : "rocket"
                    color: card.ready ? Theme.success : Theme.brand600
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: Theme.space2xs
                Text {
                    objectName: "title"
                    Layout.fillWidth: true
                    text: card.ready ? "You're set up to take reservations" : "Finish setting up to take reservations"
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Theme.text
                    font.family: Theme.displayFamily
                    font.pixelSize: Theme.fontLg
                    font.bold: true
                }
                Text {
                    objectName: "subtitle"
                    Layout.fillWidth: true
                    text: card.ready
                          ? "Everything required is done. A booking still only becomes confirmed once you verify the guest's payment."
                          : "Your listings can't be booked until these steps are done. Each one ticks itself off as you complete it."
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter
                spacing: 0
                Text {
                    objectName: "counter"
                    Layout.alignment: Qt.AlignRight
                    text: card.completed + " of " + card.total
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.bold: true
                }
                Text {
                    Layout.alignment: Qt.AlignRight
                    text: "REQUIRED STEPS"
                    textFormat: Text.PlainText
                    color: Theme.dim
                    font.pixelSize: 10
                    font.bold: true
                    font.letterSpacing: 0.6
                }
            }

            VelmButton {
                objectName: "toggle"
                Layout.alignment: Qt.AlignVCenter
                variant: "ghost"
                iconName: "chevron-right"
                text: ""
                rotation: card.expanded ? 90 : 0
                Accessible.name: card.expanded ? "Hide steps" : "Show steps"
                onClicked: card.userOpen = !card.expanded
            }
        }

        Rectangle {
            objectName: "track"
            Layout.fillWidth: true
            Layout.preferredHeight: 6
            radius: 3
            color: Theme.track
            Rectangle {
                objectName: "fill"
                height: parent.height
                width: parent.width * card.progress
                radius: 3
                color: card.ready ? Theme.doneFill : Theme.brand
            }
        }

        Repeater {
            objectName: "stepRows"
            model: card.expanded ? card.steps : []
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                readonly property bool done: modelData && modelData.done === true
                readonly property bool next: card.nextKey !== "" && Values.field(modelData, "key") === card.nextKey
                readonly property bool required: modelData && modelData.required === true

                objectName: "step_" + index
                Layout.fillWidth: true
                implicitHeight: stepRow.implicitHeight + 24
                radius: Theme.radius
                color: done ? Theme.doneRow : Theme.panel
                opacity: done ? 0.8 : 1
                border.width: 1
                border.color: next ? Theme.brand : Theme.line2

                RowLayout {
                    id: stepRow
                    x: Theme.spaceLg
                    y: Theme.spaceLg
                    width: row.width - 24
                    spacing: Theme.spaceLg

                    Rectangle {
                        objectName: "disc"
                        Layout.preferredWidth: 26
                        Layout.preferredHeight: 26
                        Layout.alignment: Qt.AlignTop
                        radius: 13
                        color: row.done ? Theme.doneFill : row.next ? Theme.brand : "transparent"
                        border.width: row.done || row.next ? 0 : 1.5
                        border.color: Theme.dim
                        VelmIcon {
                            anchors.centerIn: parent
                            visible: row.done
                            name: "check"
                            size: Theme.iconInlineMd
                            color: Theme.doneInk
                        }
                        Text {
                            objectName: "number"
                            anchors.centerIn: parent
                            visible: !row.done
                            text: String(row.index + 1)
                            textFormat: Text.PlainText
                            color: row.next ? Theme.brandInk : Theme.muted
                            font.pixelSize: Theme.fontXs
                            font.bold: true
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        spacing: Theme.spaceXs
                        Flow {
                            Layout.fillWidth: true
                            spacing: Theme.space
                            // The title's one-line width, so that it wraps only
                            // when the row is narrower than it.
                            TextMetrics {
                                id: titleMetrics
                                font: stepTitle.font
                                text: stepTitle.text
                            }
                            Text {
                                id: stepTitle
                                objectName: "stepTitle"
                                width: Math.min(Math.ceil(titleMetrics.advanceWidth) + 1, parent.width)
                                height: Math.max(implicitHeight, 24)
                                verticalAlignment: Text.AlignVCenter
                                text: Values.field(row.modelData, "title")
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: row.done ? Theme.muted : Theme.text
                                font.weight: Font.DemiBold
                            }
                            Chip {
                                objectName: "optional"
                                visible: !row.required
                                text: "Optional"
                                tone: "gray"
                                dot: false
                            }
                            Text {
                                objectName: "doneMark"
                                visible: row.done
                                height: 24
                                verticalAlignment: Text.AlignVCenter
                                text: "Done"
                                textFormat: Text.PlainText
                                color: Theme.success
                                font.pixelSize: Theme.fontSm
                                font.weight: Font.DemiBold
                            }
                        }
                        Text {
                            objectName: "stepBody"
                            Layout.fillWidth: true
                            visible: !row.done && text !== ""
                            text: Values.field(row.modelData, "body")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.muted
                            font.pixelSize: Theme.fontSm
                        }
                    }

                    VelmButton {
                        objectName: "action"
                        Layout.alignment: Qt.AlignTop
                        // A step the server gives no action text has no button.
                        visible: !row.done && text !== ""
                        implicitHeight: 38
                        variant: row.next ? "primary" : "secondary"
                        text: Values.field(row.modelData, "action_label")
                        onClicked: card.openPath(Values.field(row.modelData, "action_url"))
                    }
                }
            }
        }
    }
}
