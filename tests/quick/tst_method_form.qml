import QtQuick
import QtQuick.Controls.Basic
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "support"

// The payment channel form on its own: how it fills from a record, what
// the kinds change, the map it emits (the display order read in base 10),
// its one- and two-column layout, and its busy and error states.
Item {
    id: root
    width: 1100
    height: 800

    PageTestCase {
        name: "MethodForm"

        Component { id: formComponent; MethodForm {} }

        property var saved: []

        function openForm(method, width) {
            const f = createTemporaryObject(formComponent, root, { method: method, maxWidth: width === undefined ? 640 : width })
            verify(f !== null)
            f.save.connect(form => saved.push(form))
            f.open()
            tryCompare(f, "opened", true)
            settle(f)
            return f
        }
        function field(f, name) { return child(child(f.contentItem, name), "input") }

        function init() {
            saved = []
            Money.clearFormError()
        }
        function cleanup() {
            if (Auth.state === Auth.SignedIn)
                Auth.signOut()
        }

        function test_a_new_channel() {
            const f = openForm(null)
            compare(child(f.header, "title").text, "New channel")
            compare(f.kind, "gcash")
            for (const name of ["label", "accountName", "accountNumber", "bankName"])
                compare(field(f, name).text, "", name)
            compare(field(f, "sortOrder").text, "0")
            compare(child(child(f.contentItem, "instructions"), "area").text, "")
            verify(child(f.contentItem, "active").checked)
            verify(!child(f.contentItem, "bankName").visible)
            press(child(f.footer, "saveButton"))
            compare(saved.length, 1)
            compare(saved[0], { kind: "gcash", label: "", account_name: "", account_number: "", bank_name: "",
                                instructions: "", is_active: true, sort_order: 0 })
        }

        function test_a_bank_record() {
            const f = openForm({ id: "m1", kind: "bank_transfer", label: "BPI", account_name: "Casa Alon",
                                 account_number: "4421", bank_name: "BPI", instructions: "InstaPay", is_active: true,
                                 sort_order: 3 })
            compare(child(f.header, "title").text, "Edit channel")
            compare(child(f.footer, "saveButton").text, "Save changes")
            compare(child(f.contentItem, "kindBox").displayText, "Bank transfer")
            verify(child(f.contentItem, "bankName").visible)
            compare(child(f.contentItem, "accountNumber").label, "Account number")
            compare(child(f.contentItem, "numberHint").text,
                    "Your account number. Customers send via InstaPay (instant, under \u20b150,000) or PESONet (next banking day).")
            compare(field(f, "sortOrder").text, "3")

            // To Maya: the bank name hides but keeps its text, and still goes out.
            child(f.contentItem, "kindBox").currentIndex = 1
            compare(f.kind, "maya")
            verify(!child(f.contentItem, "bankName").visible)
            compare(child(f.contentItem, "accountNumber").label, "Mobile number")
            compare(child(f.contentItem, "numberHint").text, "The mobile number registered to the Maya account.")
            press(child(f.footer, "saveButton"))
            compare(saved[0].kind, "maya")
            compare(saved[0].bank_name, "BPI")
        }

        function test_records_that_lack_things_data() {
            return [
                { tag: "no kind", record: { id: "a", label: "A" }, kind: "gcash", choice: "GCash", active: false },
                { tag: "null kind, is_active null", record: { id: "a", kind: null, is_active: null }, kind: "gcash",
                  choice: "GCash", active: false },
                { tag: "a kind outside the table", record: { id: "a", kind: "qrph", is_active: true }, kind: "qrph",
                  choice: "qrph", active: true },
                { tag: "other", record: { id: "a", kind: "other", is_active: true }, kind: "other", choice: "Other",
                  active: true },
            ]
        }
        function test_records_that_lack_things(data) {
            const f = openForm(data.record)
            compare(f.kind, data.kind)
            compare(child(f.contentItem, "kindBox").displayText, data.choice)
            compare(child(f.contentItem, "active").checked, data.active)
            compare(field(f, "sortOrder").text, "0")
            compare(child(f.contentItem, "accountNumber").label, "Mobile number")
            press(child(f.footer, "saveButton"))
            compare(saved[0].kind, data.kind)
        }

        function test_display_order_as_typed_data() {
            return [
                { tag: "12", text: "12", order: 12 },
                { tag: "12abc", text: "12abc", order: 12 },
                { tag: "3.9", text: "3.9", order: 3 },
                { tag: "-3", text: "-3", order: -3 },
                { tag: "blanks first", text: "   5", order: 5 },
                { tag: "letter first", text: "a5", order: 0 },
                { tag: "empty", text: "", order: 0 },
                { tag: "hex is not 16", text: "0x10", order: 0 },
                { tag: "2^32 + 5 does not wrap to 5", text: "4294967301", order: 2147483647 },
            ]
        }
        function test_display_order_as_typed(data) {
            const f = openForm(null)
            field(f, "sortOrder").text = data.text
            press(child(f.footer, "saveButton"))
            compare(saved[0].sort_order, data.order)
        }

        // Instructions longer than 1000 UTF-8 bytes are cut at a whole
        // character, from a stored record and while typing.
        function test_instructions_cap() {
            const f = openForm({ id: "a", kind: "gcash", instructions: "\u20b1".repeat(400) })
            const area = child(child(f.contentItem, "instructions"), "area")
            compare(area.text, "\u20b1".repeat(333))
            area.text = "x".repeat(1200)
            compare(area.text.length, 1000)
        }

        function test_columns_data() {
            // The fields are the dialog's width less 48.
            return [
                { tag: "560", width: 608, columns: 1 },
                { tag: "561", width: 609, columns: 2 },
            ]
        }
        function test_columns(data) {
            const f = openForm({ id: "m", kind: "bank_transfer" }, data.width)
            compare(f.formWidth, data.width - 48)
            const grid = child(f.contentItem, "fields")
            compare(grid.columns, data.columns)
            waitForItemPolished(grid)
            const kind = child(f.contentItem, "kindCell")
            const name = child(f.contentItem, "label")
            if (data.columns === 2) {
                compare(name.y, kind.y, "name beside the kind")
                verify(Math.abs(name.width - kind.width) <= 1, "equal columns")
            } else {
                verify(name.y > kind.y, "name under the kind")
            }
        }

        // The form shows Money's message; the verification link only with it.
        function test_error_block() {
            signInAs(TestPlatform.ownerEmail)
            const f = openForm(null)
            const error = child(f.footer, "actionError")
            const link = child(f.footer, "actionErrorLink")
            verify(!error.visible)
            verify(!link.visible)
            press(child(f.footer, "saveButton"))   // the page would pass this on
            Money.saveMethod("", saved[0])
            compare(error.text, "Give this channel a name customers will recognise")
            verify(error.visible)
            verify(!link.visible)
            TestPlatform.fail("POST", "/tenant/payment-methods", 403, "", "identity_verification_required")
            Money.saveMethod("", { kind: "gcash", label: "G", account_name: "A", account_number: "0917 123 4567" })
            tryCompare(link, "visible", true)
            compare(error.text, "Something went wrong (HTTP 403).")
            Money.clearFormError()
            verify(!error.visible)
            verify(!link.visible, "no link without a message")
        }

        // While Money is busy nothing in the form acts or closes it.
        function test_busy() {
            signInAs(TestPlatform.ownerEmail)
            TestPlatform.stall("POST", "/tenant/payment-methods")
            const f = openForm(null)
            Money.saveMethod("", { kind: "gcash", label: "G", account_name: "A", account_number: "0917 123 4567" })
            verify(Money.busy)
            verify(child(f.footer, "saveButton").busy)
            verify(!child(f.footer, "saveButton").enabled)
            verify(!child(f.footer, "cancelButton").enabled)
            verify(!child(f.header, "closeButton").enabled)
            press(child(f.footer, "cancelButton"))
            keyClick(Qt.Key_Escape)
            verify(f.opened)
            field(f, "label").forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(saved.length, 0, "Enter in a field does not save while busy")
            Auth.signOut()
            verify(!Money.busy, "the end of the session ends the action")
            TestPlatform.clearScripts()
        }
    }
}
