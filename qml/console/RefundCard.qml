import QtQuick
import QtQuick.Controls.Basic
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// One refund on the refunds page: the listing and booking, what is owed or
// was refunded, to whom, the notes, the proof of a sent refund and who
// closed it, and the owner's button while the refund can be closed. It reads
// only its own row (`record`); blocks a refund does not have are not built.
Panel {
    id: card

    required property var record
    property bool wide: true

    // The owner pressed the button: settle or decline this refund.
    signal settle(var refund)

    function flag(key) {
        return card.record ? card.record[key] === true : false
    }

    readonly property string refundId: Values.field(card.record, "id")
    readonly property var settler: card.record && card.record._settler ? card.record._settler : null
    readonly property bool showsProof: flag("_showProof") && (flag("has_proof") || flag("proof_purged"))

    implicitHeight: blocks.implicitHeight + 2 * Theme.panelPadding

    // A plain column: its rows know their width as they are built, where a
    // layout would place them once more after.
    Column {
        id: blocks
        x: Theme.panelPadding
        y: Theme.panelPadding
        width: Math.max(0, card.width - 2 * Theme.panelPadding)
        spacing: Theme.spaceXl

        CardHeading {
            width: parent.width
            title: Values.field(card.record, "entity_name")
            status: Values.field(card.record, "_statusLabel")
            tone: Values.field(card.record, "_statusTone")
            factsName: "meta"
            Row {
                spacing: Theme.spaceXs
                VelmIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "calendar"
                    size: Theme.iconInlineSm
                    color: Theme.dim
                }
                Text {
                    objectName: "period"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Values.field(card.record, "period_label")
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                }
            }
            Text {
                objectName: "reference"
                visible: text !== ""
                text: Values.field(card.record, "reservation_ref")
                textFormat: Text.PlainText
                color: Theme.dim
                font.family: "monospace"
                font.pixelSize: Theme.fontSm
            }
        }

        // Side by side on a wide page, stacked on a narrow one. Positioners
        // with explicit widths, so that wrapped lines give their true height.
        Grid {
            id: grid
            objectName: "amountAndCustomer"
            readonly property real cell: card.wide ? (width - columnSpacing) / 2 : width
            width: parent.width
            columns: card.wide ? 2 : 1
            columnSpacing: Theme.space5xl
            rowSpacing: Theme.spaceXl

            Column {
                objectName: "amountColumn"
                width: grid.cell
                spacing: Theme.spaceXs

                SectionTitle { text: Values.field(card.record, "_caption") }
                Text {
                    objectName: "figure"
                    width: parent.width
                    textFormat: Text.StyledText
                    font.family: Theme.displayFamily
                    color: Theme.text
                    wrapMode: Text.Wrap
                    text: "<font size='5'><b>" + App.escapeHtml(Values.field(card.record, "_figure")) + "</b></font> "
                          + "<font color='" + Theme.mutedName + "'>of " + App.escapeHtml(Values.field(card.record, "_paid")) + " paid</font>"
                }
                Text {
                    objectName: "policyNote"
                    visible: text !== ""
                    width: parent.width
                    text: Values.field(card.record, "policy_note")
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                    wrapMode: Text.Wrap
                }
                Row {
                    objectName: "paidWith"
                    visible: Values.field(card.record, "paid_with_label") !== ""
                    width: parent.width
                    spacing: Theme.spaceSm
                    VelmIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "landmark"
                        size: Theme.iconInlineSm
                        color: Theme.dim
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 19
                        text: "paid in by " + Values.isolate(Values.field(card.record, "paid_with_label"))
                        textFormat: Text.PlainText
                        color: Theme.muted
                        font.pixelSize: Theme.fontSm
                        elide: Text.ElideRight
                    }
                }
            }

            Column {
                objectName: "customerColumn"
                width: grid.cell
                spacing: Theme.spaceXs

                SectionTitle { text: "Owed to" }
                Row {
                    width: parent.width
                    spacing: Theme.spaceSm
                    VelmIcon {
                        y: 2
                        name: "user"
                        size: Theme.iconSm
                        color: Theme.dim
                    }
                    Text {
                        objectName: "customer"
                        width: parent.width - 20
                        text: Values.field(card.record, "contact_name")
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                    }
                }
                Text {
                    objectName: "email"
                    width: parent.width
                    text: Values.field(card.record, "contact_email")
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                    elide: Text.ElideMiddle
                }
                Text {
                    objectName: "phone"
                    visible: text !== ""
                    width: parent.width
                    text: Values.field(card.record, "contact_phone")
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                }
                Text {
                    objectName: "cancelled"
                    visible: Values.field(card.record, "_cancelled") !== ""
                    width: parent.width
                    text: "Cancelled " + Values.field(card.record, "_cancelled")
                    textFormat: Text.PlainText
                    color: Theme.dim
                    font.pixelSize: Theme.fontXs
                }
            }
        }

        // Made only for the refunds that show them.
        Loader {
            active: card.flag("_isPlatform")
            visible: active
            width: parent.width
            sourceComponent: Notice {
                objectName: "platformNotice"
                tone: "info"
                text: "This booking was paid online, so Velmora is holding the money and is returning it — there is nothing for you to send. If the customer asks, tell them it is being processed."
            }
        }
        Loader {
            active: Values.field(card.record, "decline_reason") !== ""
            visible: active
            width: parent.width
            sourceComponent: GreyNote {
                objectName: "declineReason"
                text: "Told the customer: " + Values.isolate(Values.field(card.record, "decline_reason"))
            }
        }
        Loader {
            active: Values.field(card.record, "variance_note") !== ""
            visible: active
            width: parent.width
            sourceComponent: GreyNote {
                objectName: "varianceNote"
                text: "Why it differed: " + Values.isolate(Values.field(card.record, "variance_note"))
            }
        }

        Loader {
            objectName: "proofViewer"
            active: card.showsProof
            visible: active
            width: parent.width
            sourceComponent: ProofViewer {
                controller: Refunds
                recordId: card.refundId
                purged: card.flag("proof_purged")
                proofName: Values.field(card.record, "proof_name")
                viewLabel: "View proof of refund"
                caption: "This link expires in a few minutes, and the customer never sees this file. Please don't forward it."
            }
        }

        Loader {
            objectName: "provenance"
            active: card.settler !== null
            visible: active
            width: parent.width
            sourceComponent: Provenance {
                p: card.settler
                verb: Values.field(card.settler, "verb")
            }
        }

        Loader {
            objectName: "ownerBlock"
            active: card.flag("actionable") && Auth.isOwner
            visible: active
            width: parent.width
            sourceComponent: Column {
                spacing: Theme.spaceMd
                Notice {
                    width: parent.width
                    tone: "info"
                    text: "Send the money from your own account first, then record it here with the transfer reference. We email the customer the moment you do — so only record it once it has actually gone."
                }
                VelmButton {
                    objectName: "settleButton"
                    // In whole pixels, as a layout sizes a control: its centred label stays on them.
                    width: Math.ceil(implicitWidth)
                    iconName: "hand-coins"
                    text: Values.field(card.record, "_actionLabel")
                    onClicked: card.settle(card.record)
                }
            }
        }

        Loader {
            objectName: "staffLine"
            active: card.flag("actionable") && !Auth.isOwner
            visible: active
            width: parent.width
            // The icon level with the text's first line.
            sourceComponent: Item {
                height: Math.max(staffIcon.y + staffIcon.height, staffText.height)
                VelmIcon {
                    id: staffIcon
                    y: 1
                    name: "circle-x"
                    size: Theme.iconInlineMd
                    color: Theme.dim
                }
                Text {
                    id: staffText
                    x: staffIcon.width + Theme.space
                    width: Math.max(0, parent.width - x)
                    text: "Only an account owner can send a refund and record it. Ask them to open this page."
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
