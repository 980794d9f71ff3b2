import QtQuick
import QtQuick.Layouts
import QtTest
import BrivelApp

// A gallery of the shared controls, grabbed to gallery-controls.png, and with
// a confirmation open to gallery-controls-dialog.png, so they can be looked at.
// Run by scripts/shots/gallery-controls.sh, which chooses the output folder.
ShotCase {
    name: "GalleryControls"
    width: 1100
    height: 900

    Item {
        id: sheet
        anchors.fill: parent

        GridLayout {
            anchors.fill: parent
            anchors.margins: 24
            columns: 2
            columnSpacing: 32
            rowSpacing: 14

            // ---- left column: buttons, links, inputs ------------------------
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 480
                spacing: 12

                SectionTitle { text: "Buttons"; iconName: "square-check-big" }
                RowLayout {
                    spacing: 10
                    VelmButton { text: "Primary"; iconName: "check" }
                    VelmButton { text: "Secondary"; variant: "secondary" }
                    VelmButton { text: "Ghost"; variant: "ghost" }
                    VelmButton { text: "Danger"; variant: "danger"; iconName: "ban" }
                }
                RowLayout {
                    spacing: 10
                    VelmButton { text: "Signing in"; busy: true }
                    VelmButton { iconName: "refresh-cw"; variant: "ghost" }
                    VelmButton { iconName: "x"; variant: "secondary" }
                    VelmButton { id: focused; text: "Focused"; variant: "secondary" }
                }
                RowLayout {
                    spacing: 10
                    VelmButton { text: "Disabled"; enabled: false }
                    VelmButton { text: "Prev"; variant: "secondary"; enabled: false }
                    VelmButton { text: "Not yet"; variant: "ghost"; enabled: false }
                    VelmButton { iconName: "x"; variant: "ghost"; enabled: false }
                    VelmButton { text: "Decline"; variant: "danger"; enabled: false }
                }
                RowLayout {
                    spacing: 16
                    LinkText { text: "Forgot password?" }
                    VelmIcon { name: "calendar"; color: Theme.brand600 }
                    VelmIcon { name: "wallet"; color: Theme.info; size: 24 }
                    Spinner { size: 22; color: Theme.muted }
                }

                RowLayout {
                    spacing: 24
                    BrandLockup {}
                    BrandLockup {
                        name: "Casa Verde Beach Resort and Spa"
                        markSize: 32
                        Layout.maximumWidth: 200
                    }
                }

                SectionTitle { text: "Inputs" }
                VelmField { Layout.fillWidth: true; label: "Email"; placeholder: "you@venue.ph" }
                VelmField { Layout.fillWidth: true; label: "Password"; password: true; text: "secret" }
                VelmTextArea {
                    Layout.fillWidth: true
                    label: "Note to the customer"
                    hint: "(optional)"
                    helper: "Shown to the customer with the booking."
                    rows: 2
                    text: "Thank you for booking with us."
                }
                VelmTextArea {
                    Layout.fillWidth: true
                    rows: 2
                    placeholder: "Tell the customer what happens next: the new date, what they still owe, and whom to call if it does not suit them."
                }
                CheckRow {
                    id: confirmRow
                    Layout.fillWidth: true
                    text: "I received <b>" + escapeHtml("₱1,200.00") + "</b> in <b>" + escapeHtml("BPI <savings>") + "</b>"
                    checked: true
                }
                CheckRow {
                    Layout.fillWidth: true
                    bordered: false
                    text: "Also free the slot <font color='" + Theme.dim + "'>(others can book it)</font>"
                }
            }

            // ---- right column: display pieces -------------------------------
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 12

                SectionTitle { text: "Chips"; iconName: "flag" }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: ["green", "blue", "amber", "red", "purple", "brand", "gray", "danger", "muted", "dim"]
                        Chip {
                            required property string modelData
                            text: modelData
                            tone: modelData
                        }
                    }
                    Chip { text: "No dot"; tone: "brand"; dot: false }
                }

                SectionTitle { text: "Filter pills and badges" }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    FilterPill { text: "Needs action"; count: 4; urgent: true }
                    FilterPill { text: "Today"; count: 12; selected: true }
                    FilterPill { text: "Upcoming"; count: 1234 }
                    FilterPill { text: "Past" }
                    CountBadge { count: 7 }
                    CountBadge { count: 42 }
                    CountBadge { count: 250 }
                }

                SectionTitle { text: "Notices" }
                Notice { Layout.fillWidth: true; text: "Could not load the bookings. Check your connection." }
                Notice { Layout.fillWidth: true; tone: "warning"; text: "The amount differs from the policy." }
                Notice { Layout.fillWidth: true; tone: "success"; text: "Payment approved." }
                Notice { Layout.fillWidth: true; tone: "info"; text: "Proofs of payment appear here as customers upload them; a long text wraps and the box grows with it." }

                SectionTitle { text: "Tiles, rows and pager" }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    StatTile { Layout.fillWidth: true; label: "Bookings today"; value: 42 }
                    StatTile { Layout.fillWidth: true; label: "Revenue"; value: "₱18,450.00"; hint: "Online payments not yet settled"; accent: true }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: defs.implicitHeight + 28
                    radius: Theme.radiusLg
                    color: Theme.panel
                    border.color: Theme.line2
                    ColumnLayout {
                        id: defs
                        anchors.fill: parent
                        anchors.margins: 14
                        spacing: 8
                        DefRow { Layout.fillWidth: true; label: "Guest"; value: "Ana Dela Cruz" }
                        DefRow { Layout.fillWidth: true; label: "Reference"; value: "VLM-2024-000187"; mono: true; strong: true }
                        DefRow { Layout.fillWidth: true; label: "Notes"; value: "Arrives late, around 11 in the evening; asked for an extra towel and a ground-floor room." }
                        DefRow { Layout.fillWidth: true; label: "Balance"; value: "₱600.00"; valueColor: Theme.danger; strong: true }
                    }
                }
                Pager { Layout.fillWidth: true; page: 2; totalPages: 5; total: 87 }
            }
        }
    }

    ConfirmDialog {
        id: dialog
        title: "Release this slot?"
        body: "The unpaid booking of Ana Dela Cruz is cancelled and the slot goes back on sale. This cannot be undone."
        confirmText: "Release"
        danger: true
    }

    function test_grab() {
        focused.forceActiveFocus(Qt.TabFocusReason)
        waitForRendering(sheet)
        save("gallery-controls.png")
        dialog.open()
        tryVerify(() => dialog.opened)
        waitForRendering(sheet)
        save("gallery-controls-dialog.png")
    }
}
