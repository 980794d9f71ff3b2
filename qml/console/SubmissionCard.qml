import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// One customer's proof of payment on the payments page: what they say they
// sent and for which booking or package, who they are, the uploaded file,
// the review once there is one and, while the proof waits, the two
// decisions. Approving asks the page for its confirmation dialog
// (askApprove); rejecting happens here, in the inline reject form.
//
// The reject form's state (open, the reason typed, the tick) lives in
// `drafts` under the submission's id: the page hands its own store, so that
// a refresh or a card built anew keeps a half-typed reason.
Panel {
    id: card

    // The decorated submission.
    property var item: ({})
    property bool wide: true
    // Where the reject form's state is kept (the page's store; a card of its own otherwise).
    property FormDrafts drafts: ownDrafts

    signal askApprove(var item)

    readonly property string itemId: Values.field(card.item, "id")
    readonly property bool pack: card.item !== null && card.item !== undefined && card.item._isPack === true
    readonly property bool pending: Values.field(card.item, "status") === "submitted"
    readonly property bool busy: Payments.busyId !== "" && Payments.busyId === itemId
    readonly property var draft: {
        card.drafts.revision
        return card.drafts.get(card.itemId)
    }
    readonly property bool rejecting: draft.open === true
    readonly property bool releaseSlot: draft.release === true && !pack
    readonly property string reason: Values.text(draft.reason)
    readonly property bool hasReason: !Values.isBlank(reason)
    readonly property alias proofViewer: viewer

    // Opens the proof as the viewer's own button does (a PDF in the
    // browser, an image inline): the payment dialog's "View it first".
    function viewProof() {
        viewer.view()
    }

    function openRejectForm() {
        Payments.clearActionError()
        _focusReason = true
        card.drafts.set(card.itemId, { open: true })
    }
    // `byKeyboard`: the keyboard goes back to "Can't find this payment".
    function closeRejectForm(byKeyboard) {
        _focusChoice = byKeyboard === true
        card.drafts.clear(card.itemId)
    }
    // Where the keyboard goes once the form has opened or closed.
    property bool _focusReason: false
    property bool _focusChoice: false

    FormDrafts { id: ownDrafts }

    Connections {
        target: Payments
        function onRejected(submissionId) {
            if (submissionId === card.itemId)
                card.closeRejectForm()
        }
    }

    implicitHeight: content.implicitHeight + 2 * Theme.panelPadding

    // A plain column: its rows know their width as they are built, where a
    // layout would place them once more after.
    Column {
        id: content
        x: Theme.panelPadding
        y: Theme.panelPadding
        width: Math.max(0, card.width - 2 * Theme.panelPadding)
        spacing: Theme.space2xl

        // ---- title row ---------------------------------------------------
        CardHeading {
            width: parent.width
            title: Values.field(card.item, "entity_name")
            status: Values.field(card.item, "_statusLabel")
            tone: Values.field(card.item, "_statusTone")
            factsName: "subjectRow"

            // Made only for the cards that show it, as the mismatch below.
            Loader {
                active: card.pack
                visible: active
                sourceComponent: Chip {
                    objectName: "packChip"
                    text: Values.field(card.item, "_packLine")
                    tone: "brand"
                    dot: false
                }
            }
            Row {
                objectName: "whenRow"
                visible: !card.pack
                height: Math.max(24, whenText.implicitHeight)
                spacing: Theme.spaceXs
                VelmIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "calendar"
                    size: Theme.iconInlineSm
                    color: Theme.dim
                }
                Text {
                    id: whenText
                    objectName: "when"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Values.field(card.item, "_when")
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                }
            }
            Text {
                objectName: "reference"
                visible: text !== ""
                height: Math.max(24, implicitHeight)
                verticalAlignment: Text.AlignVCenter
                text: Values.field(card.item, "_ref")
                textFormat: Text.PlainText
                color: Theme.dim
                font.family: "monospace"
                font.pixelSize: Theme.fontSm
            }
        }

        Divider {}

        // ---- what was sent, and by whom ----------------------------------
        // Side by side on a wide page, stacked on a narrow one. Positioners
        // with explicit widths, so that wrapped lines give their true height.
        Grid {
            id: middle
            objectName: "middle"
            readonly property real cell: card.wide ? (width - columnSpacing) / 2 : width
            width: parent.width
            columns: card.wide ? 2 : 1
            columnSpacing: Theme.space5xl
            rowSpacing: Theme.space2xl

            Column {
                objectName: "paymentBlock"
                width: middle.cell
                spacing: Theme.spaceXs

                SectionTitle { text: "Customer says they sent" }

                // The amount wraps inside its own column (a long currency
                // text), and the chip beside it goes under it.
                Flow {
                    id: amountLine
                    objectName: "amountLine"
                    width: parent.width
                    // In whole pixels, so that the lines below stay on them.
                    height: Math.ceil(implicitHeight)
                    spacing: Theme.space
                    Text {
                        id: amount
                        objectName: "amount"
                        width: Math.min(implicitWidth, amountLine.width)
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        text: Values.field(card.item, "_amount")
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.family: Theme.displayFamily
                        font.pixelSize: Theme.fontXl
                        font.bold: true
                    }
                    // Level with the amount's line.
                    Loader {
                        active: card.item !== null && card.item !== undefined && card.item.amount_mismatch === true
                        visible: active
                        sourceComponent: Item {
                            width: Math.min(mismatch.implicitWidth, amountLine.width)
                            // One line of the amount, however many it wraps to.
                            height: amountMetrics.height
                            FontMetrics {
                                id: amountMetrics
                                font: amount.font
                            }
                            Chip {
                                id: mismatch
                                objectName: "mismatchChip"
                                width: parent.width
                                anchors.verticalCenter: parent.verticalCenter
                                text: Values.field(card.item, "_subjectWord") + " is " + Values.field(card.item, "_owed")
                                tone: "amber"
                                dot: false
                            }
                        }
                    }
                }

                IconLine {
                    objectName: "method"
                    icon: "banknote"
                    text: Values.field(card.item, "method_label")
                    color: Theme.text
                }

                // The customer's reference in a monospace face of its own,
                // on the line's baseline.
                Row {
                    objectName: "sentLine"
                    visible: Values.field(card.item, "reference_no") !== "" || Values.field(card.item, "paid_on") !== ""
                    width: parent.width
                    Text {
                        id: refLabel
                        visible: Values.field(card.item, "reference_no") !== ""
                        text: "Ref "
                        textFormat: Text.PlainText
                        color: Theme.muted
                        font.pixelSize: Theme.fontSm
                    }
                    Text {
                        objectName: "theirReference"
                        visible: text !== ""
                        anchors.baseline: sentOn.baseline
                        text: Values.field(card.item, "reference_no")
                        textFormat: Text.PlainText
                        color: Theme.muted
                        font.family: "monospace"
                        font.pixelSize: Theme.fontSm
                    }
                    Text {
                        id: sentOn
                        objectName: "sentOn"
                        visible: Values.field(card.item, "paid_on") !== ""
                        anchors.baseline: refLabel.visible ? refLabel.baseline : undefined
                        text: (Values.field(card.item, "reference_no") !== "" ? " · sent " : "Sent ") + Values.field(card.item, "paid_on")
                        textFormat: Text.PlainText
                        color: Theme.muted
                        font.pixelSize: Theme.fontSm
                    }
                }

                IconLine {
                    objectName: "payer"
                    icon: "user"
                    text: Values.field(card.item, "payer_name") !== "" ? "from " + Values.field(card.item, "payer_name") : ""
                    color: Theme.muted
                }
            }

            Column {
                objectName: "customerBlock"
                width: middle.cell
                spacing: Theme.spaceXs

                SectionTitle { text: card.pack ? "Bought by" : "Booked by" }
                Text {
                    objectName: "customerName"
                    width: parent.width
                    text: Values.field(card.item, "customer_name")
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "customerEmail"
                    visible: text !== ""
                    width: parent.width
                    text: Values.field(card.item, "customer_email")
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                    wrapMode: Text.WrapAnywhere
                }
                Text {
                    objectName: "customerPhone"
                    visible: text !== ""
                    width: parent.width
                    text: Values.field(card.item, "customer_phone")
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                }
                Text {
                    objectName: "uploaded"
                    visible: Values.field(card.item, "_uploaded") !== ""
                    width: parent.width
                    text: "Uploaded " + Values.field(card.item, "_uploaded")
                    textFormat: Text.PlainText
                    color: Theme.dim
                    font.pixelSize: Theme.fontXs
                }
            }
        }

        Divider {}

        // ---- the file, and the review --------------------------------------
        ProofViewer {
            id: viewer
            objectName: "proofViewer"
            width: parent.width
            controller: Payments
            recordId: card.itemId
            purged: card.item !== null && card.item !== undefined && card.item.proof_purged === true
            proofName: Values.field(card.item, "proof_name")
        }

        Loader {
            objectName: "review"
            active: card.item !== null && card.item !== undefined && card.item._review !== undefined
            visible: active
            width: parent.width
            sourceComponent: Provenance {
                p: card.item._review
                verb: Values.field(card.item, "status") === "approved" ? "Payment verified" : "Proof rejected"
            }
        }

        Loader {
            active: !card.pending && Values.field(card.item, "review_note") !== ""
            visible: active
            width: parent.width
            sourceComponent: GreyNote {
                objectName: "reviewNote"
                textName: "reviewNoteText"
                text: "Note: " + Values.field(card.item, "review_note")
            }
        }

        // ---- the decisions, while the proof waits --------------------------
        Loader {
            objectName: "actions"
            active: card.pending
            visible: active
            width: parent.width
            sourceComponent: Column {
                spacing: Theme.spaceLg

                Divider {}

                Notice {
                    objectName: "approveHint"
                    width: parent.width
                    tone: "info"
                    text: "Approve only when this payment has actually landed in your account — check your GCash, Maya or bank statement for the reference above. Approving confirms the booking and emails the customer a receipt."
                }

                Flow {
                    objectName: "choices"
                    visible: !card.rejecting
                    width: parent.width
                    spacing: Theme.spaceMd

                    VelmButton {
                        id: approveButton
                        objectName: "approveButton"
                        text: "Payment received — confirm booking"
                        iconName: "badge-check"
                        busy: card.busy
                        onClicked: {
                            Payments.clearActionError()
                            card.askApprove(card.item)
                        }
                    }
                    VelmButton {
                        id: cantFind
                        objectName: "rejectChoice"
                        text: "Can't find this payment"
                        variant: "ghost"
                        iconName: "circle-x"
                        enabled: !card.busy
                        onClicked: card.openRejectForm()
                    }
                }

                Loader {
                    objectName: "rejectForm"
                    active: card.rejecting
                    visible: active
                    width: parent.width
                    sourceComponent: RejectForm {}
                    // Opened by a press: typing goes into the reason. (Rebuilt
                    // with a draft, it takes nothing.)
                    onLoaded: {
                        if (card._focusReason)
                            item.focusReason()
                        card._focusReason = false
                    }
                    onActiveChanged: {
                        if (!active && card._focusChoice)
                            cantFind.forceActiveFocus(Qt.TabFocusReason)
                        card._focusChoice = false
                    }
                }

                Text {
                    objectName: "actionError"
                    visible: Payments.actionError !== "" && Payments.busyId === "" && card.rejecting
                    width: parent.width
                    text: Values.text(Payments.actionError)
                    textFormat: Text.PlainText
                    color: Theme.danger
                    font.pixelSize: Theme.fontSm
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    // The reason, the free-the-slot tick (bookings only) and the buttons.
    component RejectForm: ColumnLayout {
        id: form
        spacing: Theme.spaceMd

        function focusReason() {
            reasonField.takeFocus(Qt.TabFocusReason)
        }

        // The draft is what the form shows: it fills the form when the form
        // is built, and a change made to it elsewhere shows here too.
        function sync() {
            if (reasonField.text !== card.reason)
                reasonField.text = card.reason
            const ticked = card.draft.release === true
            if (release.checked !== ticked)
                release.checked = ticked
        }
        Component.onCompleted: sync()
        Connections {
            target: card
            function onDraftChanged() { form.sync() }
        }

        VelmTextArea {
            id: reasonField
            objectName: "reason"
            Layout.fillWidth: true
            label: "Why can't you accept it?"
            hint: "(the customer is told this)"
            placeholder: "e.g. No transfer found with this reference. Please check the reference number and re-upload."
            maxBytes: 1000
            rows: 3
            onTextChanged: card.drafts.set(card.itemId, { reason: text })
        }

        CheckRow {
            id: release
            objectName: "releaseTick"
            visible: !card.pack
            Layout.fillWidth: true
            bordered: false
            text: "Also cancel the booking and free the slot. <font color=\"" + Theme.dimName
                  + "\">Leave this unticked to let the customer upload a corrected proof.</font>"
            onCheckedChanged: card.drafts.set(card.itemId, { release: checked })
        }

        Flow {
            Layout.fillWidth: true
            spacing: Theme.spaceMd
            VelmButton {
                objectName: "rejectButton"
                variant: "danger"
                text: card.releaseSlot ? "Reject & release slot" : "Reject proof"
                busy: card.busy
                enabled: card.hasReason && !card.busy
                onClicked: Payments.reject(card.itemId, card.reason, card.releaseSlot)
            }
            VelmButton {
                objectName: "backButton"
                text: "Back"
                variant: "ghost"
                enabled: !card.busy
                onClicked: card.closeRejectForm(visualFocus)
            }
        }
    }

    // A 1-px line between the card's sections, as wide as the column it stands in.
    component Divider: Rectangle {
        width: parent ? parent.width : 0
        implicitHeight: 1
        color: Theme.line2
    }

    // A 14-px icon and one line of 13-px text; hidden while the text is empty.
    component IconLine: Row {
        id: line
        property string icon: ""
        property string text: ""
        property color color: Theme.muted
        visible: text !== ""
        width: parent ? parent.width : 0
        spacing: Theme.spaceSm
        VelmIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: line.icon
            size: Theme.iconSm
            color: Theme.dim
        }
        Text {
            width: Math.max(0, line.width - 20)
            anchors.verticalCenter: parent.verticalCenter
            text: line.text
            textFormat: Text.PlainText
            color: line.color
            font.pixelSize: Theme.fontSm
            elide: Text.ElideRight
        }
    }
}
