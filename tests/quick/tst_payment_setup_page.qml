import QtQuick
import QtQuick.Controls.Basic
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "support"

// The payment setup page as the venue's owner uses it, against the
// stand-in's demo venue: the channels with add, edit, hide and remove, the
// identity gate's banners and refusal, the payment terms and their save,
// by keyboard as well as by pointer; failed and slow loads; a reload of the
// list while the owner types in the open form; a channel removed under an
// open form; a kind this console doesn't know.
Item {
    id: root
    width: 1100
    height: 800

    PageTestCase {
        id: test
        name: "PaymentSetupPage"

        Component { id: pageComponent; PaymentSetupPage { anchors.fill: parent } }

        function open() {
            openPage(pageComponent, root)
            tryVerify(() => Money.methodsLoaded && !Money.methodsLoading && Money.settingsLoaded
                      && !Money.settingsLoading, 5000, "the setup loaded")
            waitForItemPolished(child(page, "column"))
            return page
        }

        function init() {
            root.width = 1100
            signInAs(TestPlatform.ownerEmail)
        }
        function cleanup() {
            leave()
            TestPlatform.clearScripts()
        }

        function form() { return dialogOf("methodForm") }
        function confirm() { return dialogOf("removeConfirm") }
        function field(dialog, name) { return child(child(dialog.contentItem, name), "input") }

        // The row of a channel, by id.
        function rowOf(id) {
            const repeater = child(page, "channels")
            for (let i = 0; i < repeater.count; ++i) {
                const r = repeater.itemAt(i)
                if (r && r.record.id === id)
                    return r
            }
            return null
        }
        function rowIds() {
            const repeater = child(page, "channels")
            const out = []
            for (let i = 0; i < repeater.count; ++i)
                out.push(repeater.itemAt(i).record.id)
            return out
        }

        function typeText(text) {
            for (const ch of text)
                keyClick(ch)
        }

        function openEdit(id) {
            const r = rowOf(id)
            verify(r !== null, "a row for " + id)
            frame()
            press(child(r, "editButton"))
            const f = form()
            tryCompare(f, "opened", true)
            settle(f)
            return f
        }

        // Presses a button of the page as the keyboard does: it takes the
        // focus (and the page scrolls it into view), then Return.
        function pressByKey(button) {
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
        }

        function lastBody(method, path) {
            const sent = TestPlatform.requestsTo(path).filter(r => r.method === method)
            verify(sent.length > 0, "a " + method + " to " + path)
            return sent[sent.length - 1].json
        }

        // ---- what the page shows ----------------------------------------------

        function test_the_demo_venue() {
            open()
            compare(rowIds(), ["pm_101", "pm_102", "pm_103", "pm_104", "pm_105"])
            compare(child(rowOf("pm_101"), "kindLine").text, "GCASH")
            compare(child(rowOf("pm_101"), "kindIcon").name, "wallet")
            compare(child(rowOf("pm_102"), "kindLine").text, "BANK TRANSFER \u00b7 \u2068BPI\u2069")
            compare(child(rowOf("pm_102"), "kindIcon").name, "landmark")
            compare(child(rowOf("pm_102"), "accountNumber").text, "4421 0387 16")
            compare(child(rowOf("pm_102"), "accountNumber").font.family, "monospace")
            verify(child(rowOf("pm_102"), "instructions").visible)
            verify(!child(rowOf("pm_103"), "instructions").visible)
            verify(!child(rowOf("pm_101"), "hiddenChip").visible)
            verify(child(rowOf("pm_104"), "hiddenChip").visible)
            compare(rowOf("pm_104").color, Theme.panel2)
            compare(rowOf("pm_101").color, Theme.panel)

            verify(child(page, "directBanner").visible)
            verify(!child(page, "identityBanner").visible)
            verify(!child(page, "noChannelBanner").visible)
            verify(!child(page, "notice").visible)
            verify(!child(page, "methodsError").visible)
            verify(!child(page, "emptyBox").visible)
            verify(child(page, "addButton").enabled)
            verify(!child(page, "addNote").visible)

            // The terms, filled from what the venue stored.
            compare(child(child(page, "windowField"), "input").text, "12")
            compare(child(child(page, "instructionsField"), "area").text, Money.settings.payment_instructions)
            compare(child(child(page, "policyField"), "area").text, Money.settings.cancellation_policy)
            verify(child(page, "defaultWording").visible)
            verify(child(page, "termsSave").enabled)
            verify(!child(page, "termsError").visible)
        }

        function test_column_offsets_data() {
            return [
                { tag: "899", width: 899, x: 16, y: 16, column: 867 },
                { tag: "900", width: 900, x: 28, y: 24, column: 844 },
                { tag: "1200", width: 1200, x: 28, y: 24, column: 980 },
            ]
        }
        function test_column_offsets(data) {
            root.width = data.width
            open()
            const column = child(page, "column")
            compare(column.x, data.x)
            compare(column.y, data.y)
            compare(column.width, data.column)
        }

        // The names come in as plain text: a name that looks like markup is shown as typed.
        function test_outside_text_is_not_markup() {
            TestPlatform.answer("GET", "/tenant/payment-methods", 200, { success: true, data: [
                { id: "m1", kind: "gcash", label: "<b>Front</b> & desk", account_name: "Ana <i>R</i>",
                  account_number: "0917 000 1111", bank_name: "", instructions: "<a href='x'>click</a>",
                  is_active: true, sort_order: 0 }] })
            open()
            const names = child(rowOf("m1"), "names")
            compare(names.textFormat, Text.StyledText)
            verify(names.text.indexOf("&lt;b&gt;Front&lt;/b&gt; &amp; desk") > 0, names.text)
            verify(names.text.indexOf("Ana &lt;i&gt;R&lt;/i&gt;") >= 0, names.text)
            compare(child(rowOf("m1"), "instructions").textFormat, Text.PlainText)
        }

        // Values of the wrong type show as nothing, never as "[object Object]",
        // "true" or a list's items joined.
        function test_wrong_typed_values_show_empty() {
            TestPlatform.answer("GET", "/tenant/payment-methods", 200, { success: true, data: [
                { id: "m1", kind: "gcash", label: { text: "Front desk" }, account_name: true,
                  account_number: { digits: "0917" }, bank_name: ["BDO"], instructions: false,
                  is_active: true, sort_order: 0 }] })
            open()
            const row = rowOf("m1")
            compare(child(row, "accountNumber").text, "")
            compare(child(row, "instructions").text, "")
            const names = child(row, "names").text
            verify(names.indexOf("object") < 0 && names.indexOf("true") < 0, names)
            compare(child(row, "kindLine").text, "GCASH")
        }

        // ---- adding, editing, hiding, removing ---------------------------------

        // All by keyboard: Add channel, the kind, the fields, Enter to save.
        function test_add_a_channel_by_keyboard() {
            open()
            const add = child(page, "addButton")
            add.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            const f = form()
            tryCompare(f, "opened", true)
            settle(f)
            compare(page.editing, "new")
            compare(child(f.header, "title").text, "New channel")
            compare(child(f.footer, "saveButton").text, "Add channel")
            compare(field(f, "label").text, "")
            compare(field(f, "sortOrder").text, "0")
            verify(child(f.contentItem, "active").checked)

            // Tab from the top of the form: the close button, then the kind.
            tab()
            compare(focusedItem().objectName, "closeButton")
            tab()
            compare(focusedItem(), child(f.contentItem, "kindBox"))
            keyClick(Qt.Key_Down)   // GCash to Maya
            compare(f.kind, "maya")
            tab()
            typeText("maya bar")
            tab()
            typeText("jun villareal")
            tab()
            typeText("0917 222 3344")
            compare(child(child(f.contentItem, "accountNumber"), "input").activeFocus, true)
            keyClick(Qt.Key_Return)
            tryCompare(f, "opened", false)
            compare(page.editing, "")
            const body = lastBody("POST", "/tenant/payment-methods")
            compare(body, { kind: "maya", label: "maya bar", account_name: "jun villareal",
                            account_number: "0917 222 3344", bank_name: "", instructions: "",
                            is_active: true, sort_order: 0 })
            tryVerify(() => rowIds().length === 6)
            verify(rowOf("pm_106") !== null)
        }

        function test_edit_a_bank_channel() {
            open()
            const f = openEdit("pm_102")
            compare(page.editing, "pm_102")
            compare(child(f.header, "title").text, "Edit channel")
            compare(child(f.footer, "saveButton").text, "Save changes")
            compare(f.kind, "bank_transfer")
            verify(child(f.contentItem, "bankName").visible)
            compare(child(child(f.contentItem, "accountNumber"), "input").text, "4421 0387 16")
            compare(field(f, "bankName").text, "BPI")
            field(f, "label").text = "BPI savings (main)"
            field(f, "sortOrder").text = "12abc"
            press(child(f.footer, "saveButton"))
            tryCompare(f, "opened", false)
            const body = lastBody("PUT", "/tenant/payment-methods/pm_102")
            compare(body.label, "BPI savings (main)")
            compare(body.bank_name, "BPI")
            compare(body.sort_order, 12)
            tryVerify(() => rowOf("pm_102") !== null && rowOf("pm_102").record.label === "BPI savings (main)")
        }

        // A refused save leaves the form open with what was typed and the
        // controller's message; the next opening starts without it.
        function test_a_refused_save_keeps_the_form() {
            open()
            press(child(page, "addButton"))
            const f = form()
            tryCompare(f, "opened", true)
            field(f, "label").text = "GCash"
            field(f, "accountName").text = "Ana"
            field(f, "accountNumber").text = "12 34"
            press(child(f.footer, "saveButton"))
            tryCompare(child(f.footer, "actionError"), "text",
                       "Use the mobile number of the account \u2014 digits, spaces, + and - only")
            verify(child(f.footer, "actionError").visible)
            verify(!child(f.footer, "actionErrorLink").visible)
            verify(f.opened)
            compare(field(f, "accountNumber").text, "12 34")
            keyClick(Qt.Key_Escape)
            tryCompare(f, "opened", false)
            compare(page.editing, "")
            press(child(page, "addButton"))
            tryCompare(f, "opened", true)
            compare(Money.formError, "")
            verify(!child(f.footer, "actionError").visible)
            compare(field(f, "accountNumber").text, "", "a new channel starts empty")
        }

        // Switching a channel off is an edit: it stays listed, shown as hidden.
        function test_hide_a_channel() {
            open()
            const f = openEdit("pm_103")
            const active = child(f.contentItem, "active")
            verify(active.checked)
            press(active)
            verify(!active.checked)
            press(child(f.footer, "saveButton"))
            tryCompare(f, "opened", false)
            compare(lastBody("PUT", "/tenant/payment-methods/pm_103").is_active, false)
            tryVerify(() => child(rowOf("pm_103"), "hiddenChip").visible)
            compare(Money.activeMethods, 2)
        }

        // Removed after the question, by keyboard; a channel customers paid
        // into is only hidden, and the page says so.
        function test_remove_and_hidden_removal() {
            open()
            const remove = child(rowOf("pm_103"), "removeButton")
            remove.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            const q = confirm()
            tryCompare(q, "opened", true)
            verify(q.body.indexOf("Remove \u2068Maya\u2069? Customers will no longer see this account.") === 0,
                   q.body)
            tab(2)
            compare(focusedItem().objectName, "confirmButton")
            keyClick(Qt.Key_Return)
            tryCompare(q, "opened", false)
            const at = rowIds().indexOf("pm_103")
            tryCompare(child(child(page, "notice"), "label"), "text", "Channel removed.")
            tryVerify(() => rowIds().indexOf("pm_103") < 0 && rowIds().length === 4)
            // The keyboard goes on to the channel now in its place.
            const next = rowOf(rowIds()[Math.min(at, 3)])
            tryVerify(() => focusIsIn(next), 2000, "the keyboard is on the next channel, not " + focusedItem())
            verify(focusedItem().visualFocus, "with its focus ring")

            press(child(rowOf("pm_101"), "removeButton"))
            tryCompare(q, "opened", true)
            press(child(q.footer, "confirmButton"))
            tryCompare(child(child(page, "notice"), "label"), "text",
                       "Hidden from customers. It has past payments, so it is kept for your records.")
            tryVerify(() => child(rowOf("pm_101"), "hiddenChip").visible)
            compare(child(page, "notice").tone, "info")
            press(child(child(page, "notice"), "dismissButton"))
            compare(Money.notice, "")

            // Cancel asks nothing of the platform.
            const before = TestPlatform.requestsTo("/tenant/payment-methods/pm_102").length
            press(child(rowOf("pm_102"), "removeButton"))
            tryCompare(q, "opened", true)
            press(child(q.footer, "cancelButton"))
            tryCompare(q, "opened", false)
            wait(100)
            compare(TestPlatform.requestsTo("/tenant/payment-methods/pm_102").length, before)
        }

        function test_a_failed_removal_says_why() {
            TestPlatform.fail("DELETE", "/tenant/payment-methods/pm_103", 409, "That channel has a refund open.")
            open()
            press(child(rowOf("pm_103"), "removeButton"))
            tryCompare(confirm(), "opened", true)
            press(child(confirm().footer, "confirmButton"))
            tryCompare(child(child(page, "notice"), "label"), "text", "That channel has a refund open.")
            verify(rowOf("pm_103") !== null)
        }

        // ---- the identity gate -------------------------------------------------

        function test_identity_banners_data() {
            return [
                { tag: "under review", state: "under_review", title: "Your identity check is with our team",
                  link: "See where it's up to \u2192" },
                { tag: "not verified", state: "not_verified", title: "Verify your identity before adding an account",
                  link: "Verify my identity \u2192" },
            ]
        }
        function test_identity_banners(data) {
            TestPlatform.setIdentityCheck(data.state)
            open()
            const banner = child(page, "identityBanner")
            tryCompare(banner, "visible", true)
            compare(child(banner, "title").text, data.title)
            compare(child(banner, "actionButton").text, data.link)
            compare(banner.tone, "warning")
            verify(!child(page, "addButton").enabled)
            verify(child(page, "addNote").visible)
            compare(child(page, "addNote").text, "Verify your identity first")
            verify(child(rowOf("pm_101"), "editButton").enabled, "editing stays open: a channel can be switched off")
            verify(child(rowOf("pm_101"), "removeButton").enabled)
            TestPlatform.clearOpened()
            const link = child(banner, "actionButton")
            link.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(TestPlatform.opened, [App.webUrl + "/tenant/verification"])
        }

        // While the gate holds, the platform refuses a changed channel; the
        // form offers the verification, and switching the channel off still works.
        function test_the_gate_refuses_a_change() {
            TestPlatform.setIdentityCheck("not_verified")
            open()
            const f = openEdit("pm_103")
            field(f, "label").text = "Maya (new)"
            press(child(f.footer, "saveButton"))
            const link = child(f.footer, "actionErrorLink")
            tryCompare(link, "visible", true)
            compare(link.text, "Verify my identity \u2192")
            verify(Money.identityRequired)
            verify(child(f.footer, "actionError").text !== "")
            TestPlatform.clearOpened()
            press(link)
            compare(TestPlatform.opened, [App.webUrl + "/tenant/verification"])
            verify(f.opened)

            field(f, "label").text = "Maya"
            press(child(f.contentItem, "active"))
            press(child(f.footer, "saveButton"))
            tryCompare(f, "opened", false)
            tryVerify(() => child(rowOf("pm_103"), "hiddenChip").visible)
        }

        // ---- the payment terms ---------------------------------------------

        function test_save_the_terms_by_keyboard() {
            open()
            const hours = child(child(page, "windowField"), "input")
            hours.forceActiveFocus(Qt.TabFocusReason)
            hours.selectAll()
            typeText("48")
            tab()
            keyClick(Qt.Key_End, Qt.ControlModifier)
            typeText(" thanks")
            const save = child(page, "termsSave")
            tab(2)
            compare(focusedItem(), save)
            keyClick(Qt.Key_Return)
            tryCompare(page, "savedTick", true)
            verify(child(page, "savedMark").visible)
            const body = lastBody("PUT", "/tenant/payment-settings")
            compare(body.payment_window_hours, 48)
            verify(body.payment_instructions.endsWith(" thanks"))
            tryVerify(() => Money.settings.payment_window_hours === 48, 5000, "the stored terms read back")
            compare(hours.text, "48")
            // The mark goes 3 seconds after the save.
            tryCompare(page, "savedTick", false, 4500)
        }

        function test_hours_as_typed_data() {
            return [
                { tag: "empty", text: "", error: "Give customers at least an hour" },
                { tag: "letters", text: "abc", error: "Give customers at least an hour" },
                { tag: "hex is not 16", text: "0x10", error: "Give customers at least an hour" },
                { tag: "800", text: "800", error: "That's more than 30 days" },
                { tag: "too big to wrap", text: "4294967320", error: "That's more than 30 days" },
                { tag: "very negative", text: "-99999999999", error: "Give customers at least an hour" },
                { tag: "12 and letters", text: "12 hours", sent: 12 },
                { tag: "2.5", text: "2.5", sent: 2 },
            ]
        }
        function test_hours_as_typed(data) {
            open()
            child(child(page, "windowField"), "input").text = data.text
            const before = TestPlatform.requestsTo("/tenant/payment-settings").filter(r => r.method === "PUT").length
            pressByKey(child(page, "termsSave"))
            if (data.error !== undefined) {
                compare(child(page, "termsSaveError").text, data.error)
                verify(child(page, "termsSaveError").visible)
                wait(100)
                compare(TestPlatform.requestsTo("/tenant/payment-settings").filter(r => r.method === "PUT").length, before)
            } else {
                tryCompare(page, "savedTick", true)
                compare(lastBody("PUT", "/tenant/payment-settings").payment_window_hours, data.sent)
            }
        }

        function test_a_refused_terms_save() {
            TestPlatform.fail("PUT", "/tenant/payment-settings", 422, "Your policy mentions another venue.")
            open()
            pressByKey(child(page, "termsSave"))
            tryCompare(child(page, "termsSaveError"), "text", "Your policy mentions another venue.")
            verify(!page.savedTick)
            // Opening the channel form empties it.
            pressByKey(child(page, "addButton"))
            compare(child(page, "termsSaveError").visible, false)
        }

        // Terms that didn't load can't be saved: the owner's stored terms are
        // never replaced by the form's defaults.
        function test_failed_terms_load() {
            TestPlatform.fail("GET", "/tenant/payment-settings", 503, "Velm is busy.")
            openPage(pageComponent, root)
            tryVerify(() => !Money.settingsLoading && Money.settingsLoadError !== "", 5000)
            const error = child(page, "termsError")
            verify(error.visible)
            compare(child(error, "label").text, "Your payment terms didn't load, so they can't be changed yet. Velm is busy.")
            const save = child(page, "termsSave")
            verify(!save.enabled)
            verify(!child(page, "windowField").enabled)
            compare(child(child(page, "windowField"), "input").text, "")
            page.saveTerms()
            wait(100)
            compare(TestPlatform.requestsTo("/tenant/payment-settings").filter(r => r.method === "PUT").length, 0)

            TestPlatform.clearScripts()
            pressByKey(child(error, "actionButton"))
            tryVerify(() => Money.settingsLoaded && !Money.settingsLoading, 5000)
            verify(!error.visible)
            verify(save.enabled)
            compare(child(child(page, "windowField"), "input").text, "12")
        }

        // ---- failed and slow loads -----------------------------------------

        // A channel list that didn't load is a failure, not an empty list.
        function test_failed_channel_load() {
            TestPlatform.fail("GET", "/tenant/payment-methods", 500, "Something broke.")
            openPage(pageComponent, root)
            tryVerify(() => !Money.methodsLoading && Money.methodsError !== "", 5000)
            const error = child(page, "methodsError")
            verify(error.visible)
            compare(child(error, "label").text, "Your payment channels didn't load. Something broke.")
            verify(!child(page, "emptyBox").visible)
            verify(!child(page, "noChannelBanner").visible)
            compare(rowIds(), [])
            TestPlatform.clearScripts()
            press(child(error, "actionButton"))
            tryVerify(() => rowIds().length === 5, 5000)
            verify(!error.visible)

            // A reload that fails keeps the rows and says it didn't refresh.
            TestPlatform.drop("GET", "/tenant/payment-methods")
            Money.loadMethods()
            tryVerify(() => !Money.methodsLoading && Money.methodsError !== "", 5000)
            verify(child(child(page, "methodsError"), "label").text.startsWith("Your payment channels didn't refresh."))
            compare(rowIds().length, 5)
        }

        function test_empty_and_all_hidden_data() {
            return [
                { tag: "no channels", data: [], empty: true, banner: true },
                { tag: "all hidden", data: [{ id: "a", kind: "gcash", label: "A", account_name: "A", account_number: "0917 111 2222", is_active: false },
                                            { id: "b", kind: "maya", label: "B", account_name: "B", account_number: "0917 111 2223" }],
                  empty: false, banner: true },
                { tag: "one shown", data: [{ id: "a", kind: "gcash", label: "A", account_name: "A", account_number: "0917 111 2222", is_active: true }],
                  empty: false, banner: false },
            ]
        }
        function test_empty_and_all_hidden(data) {
            TestPlatform.answer("GET", "/tenant/payment-methods", 200, { success: true, data: data.data }, 300)
            openPage(pageComponent, root)
            // While the list loads, neither the banner nor the empty box shows.
            verify(Money.methodsLoading)
            verify(!child(page, "noChannelBanner").visible)
            verify(!child(page, "emptyBox").visible)
            verify(child(page, "methodsLoading").visible)
            tryVerify(() => !Money.methodsLoading, 5000)
            compare(child(page, "emptyBox").visible, data.empty)
            compare(child(page, "noChannelBanner").visible, data.banner)
            verify(!child(page, "methodsLoading").visible)
        }

        // On a slow network the save runs with its spinner, and nothing
        // closes the form or starts another action until it answers.
        function test_slow_save() {
            TestPlatform.delay("PUT", "/tenant/payment-methods/pm_103", 800)
            open()
            const f = openEdit("pm_103")
            field(f, "label").text = "Maya (slow)"
            press(child(f.footer, "saveButton"))
            verify(Money.busy)
            const save = child(f.footer, "saveButton")
            verify(save.busy)
            verify(!child(f.footer, "cancelButton").enabled)
            verify(!child(f.header, "closeButton").enabled)
            verify(!child(rowOf("pm_101"), "editButton").enabled)
            verify(!child(page, "termsSave").enabled)
            keyClick(Qt.Key_Escape)
            verify(f.opened, "Escape waits for the answer")
            tryCompare(f, "opened", false, 5000)
            verify(!Money.busy)
        }

        // ---- the open form and the list --------------------------------------

        // A reload of the list brings a new copy of the edited channel: what
        // the owner is typing stays.
        function test_reload_while_typing() {
            open()
            const f = openEdit("pm_102")
            const name = field(f, "label")
            name.forceActiveFocus(Qt.TabFocusReason)
            name.selectAll()
            typeText("bpi payroll")
            field(f, "sortOrder").text = "7"
            const n = TestPlatform.answeredCount("GET", "/tenant/payment-methods")
            Money.loadMethods()
            tryVerify(() => TestPlatform.answeredCount("GET", "/tenant/payment-methods") > n && !Money.methodsLoading, 5000)
            wait(50)
            verify(f.opened)
            compare(name.text, "bpi payroll")
            compare(field(f, "sortOrder").text, "7")
            verify(name.activeFocus, "the field keeps the keyboard")
            compare(child(f.header, "title").text, "Edit channel")
        }

        // The edited channel leaves the list: the form closes, and no edit
        // of a removed channel goes out from a form titled "New channel".
        function test_edited_channel_removed_meanwhile() {
            open()
            const f = openEdit("pm_103")
            field(f, "label").text = "Half typed"
            const rest = Money.methods.filter(m => m.id !== "pm_103")
            TestPlatform.answer("GET", "/tenant/payment-methods", 200, { success: true, data: rest })
            Money.loadMethods()
            tryCompare(f, "opened", false, 5000)
            compare(page.editing, "")
            compare(TestPlatform.requestsTo("/tenant/payment-methods/pm_103").length, 0)
        }

        // A channel of a kind this console doesn't know keeps its kind.
        function test_unknown_kind_is_kept() {
            TestPlatform.answer("GET", "/tenant/payment-methods", 200, { success: true, data: [
                { id: "pm_9", kind: "qrph", label: "QR Ph", account_name: "Casa Alon", account_number: "QR at the desk",
                  bank_name: "", instructions: "", is_active: true, sort_order: 0 }] })
            TestPlatform.answer("PUT", "/tenant/payment-methods/pm_9", 200, { success: true, data: {} })
            open()
            compare(child(rowOf("pm_9"), "kindLine").text, "QRPH")
            const f = openEdit("pm_9")
            compare(f.kind, "qrph")
            compare(child(f.contentItem, "kindBox").displayText, "qrph")
            press(child(f.footer, "saveButton"))
            tryCompare(f, "opened", false)
            compare(lastBody("PUT", "/tenant/payment-methods/pm_9").kind, "qrph")
        }

        // The smallest window (1024 x 680 less the sidebar and the header):
        // the page is narrow, the long account name wraps inside its row,
        // and the form fits the window, its body scrolling.
        function test_smallest_window() {
            root.width = 1024 - 264
            root.height = 680 - 64
            open()
            frame()
            compare(child(page, "column").x, 16)
            const names = child(rowOf("pm_104"), "names")
            verify(names.width <= rowOf("pm_104").width)
            const f = openEdit("pm_104")
            verify(f.height <= root.height, "the form fits: " + f.height)
            verify(f.twoColumns)
            root.height = 800
        }
    }
}
