pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// The owner's payment setup: the channels customers pay the venue into
// (added and edited in the channel form, removed after a question) and the
// payment terms they agree to, behind the platform's identity gate. The page
// keeps which form is open and the short-lived "Saved" mark; everything else
// is Money's.
//
// A failed load is never shown as an empty list or as default terms: the
// channels say they didn't load, with "Try again", and the terms can't be
// edited or saved until they have loaded.
Item {
    id: page
    objectName: "paymentSetupPage"

    // Which channel form is open: "" none, "new", or the id of the channel edited.
    property string editing: ""
    property bool savedTick: false

    // The channel of `id` in Money.methods, or null.
    function methodById(id) {
        for (const m of Money.methods)
            if (m && Values.text(m.id) === id)
                return m
        return null
    }
    readonly property var editedMethod: editing === "" || editing === "new" ? null : methodById(editing)

    function openForm(which) {
        Money.clearFormError()
        editing = which
    }

    // The terms fields from the terms Money holds; empty until they have loaded.
    function fillTerms() {
        const loaded = Money.settingsLoaded
        const s = Money.settings
        const hours = loaded ? s.payment_window_hours : undefined
        windowField.text = !loaded ? "" : hours === undefined || hours === null || hours === 0 ? "24" : Values.text(hours)
        instructions.text = loaded ? Values.text(s.payment_instructions) : ""
        policy.text = loaded ? Values.text(s.cancellation_policy) : ""
    }

    function saveTerms() {
        if (termsSave.enabled)
            Money.saveSettings(Money.wholeNumber(windowField.text), instructions.text, policy.text)
    }

    Component.onCompleted: {
        fillTerms()
        Money.loadSetup()
    }

    onEditingChanged: {
        if (editing !== "")
            methodForm.get().open()
        else if (methodForm.object)
            methodForm.object.close()
    }

    Connections {
        target: Money
        function onMethodSaved() { page.editing = "" }
        function onSettingsSaved() {
            page.savedTick = true
            tickTimer.restart()
        }
        function onSettingsChanged() {
            if (!Money.settingsLoading)
                page.fillTerms()
        }
        // A channel that left the list (removed meanwhile) is no longer
        // edited: its form closes instead of turning into a new channel.
        function onMethodsChanged() {
            if (page.editing !== "" && page.editing !== "new" && Money.methodsLoaded && !Money.methodsLoading
                    && page.methodById(page.editing) === null)
                page.editing = ""
        }
    }

    Timer {
        id: tickTimer
        interval: 3000
        onTriggered: page.savedTick = false
    }

    PageColumn {
        id: scroller
        anchors.fill: parent
        maxWidth: Theme.listMaxWidth
        spacing: Theme.space2xl

        Text {
            objectName: "intro"
            Layout.fillWidth: true
            text: "Where customers send payment, and the terms they agree to before booking."
            textFormat: Text.PlainText
            color: Theme.muted
            wrapMode: Text.Wrap
        }

        Notice {
            objectName: "directBanner"
            Layout.fillWidth: true
            tone: "warning"
            iconName: "triangle-alert"
            title: "Customers pay you directly."
            text: "These accounts are shown on each customer's private payment page. Velmora never receives or holds this money, so check every digit \u2014 and only confirm a booking once the payment is really in your account."
        }

        Notice {
            objectName: "identityBanner"
            Layout.fillWidth: true
            visible: Money.blocked
            tone: "warning"
            iconName: "shield-check"
            title: Money.reviewPending ? "Your identity check is with our team"
                                       : "Verify your identity before adding an account"
            text: Money.reviewPending
                  ? "We'll email you as soon as it's been checked. Until then you can't add a new account or change the details on one \u2014 everything you already publish keeps working."
                  : "Customers transfer money straight to you and Velmora never holds it, so we check a government ID against a live photo before publishing an account. It takes about two minutes. Anything you already publish keeps working in the meantime, and you can still switch an account off."
            actionText: (Money.reviewPending ? "See where it's up to" : "Verify my identity") + " \u2192"
            onActionTriggered: App.openWeb("/tenant/verification")
        }

        Notice {
            objectName: "noChannelBanner"
            Layout.fillWidth: true
            visible: Money.methodsLoaded && !Money.methodsLoading && Money.activeMethods === 0
            tone: "danger"
            iconName: "circle-x"
            title: "No active payment channel"
            text: "Customers can still hold a slot, but they have nowhere to send payment and their bookings can never be confirmed. Add at least one channel below."
        }

        Notice {
            objectName: "notice"
            Layout.fillWidth: true
            tone: "info"
            iconName: "info"
            dismissible: true
            text: Values.text(Money.notice)
            onDismissed: Money.clearNotice()
        }

        Card {
            objectName: "channelsPanel"

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spaceLg

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: Theme.space2xs
                    Text {
                        Layout.fillWidth: true
                        text: "Payment channels"
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.family: Theme.displayFamily
                        font.pixelSize: Theme.fontLg
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "GCash, Maya, or a bank account reachable through InstaPay or PESONet."
                        textFormat: Text.PlainText
                        color: Theme.muted
                        font.pixelSize: Theme.fontSm
                        wrapMode: Text.Wrap
                    }
                }

                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: Theme.space2xs
                    VelmButton {
                        id: addButton
                        objectName: "addButton"
                        Layout.alignment: Qt.AlignRight
                        iconName: "plus"
                        text: "Add channel"
                        enabled: !Money.blocked
                        onClicked: page.openForm("new")
                    }
                    Text {
                        objectName: "addNote"
                        Layout.alignment: Qt.AlignRight
                        visible: Money.blocked
                        text: "Verify your identity first"
                        textFormat: Text.PlainText
                        color: Theme.dim
                        font.pixelSize: Theme.fontXs
                    }
                }
            }

            Notice {
                objectName: "methodsError"
                Layout.fillWidth: true
                text: Money.methodsError !== ""
                      ? (Money.methodsLoaded ? "Your payment channels didn't refresh. " : "Your payment channels didn't load. ")
                        + Values.text(Money.methodsError)
                      : ""
                actionText: "Try again"
                actionIcon: "refresh-cw"
                onActionTriggered: Money.loadMethods()
            }

            Item {
                objectName: "methodsLoading"
                visible: !Money.methodsLoaded && Money.methodsLoading
                Layout.fillWidth: true
                implicitHeight: 64
                Spinner {
                    anchors.centerIn: parent
                    size: Theme.iconLg
                    color: Theme.muted
                }
            }

            Rectangle {
                objectName: "emptyBox"
                visible: Money.methodsLoaded && !Money.methodsLoading && Money.methods.length === 0
                Layout.fillWidth: true
                implicitHeight: 64
                radius: Theme.radius
                color: "transparent"
                border.width: 1.5
                border.color: Theme.line
                Text {
                    anchors.centerIn: parent
                    text: "No payment channels yet."
                    textFormat: Text.PlainText
                    color: Theme.muted
                }
            }

            Column {
                id: channelRows
                objectName: "channelRows"
                visible: rows.count > 0
                Layout.fillWidth: true
                spacing: Theme.spaceXl

                Repeater {
                    id: channels
                    objectName: "channels"
                    model: KeyedRowModel {
                        id: rows
                        records: Money.methods
                    }
                    delegate: ChannelRow {
                        width: channelRows.width
                        onEdit: (m) => page.openForm(Values.field(m, "id"))
                        onRemove: (m) => removeConfirm.open({ target: m })
                    }
                }
            }
        }

        Card {
            objectName: "termsPanel"

            Text {
                Layout.fillWidth: true
                text: "Payment terms"
                textFormat: Text.PlainText
                color: Theme.text
                font.family: Theme.displayFamily
                font.pixelSize: Theme.fontLg
                font.bold: true
            }
            Text {
                Layout.fillWidth: true
                text: "Shown to customers before they book, on their payment page, and in the emails we send them."
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: Theme.fontSm
                wrapMode: Text.Wrap
            }

            Notice {
                objectName: "termsError"
                Layout.fillWidth: true
                text: !Money.settingsLoaded && Money.settingsLoadError !== ""
                      ? "Your payment terms didn't load, so they can't be changed yet. " + Values.text(Money.settingsLoadError)
                      : ""
                actionText: "Try again"
                actionIcon: "refresh-cw"
                onActionTriggered: Money.loadSettings()
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spaceSm
                Text {
                    Layout.fillWidth: true
                    text: "How long a slot is held while waiting for payment"
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.pixelSize: Theme.fontSm
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
                RowLayout {
                    spacing: Theme.space
                    VelmIcon {
                        name: "clock"
                        size: Theme.icon
                        color: Theme.dim
                    }
                    VelmField {
                        id: windowField
                        objectName: "windowField"
                        Layout.preferredWidth: 120
                        Layout.fillWidth: false
                        enabled: page.termsEditable
                        opacity: enabled ? 1 : 0.5
                        inputHints: Qt.ImhDigitsOnly
                        onAccepted: page.saveTerms()
                    }
                    Text {
                        text: "hours"
                        textFormat: Text.PlainText
                        color: Theme.muted
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: "Counted from the moment the customer books, and never past the booking's start time."
                    textFormat: Text.PlainText
                    color: Theme.dim
                    font.pixelSize: Theme.fontXs
                    wrapMode: Text.Wrap
                }
            }

            VelmTextArea {
                id: instructions
                objectName: "instructionsField"
                Layout.fillWidth: true
                enabled: page.termsEditable
                opacity: enabled ? 1 : 0.5
                label: "Payment instructions (optional)"
                helper: "Shown above your accounts. Good place for things like \u201csend the exact amount in one transfer\u201d."
                maxBytes: 2000
                rows: 3
            }

            VelmTextArea {
                id: policy
                objectName: "policyField"
                Layout.fillWidth: true
                enabled: page.termsEditable
                opacity: enabled ? 1 : 0.5
                label: "Your cancellation & refund policy"
                placeholder: Values.text(Money.settings.default_cancellation_policy)
                helper: "Leave blank to use the wording below. Customers see this before they pay, so it has to match what you'll actually do."
                maxBytes: 4000
                rows: 4
            }

            Rectangle {
                objectName: "defaultWording"
                visible: Values.text(Money.settings.default_cancellation_policy) !== ""
                Layout.fillWidth: true
                implicitHeight: defaultText.implicitHeight + 24
                radius: Theme.radius
                color: Theme.panel2
                Text {
                    id: defaultText
                    x: Theme.spaceLg
                    y: Theme.spaceLg
                    width: parent.width - 24
                    text: "<b>Default wording (used while blank):</b> "
                          + Values.styled(Money.settings.default_cancellation_policy)
                    textFormat: Text.StyledText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                    wrapMode: Text.Wrap
                }
            }

            Text {
                objectName: "termsSaveError"
                visible: text !== ""
                Layout.fillWidth: true
                text: Values.text(Money.settingsError)
                textFormat: Text.PlainText
                color: Theme.danger
                font.pixelSize: Theme.fontSm
                wrapMode: Text.Wrap
            }

            RowLayout {
                spacing: Theme.spaceLg
                VelmButton {
                    id: termsSave
                    objectName: "termsSave"
                    text: "Save payment terms"
                    busy: Money.busy
                    enabled: page.termsEditable && !Money.busy
                    onClicked: page.saveTerms()
                }
                Row {
                    objectName: "savedMark"
                    visible: page.savedTick
                    spacing: Theme.spaceXs
                    VelmIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "check"
                        size: Theme.iconInlineMd
                        color: Theme.success
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Saved"
                        textFormat: Text.PlainText
                        color: Theme.success
                        font.weight: Font.DemiBold
                    }
                }
                Spinner {
                    objectName: "termsLoading"
                    visible: Money.settingsLoading
                    size: Theme.icon
                    color: Theme.muted
                }
            }
        }
    }

    // The terms can be edited once they have loaded, and not while a load
    // is on its way (its answer fills the fields again).
    readonly property bool termsEditable: Money.settingsLoaded && !Money.settingsLoading

    // The channel form and the question before a removal are made when
    // first opened: most visits to the page open neither.
    OnDemand {
        id: methodForm
        objectName: "methodForm"
        within: page
        MethodForm {
            method: page.editedMethod
            onCancel: page.editing = ""
            onSave: (form) => Money.saveMethod(page.editing === "new" ? "" : page.editing, form)
        }
    }

    OnDemand {
        id: removeConfirm
        objectName: "removeConfirm"
        within: page
        ConfirmDialog {
            id: question
            property var target: null
            focus: true
            title: "Remove this channel?"
            body: question.target
                  ? "Remove " + Values.isolate(Values.field(question.target, "label"))
                    + "? Customers will no longer see this account. Channels with past payments are hidden rather than deleted, so your records stay intact."
                  : ""
            confirmText: "Remove"
            danger: true
            onConfirmed: {
                if (question.target)
                    Money.deleteMethod(Values.field(question.target, "id"))
            }
        }
    }

    // A channel removed by keyboard hands the keyboard to the channel now
    // in its place (or to "Add channel" when none is left).
    FocusKeeper {
        scope: channelRows
        fallback: addButton
    }

    // A card of the page: a panel whose children stand in one column.
    component Card: Panel {
        default property alias content: inner.data
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 2 * Theme.panelPadding

        ColumnLayout {
            id: inner
            x: Theme.panelPadding
            y: Theme.panelPadding
            width: parent.width - 2 * Theme.panelPadding
            spacing: Theme.spaceXl
        }
    }
}
