pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// The form in which the owner adds a payment channel or edits one, in a
// dialog on the row-action base. It checks nothing: `save(form)` hands the
// eight fields as they stand to the page, which passes them to
// Money.saveMethod; every rule, and the identity gate, answers through
// Money.formError and Money.identityRequired, shown above the buttons.
//
// The fields are filled from `method` (null: a new channel) each time the
// form opens, and again only when the channel it is for changes: a reload
// of the channel list, which brings a new copy of the same record, leaves
// what the owner is typing alone. A channel of a kind this console doesn't
// know keeps that kind as a choice of its own, so saving it unchanged sends
// it back as it was.
RowActionDialog {
    id: dialog
    objectName: "methodForm"

    // The payment method being edited, as the server sends it; null for a new one.
    property var method: null
    readonly property bool existing: method !== null && method !== undefined
    // Which channel the fields were filled for: a new one, or an id.
    readonly property string channelKey: existing ? "id:" + Values.field(method, "id") : "new"

    readonly property var kinds: [
        { id: "gcash", label: "GCash" },
        { id: "maya", label: "Maya" },
        { id: "bank_transfer", label: "Bank transfer" },
        { id: "other", label: "Other" }
    ]
    readonly property var numberHints: ({
        gcash: "The mobile number registered to the GCash account.",
        maya: "The mobile number registered to the Maya account.",
        bank_transfer: "Your account number. Customers send via InstaPay (instant, under \u20b150,000) or PESONet (next banking day).",
        other: "Anything else you accept \u2014 explain it in the instructions."
    })
    // The choice list: the four kinds, and a kind outside them that the
    // channel being edited already has.
    property var choices: kinds
    readonly property string kind: kindBox.currentIndex >= 0 && kindBox.currentIndex < choices.length
                                   ? choices[kindBox.currentIndex].id : "gcash"
    readonly property bool bank: kind === "bank_transfer"
    // The fields' width, and whether they stand in two columns.
    readonly property real formWidth: bodyArea.width - 48
    readonly property bool twoColumns: formWidth > 560

    signal cancel()
    signal save(var form)

    // Fills every field from `method`.
    function reset() {
        const m = existing ? method : null
        const k = m ? Values.field(m, "kind") : ""
        const list = kinds.slice()
        let index = list.findIndex(c => c.id === k)
        if (index < 0 && k !== "") {
            list.push({ id: k, label: Money.kindLabel(k) })
            index = list.length - 1
        }
        choices = list
        kindBox.currentIndex = Math.max(0, index)
        label.text = m ? Values.field(m, "label") : ""
        accountName.text = m ? Values.field(m, "account_name") : ""
        accountNumber.text = m ? Values.field(m, "account_number") : ""
        bankName.text = m ? Values.field(m, "bank_name") : ""
        const order = m ? m.sort_order : undefined
        sortOrder.text = order === undefined || order === null || order === 0 ? "0" : Values.text(order)
        instructionsArea.text = m ? Values.field(m, "instructions") : ""
        active.checked = m ? m.is_active === true : true
    }

    // The method form: the fields as they stand, the display order read as
    // a whole number in base 10.
    function current() {
        return {
            kind: dialog.kind,
            label: label.text,
            account_name: accountName.text,
            account_number: accountNumber.text,
            bank_name: bankName.text,
            instructions: instructionsArea.text,
            is_active: active.checked,
            sort_order: Money.wholeNumber(sortOrder.text)
        }
    }

    function submit() {
        if (!Money.busy)
            dialog.save(current())
    }

    item: existing ? method : ({})
    busy: Money.busy
    actionError: Values.text(Money.formError)
    actionErrorLink: Money.identityRequired ? "Verify my identity \u2192" : ""
    onActionErrorLinkActivated: App.openWeb("/tenant/verification")

    maxWidth: 640
    iconName: bank ? "landmark" : "wallet"
    title: existing ? "Edit channel" : "New channel"
    subtitle: existing ? Values.field(method, "label") : "An account customers can send their payment to."

    onAboutToShow: reset()
    onChannelKeyChanged: {
        if (visible)
            reset()
    }
    onClosed: cancel()

    GridLayout {
        id: grid
        objectName: "fields"
        Layout.fillWidth: true
        columns: dialog.twoColumns ? 2 : 1
        columnSpacing: Theme.spaceXl
        rowSpacing: Theme.spaceMd
        readonly property real cellWidth: dialog.twoColumns ? (width - columnSpacing) / 2 : width

        ColumnLayout {
            objectName: "kindCell"
            Layout.fillWidth: true
            Layout.preferredWidth: grid.cellWidth
            Layout.alignment: Qt.AlignTop
            spacing: Theme.spaceSm
            Text {
                text: "Channel type"
                textFormat: Text.PlainText
                color: Theme.text
                font.pixelSize: Theme.fontSm
                font.weight: Font.DemiBold
            }
            ComboBox {
                id: kindBox
                objectName: "kindBox"
                Layout.fillWidth: true
                implicitHeight: Theme.touch
                model: dialog.choices
                textRole: "label"
                font.pixelSize: Theme.fontMd
                contentItem: Text {
                    leftPadding: Theme.spaceXl
                    rightPadding: kindBox.indicator.width + 8
                    text: kindBox.displayText
                    textFormat: Text.PlainText
                    font: kindBox.font
                    color: Theme.text
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                background: Rectangle {
                    radius: Theme.radius
                    color: kindBox.down ? Theme.panel2 : Theme.panel
                    border.width: kindBox.activeFocus ? 2 : 1
                    border.color: kindBox.activeFocus ? Theme.brand : Theme.line
                }
            }
        }

        VelmField {
            id: label
            objectName: "label"
            Layout.fillWidth: true
            Layout.preferredWidth: grid.cellWidth
            Layout.alignment: Qt.AlignTop
            label: "Name customers see"
            placeholder: "e.g. GCash (front desk)"
            onAccepted: dialog.submit()
        }

        VelmField {
            id: accountName
            objectName: "accountName"
            Layout.fillWidth: true
            Layout.preferredWidth: grid.cellWidth
            Layout.alignment: Qt.AlignTop
            label: "Account name"
            placeholder: "Registered account name"
            onAccepted: dialog.submit()
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: grid.cellWidth
            Layout.alignment: Qt.AlignTop
            spacing: Theme.spaceXs
            VelmField {
                id: accountNumber
                objectName: "accountNumber"
                Layout.fillWidth: true
                label: dialog.bank ? "Account number" : "Mobile number"
                placeholder: "0917 123 4567"
                onAccepted: dialog.submit()
            }
            Text {
                objectName: "numberHint"
                Layout.fillWidth: true
                visible: text !== ""
                text: dialog.numberHints[dialog.kind] ?? ""
                textFormat: Text.PlainText
                color: Theme.dim
                font.pixelSize: Theme.fontXs
                wrapMode: Text.Wrap
            }
        }

        VelmField {
            id: bankName
            objectName: "bankName"
            visible: dialog.bank
            Layout.fillWidth: true
            Layout.preferredWidth: grid.cellWidth
            Layout.alignment: Qt.AlignTop
            label: "Bank name"
            placeholder: "e.g. BPI, BDO, Metrobank"
            onAccepted: dialog.submit()
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: grid.cellWidth
            Layout.alignment: Qt.AlignTop
            spacing: Theme.spaceXs
            VelmField {
                id: sortOrder
                objectName: "sortOrder"
                Layout.fillWidth: true
                label: "Display order"
                inputHints: Qt.ImhDigitsOnly
                onAccepted: dialog.submit()
            }
            Text {
                Layout.fillWidth: true
                text: "Lower numbers appear first."
                textFormat: Text.PlainText
                color: Theme.dim
                font.pixelSize: Theme.fontXs
                wrapMode: Text.Wrap
            }
        }
    }

    VelmTextArea {
        id: instructionsArea
        objectName: "instructions"
        Layout.fillWidth: true
        label: "Extra instructions (optional)"
        placeholder: "e.g. Use InstaPay for amounts under \u20b150,000; PESONet transfers arrive the next banking day."
        helper: "Shown with this channel on the customer's payment page."
        maxBytes: 1000
        rows: 2
    }

    CheckRow {
        id: active
        objectName: "active"
        Layout.fillWidth: true
        bordered: false
        text: "Show this channel to customers"
    }

    buttons: [
        VelmButton {
            objectName: "saveButton"
            text: dialog.existing ? "Save changes" : "Add channel"
            busy: Money.busy
            onClicked: dialog.submit()
        },
        VelmButton {
            objectName: "cancelButton"
            text: "Cancel"
            variant: "ghost"
            enabled: !Money.busy
            onClicked: dialog.close()
        }
    ]
}
