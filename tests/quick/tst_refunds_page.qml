import QtQuick
import QtQuick.Controls.Basic
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "support"

// The refunds section against the stand-in's demo venue, as an owner and as
// staff: the tabs and the owed count, what each kind of refund shows, and
// the settle dialog: recording a refund with its proof end to end, declining
// one, its checks (variance, overpaid, proof files, channels), a slow and a
// failed upload, the keyboard, and every opening starting fresh.
Item {
    id: root
    width: 1280
    height: 820

    PageTestCase {
        id: test
        name: "RefundsPage"

        Component { id: pageComponent; RefundsPage { anchors.fill: parent } }

        function init() {
            root.width = 1280
            root.height = 820
            signInAs(TestPlatform.ownerEmail)
            openPage(pageComponent, root)
        }

        function cleanup() {
            leave()
        }

        function dialog() { return dialogOf("settleDialog") }
        function input(d, name) { return child(d.contentItem, name) }
        function area(d, name) { return child(input(d, name), "area") }
        function cardOf(id) {
            const c = cardWhere(r => r.id === id)
            verify(c !== null, "a card for " + id)
            return c
        }
        function listOf(rows) {
            return { success: true, data: { items: rows, total: rows.length, total_pages: 1 } }
        }
        function showAll() {
            press(child(page, "tab_all"))
            waitLoaded()
        }

        // Opens the dialog from the card's own button and waits for the channels.
        // Opens the settle dialog of a refund once the channel list it asks
        // for has reached the controller (not only left the stand-in).
        function openFor(id) {
            let told = 0
            const tell = () => { ++told }
            Refunds.methodsChanged.connect(tell)
            child(cardOf(id), "settleButton").clicked()
            const d = dialog()
            tryCompare(d, "opened", true)
            tryVerify(() => told > 0, 5000, "the channel list arrived")
            Refunds.methodsChanged.disconnect(tell)
            settle(d)
            return d
        }
        function fill(d, amount) {
            input(d, "amount").text = amount
            input(d, "reference").text = "GC-2024-118"
            d.attach(ProofFiles.localFile("receipt.png"))
            input(d, "ack").checked = true
        }

        // ---- the page ----------------------------------------------------

        function test_every_tab_loads() {
            tabsLoad()
        }

        function test_owed_tab_shows_its_count() {
            compare(child(page, "tab_pending").text, "You owe (3)")
            for (const t of ["completed", "no_refund", "all"])
                verify(child(page, "tab_" + t).text.indexOf("(") < 0, t)
            press(child(page, "tab_completed"))
            compare(child(page, "tab_pending").text, "You owe")
            waitLoaded()
            compare(TestPlatform.requestsTo("/tenant/refunds").pop().query.status, "completed")
        }

        // A total that is no number is a count that did not load: the owed
        // tab names no count and the pager no total, though rows came.
        function test_owed_count_that_did_not_load_data() {
            return [
                { tag: "text", total: "3" },
                { tag: "missing", total: undefined },
                { tag: "negative", total: -1 },
                { tag: "fraction", total: 2.5 },
            ]
        }
        function test_owed_count_that_did_not_load(d) {
            const rows = Refunds.items.slice(0, 3)
            verify(rows.length === 3)
            const envelope = { success: true, data: { items: rows, total_pages: 2 } }
            if (d.total !== undefined)
                envelope.data.total = d.total
            TestPlatform.answer("GET", "/tenant/refunds", 200, envelope, 0, 1)
            Refunds.refresh()
            waitLoaded()
            compare(cards().length, 3)
            compare(child(page, "tab_pending").text, "You owe")
            const pager = child(page, "pager")
            verify(pager.visible)
            compare(child(pager, "pagerText").text.indexOf("total"), -1, "no made-up total")
        }

        // While another tab loads, nothing of the last tab's figures shows:
        // no count, no pager, no "Next".
        function test_a_loading_tab_shows_no_figures() {
            TestPlatform.answer("GET", "/tenant/refunds", 200,
                                { success: true, data: { items: Refunds.items.slice(0, 3), total: 41, total_pages: 3 } }, 0, 1)
            Refunds.refresh()
            waitLoaded()
            const pager = child(page, "pager")
            verify(pager.visible)
            compare(child(page, "tab_pending").text, "You owe (41)")
            TestPlatform.delay("GET", "/tenant/refunds", 600)
            press(child(page, "tab_completed"))
            verify(Refunds.loading)
            verify(!pager.visible, "no pager of the last tab")
            waitLoaded()
            TestPlatform.delay("GET", "/tenant/refunds", 0)
            verify(!pager.visible, "the sent tab's one page")
        }

        function test_empty_tabs_and_failed_loads() {
            TestPlatform.answer("GET", "/tenant/refunds", 200, listOf([]), 0, 2)
            Refunds.refresh()
            tryVerify(() => !Refunds.loading && Refunds.items.length === 0)
            compare(child(page, "emptyTitle").text, "You don't owe anyone a refund")
            compare(child(page, "tab_pending").text, "You owe (0)")
            press(child(page, "tab_completed"))
            waitLoaded()
            compare(child(page, "emptyTitle").text, "Nothing here yet")
            compare(child(page, "emptyBody").text, "Refunds you have settled or declined will show up under this filter.")

            TestPlatform.fail("GET", "/tenant/refunds", 503, "The refunds could not be loaded.", "", 1)
            press(child(page, "tab_pending"))
            tryVerify(() => !Refunds.loading && Refunds.error !== "")
            verify(child(page, "errorNotice").visible)
            verify(!child(page, "emptyBlock").visible, "no empty state beside a failed load")
            compare(child(page, "tab_pending").text, "You owe")
            press(child(child(page, "errorNotice"), "actionButton"))
            waitLoaded()
            compare(cards().length, 3)
        }

        // Owed, sent, declined, not due and held by the platform: each card
        // shows what its refund has, and nothing else.
        function test_what_each_refund_shows() {
            showAll()
            const owed = cardOf("rf_1008")
            compare(child(owed, "statusChip").text, "You owe this")
            compare(child(owed, "ownerBlock").active, true)
            compare(child(owed, "settleButton").text, "Record this refund")
            verify(!child(owed, "staffLine").active)
            verify(!child(owed, "proofViewer").active)
            verify(!child(owed, "provenance").active)
            verify(!shows(owed, "platformNotice"))
            verify(!shows(owed, "declineReason"), "no reason, no box")
            verify(child(owed, "figure").text.indexOf("6,000.00") >= 0)

            const sent = cardOf("rf_1005")
            verify(child(sent, "figure").text.indexOf("1,900.00") >= 0, "the amount sent, not the policy's")
            verify(child(sent, "proofViewer").active)
            verify(child(sent, "provenance").active)
            const panel = child(sent, "provenance").item
            compare(panel.verb, "Refund sent")
            compare(child(panel, "channelLine").text, "\u2068GCash · ref 7013 552 880 · sent " + sent.record.sent_on + "\u2069")
            verify(child(sent, "varianceNote").visible)
            compare(child(child(sent, "varianceNote"), "noteText").text,
                    "Why it differed: \u2068Kept \u20b1200 for the transfer fee, as agreed with Lea on the phone.\u2069")
            verify(!child(sent, "ownerBlock").active)

            const declined = cardOf("rf_1003")
            compare(child(declined, "provenance").item.verb, "Refund declined")
            verify(child(declined, "declineReason").visible)
            verify(!child(declined, "proofViewer").active)

            const platform = cardOf("rf_1001")
            verify(child(platform, "platformNotice").visible)
            compare(child(platform, "statusChip").text, "With Velmora")
            verify(!child(platform, "ownerBlock").active && !child(platform, "staffLine").active)
        }

        function test_proof_of_a_sent_refund() {
            press(child(page, "tab_completed"))
            waitLoaded()
            const viewer = child(cardOf("rf_1005"), "proofViewer").item
            compare(child(viewer, "proofName").text, "(gcash-refund.jpg)")
            compare(child(viewer, "viewButton").text, "View proof of refund")
            press(child(viewer, "viewButton"))
            tryVerify(() => Refunds.proofs["rf_1005"] !== undefined && Refunds.proofs["rf_1005"].viewed === true)
            tryCompare(child(viewer, "image"), "status", Image.Ready)
            compare(child(viewer, "caption").text,
                    "This link expires in a few minutes, and the customer never sees this file. Please don't forward it.")

            // A purged proof says so in place of the button; a platform-held one shows none.
            TestPlatform.answer("GET", "/tenant/refunds", 200, listOf([
                { id: "p1", status: "completed", owed_by: "venue", has_proof: false, proof_purged: true, amount: 100 },
                { id: "p2", status: "completed", owed_by: "platform", has_proof: true, amount: 100 }]))
            Refunds.refresh()
            tryVerify(() => !Refunds.loading && Refunds.items.length === 2 && Refunds.items[0].id === "p1")
            const purged = child(cardOf("p1"), "proofViewer").item
            verify(purged.purged)
            verify(!child(purged, "viewButton").visible)
            verify(!child(cardOf("p2"), "proofViewer").active)
        }

        function test_staff_see_no_button() {
            signInAs(TestPlatform.staffEmail)
            Refunds.refresh()
            waitLoaded()
            const owed = cardOf("rf_1008")
            verify(!child(owed, "ownerBlock").active)
            verify(child(owed, "staffLine").active)
            compare(child(page, "tab_pending").text, "You owe (3)")
        }

        // Values from the server never turn into markup in the page's own
        // styled lines.
        function test_server_text_is_never_markup() {
            TestPlatform.answer("GET", "/tenant/refunds", 200, listOf([{
                id: "m1", status: "pending", actionable: true, policy_amount: 100, amount_paid: 200,
                currency: "<b>X</b>", contact_name: "<i>Ann</i>", contact_email: "a<b>@x.ph",
                entity_name: "<font color='red'>Villa</font>" }]))
            Refunds.refresh()
            tryVerify(() => !Refunds.loading && Refunds.items.length === 1 && Refunds.items[0].id === "m1")
            const c = cards()[0]
            const figure = child(c, "figure").text
            verify(figure.indexOf("&lt;b&gt;X&lt;/b&gt;") >= 0, figure)
            compare(child(c, "title").text, "<font color='red'>Villa</font>")
            compare(child(c, "title").textFormat, Text.PlainText)
            const d = openFor("m1")
            const mail = child(child(d.contentItem, "mailLine"), "bulletText").text
            verify(mail.indexOf("a&lt;b&gt;@x.ph") >= 0, mail)
        }

        // ---- settling end to end ---------------------------------------------

        function test_settle_a_refund_with_its_proof() {
            const owed = Console.owedRefunds
            const d = openFor("rf_1008")
            compare(d.mode, "send")
            compare(child(d.header, "title").text, "Record the refund you sent")
            compare(input(d, "amount").text, "6000")
            compare(input(d, "sentOn").text, Refunds.today())
            compare(d.methodId, "pm_101", "the first channel customers see")
            compare(child(input(d, "methodBox"), "shown").text, "GCash (front desk)")
            const send = child(d.footer, "sendButton")
            verify(!send.enabled)
            input(d, "reference").text = "GC-2024-118"
            d.attach(ProofFiles.localFile("receipt.png"))
            compare(child(input(d, "proofBox"), "proofTitle").text, "receipt.png")
            compare(child(input(d, "proofBox"), "proofHint").text, "Click to choose a different file")
            verify(!send.enabled, "not without the tick")
            const ack = input(d, "ack")
            verify(ack.text.indexOf("<b>\u2068\u20b16,000.00\u2069</b> from our <b>\u2068GCash (front desk)\u2069</b>") >= 0, ack.text)
            ack.checked = true
            verify(send.enabled)
            press(send)
            tryCompare(d, "opened", false, 5000)

            tryCompare(child(child(page, "notice"), "label"), "text", "Refund recorded. We have emailed the customer your reference.")
            waitLoaded()
            verify(cardWhere(r => r.id === "rf_1008") === null, "it left the owed tab")
            tryCompare(Console, "owedRefunds", owed - 1)
            const sent = TestPlatform.requestsTo("/tenant/refunds/rf_1008/settle")
            compare(sent.length, 1)
            verify(sent[0].headers["content-type"].indexOf("multipart/form-data; boundary=----BrivelBoundary") === 0)
            // The notice goes when a tab is pressed.
            press(child(page, "tab_completed"))
            compare(Refunds.notice, "")
            waitLoaded()
            compare(cards()[0].record.id, "rf_1008")
            compare(child(cardOf("rf_1008"), "provenance").item.verb, "Refund sent")
        }

        function test_decline_with_a_reason() {
            const d = openFor("rf_1006")
            child(d.footer, "noRefundButton").clicked()
            compare(d.mode, "decline")
            compare(child(d.header, "title").text, "No refund for this booking")
            verify(!input(d, "sendForm").visible && !input(d, "proof").visible && !input(d, "ack").visible)
            verify(child(input(d, "recorded"), "recorded") !== null)
            verify(input(d, "recorded").text.indexOf("This decision is recorded against <b>") === 0)
            const decline = child(d.footer, "declineButton")
            verify(!decline.enabled)
            area(d, "reason").text = "   "
            verify(!decline.enabled, "blanks are no reason")
            area(d, "reason").text = "You moved the stay to February instead.\nThe amount you paid covers the new dates."
            verify(decline.enabled)
            settle(d)
            verify(!d.contentItem.overflows, "the decline form fits: " + d.contentItem.contentHeight + " in " + d.contentItem.height)
            press(decline)
            tryCompare(d, "opened", false, 5000)
            tryCompare(Refunds, "notice", "Recorded. We have emailed the customer your reason.")
            const body = JSON.parse(TestPlatform.requestsTo("/tenant/refunds/rf_1006/decline")[0].body)
            compare(body.reason, "You moved the stay to February instead.\nThe amount you paid covers the new dates.")
            verify(TestPlatform.requestsTo("/tenant/refunds/rf_1006/settle").length === 0)
        }

        // Deciding on a refund further down a scrolled page: the outcome
        // comes into view.
        function test_outcome_in_view_after_acting_further_down() {
            root.height = 600
            const open = cards().filter(c => shows(c, "settleButton"))
            verify(open.length > 0, "a refund to decide on")
            const last = open[open.length - 1]
            scrollToEnd(page.scroller, last)
            verify(page.scroller.contentY > 200, "the page scrolled down")
            const d = openFor(last.record.id)
            if (d.mode !== "decline")
                child(d.footer, "noRefundButton").clicked()
            area(d, "reason").text = "The stay was moved, not cancelled."
            press(child(d.footer, "declineButton"))
            tryCompare(d, "opened", false, 5000)
            const notice = child(page, "notice")
            tryVerify(() => notice.visible && shownIn(page.scroller, notice), 3000, "the outcome is in view")
        }

        // Nothing is due under the policy: the dialog opens to decline, and
        // Back still offers the send form.
        function test_nothing_due_opens_in_decline_mode() {
            TestPlatform.answer("GET", "/tenant/refunds", 200, listOf([{
                id: "z1", status: "pending", actionable: true, policy_amount: 0, amount_paid: 4500,
                contact_email: "ron@example.ph", entity_name: "Sunset Cabana" }]))
            Refunds.refresh()
            tryVerify(() => !Refunds.loading && Refunds.items.length === 1 && Refunds.items[0].id === "z1")
            compare(child(cards()[0], "settleButton").text, "Decide on this refund")
            const d = openFor("z1")
            compare(d.mode, "decline")
            compare(child(d.contentItem, "policyHeading").text, "Nothing due under your policy")
            compare(input(d, "amount").text, "")
            child(d.footer, "backButton").clicked()
            compare(d.mode, "send")
            verify(input(d, "sendForm").visible)
        }

        // ---- the form's checks ------------------------------------------------

        function test_variance_and_overpaid() {
            TestPlatform.answer("GET", "/tenant/refunds", 200, listOf([{
                id: "v1", status: "pending", actionable: true, policy_amount: 750, amount_paid: 1000,
                contact_email: "ann@example.ph", _policy: "ignored" }]))
            TestPlatform.answer("POST", "/tenant/refunds/v1/settle", 200, { success: true }, 0, 1)
            Refunds.refresh()
            tryVerify(() => !Refunds.loading && Refunds.items.length === 1 && Refunds.items[0].id === "v1")
            const d = openFor("v1")
            compare(input(d, "amount").text, "750")
            fill(d, "750.00")
            const variance = input(d, "variance")
            const send = child(d.footer, "sendButton")
            verify(!variance.visible)
            verify(send.enabled)
            input(d, "amount").text = "749.99"
            verify(variance.visible)
            compare(child(variance, "area").parent !== null, true)
            verify(!send.enabled, "a different amount needs its reason")
            area(d, "variance").text = "Kept the transfer fee.\nAgreed on the phone."
            verify(send.enabled)
            const mail = child(child(d.contentItem, "mailLine"), "bulletText").text
            verify(mail.indexOf("sent \u2068\u20b1749.99\u2069,") >= 0, mail)

            // Above both the policy and what was paid: the warning, no note.
            input(d, "amount").text = "1000.01"
            verify(child(d.contentItem, "overpaid").visible)
            compare(child(child(d.contentItem, "overpaid"), "label").text,
                    "That is more than the \u2068\u20b11,000.00\u2069 this customer paid.")
            verify(!variance.visible)
            verify(!send.enabled)

            // A note left behind when the amount goes back is neither shown nor sent.
            input(d, "amount").text = "750"
            verify(!variance.visible && !child(d.contentItem, "overpaid").visible)
            compare(area(d, "variance").text, "Kept the transfer fee.\nAgreed on the phone.")
            verify(send.enabled)
            press(send)
            tryCompare(d, "opened", false, 5000)
            const body = TestPlatform.requestsTo("/tenant/refunds/v1/settle")[0].body
            verify(body.indexOf("name=\"variance_note\"") < 0, "no variance part")
            verify(body.indexOf("Kept the transfer fee") < 0)
        }

        function test_amount_that_does_not_read() {
            const d = openFor("rf_1008")
            fill(d, "6,000")
            verify(!d.chk.valid)
            compare(d.amountShown, "")
            verify(input(d, "ack").text.indexOf("<b>this refund</b>") >= 0)
            verify(child(child(d.contentItem, "mailLine"), "bulletText").text.indexOf("sent the refund,") >= 0)
            verify(!child(d.footer, "sendButton").enabled)
        }

        function test_proof_files() {
            const d = openFor("rf_1008")
            const box = input(d, "proofBox")
            d.attach(ProofFiles.localFile("receipt.pdf"))
            compare(d.proofName, "receipt.pdf")
            compare(input(d, "fileError").text, "")
            // A refused file drops the one accepted before.
            d.attach(ProofFiles.localFile("png-named.pdf"))
            compare(d.proofUrl, "")
            compare(child(box, "proofTitle").text, "Attach the transfer receipt")
            compare(input(d, "fileError").text,
                    "That file ends in .pdf but is a PNG image. Attach the original receipt, or rename the file to end in .png.")
            d.attach(ProofFiles.localFile("over-cap.png"))
            compare(input(d, "fileError").text, "That file is over 10 MB. Attach a smaller image or PDF.")
            d.attach(ProofFiles.localFile("photo.gif"))
            compare(input(d, "fileError").text, "Please attach a JPEG, PNG, WebP or PDF file.")
            d.attach(ProofFiles.localFile("at-cap.png"))
            compare(input(d, "fileError").text, "")
            verify(!input(d, "fileError").visible)
            compare(d.proofName, "at-cap.png")
        }

        // The picker lists what the console accepts in any case, offers all
        // files beside, opens in a folder of the user's, and what it gives
        // is judged as any picked file.
        function test_proof_picker() {
            const d = openFor("rf_1008")
            const picker = d.picker
            // A folder of receipts: names in either case, one without an ending.
            const receipt = ProofFiles.localFile("IMG_0001.JPG")
            for (const name of ["RECEIPT.PDF", "photo.heif", "screenshot", "photo.gif", "receipt.png"])
                ProofFiles.localFile(name)
            const folder = receipt.substring(0, receipt.lastIndexOf("/"))
            press(input(d, "proofBox"))
            tryCompare(picker, "opened", true)
            verify(picker.folder.toString() !== "", "a start folder")
            verify(picker.folder.toString().indexOf("file:///") === 0, "an absolute folder, never the working one")
            compare(picker.files.folder, picker.folder, "the folder listed is that one")
            compare(picker.folder, Refunds.proofFolder())
            verify(picker.width >= d.width && picker.height >= d.height, "at least the dialog under it")
            verify(picker.modal && picker.dim)
            compare(picker.background.radius, Theme.radiusLg)
            tryVerify(() => !picker.bodyArea.overflows, 2000, "the list scrolls, not the picker's body")
            const names = () => {
                const out = []
                for (let i = 0; i < picker.files.count; ++i)
                    out.push(picker.files.get(i, "fileName"))
                return out.sort()
            }
            picker.folder = folder
            // The fixtures' folder may hold other tests' files too.
            const listed = (name) => names().indexOf(name) >= 0
            tryVerify(() => picker.listed && listed("IMG_0001.JPG"))
            for (const name of ["IMG_0001.JPG", "RECEIPT.PDF", "photo.heif", "receipt.png"])
                verify(listed(name), name + " is a receipt")
            for (const name of ["screenshot", "photo.gif"])
                verify(!listed(name), name + " is not listed as a receipt")
            const filterBox = child(picker.contentItem, "filterBox")
            compare(filterBox.displayText, "Receipts: images and PDF")
            // The filter's text fits its box.
            verify(child(filterBox, "shown").implicitWidth <= child(filterBox, "shown").width + 0.5)
            filterBox.activated(1)
            tryVerify(() => listed("screenshot"))
            verify(listed("photo.gif") && listed("IMG_0001.JPG"))

            // A file without an ending is taken by the keyboard; its content decides.
            picker.list.forceActiveFocus()
            for (let i = 0; i < picker.files.count; ++i)
                if (picker.files.get(i, "fileName") === "screenshot")
                    picker.list.currentIndex = i
            verify(child(picker.footer, "acceptButton").enabled)
            keyClick(Qt.Key_Return)
            tryCompare(picker, "opened", false)
            verify(d.opened, "the settle dialog stays")
            compare(d.proofName, "screenshot")
            compare(input(d, "fileError").text, "")

            // Opened again: in the user's folder still, the last one when none.
            press(input(d, "proofBox"))
            tryCompare(picker, "opened", true)
            compare(picker.folder, Refunds.proofFolder())
            keyClick(Qt.Key_Escape)
            tryCompare(picker, "opened", false)
            verify(d.opened, "Escape closes the picker alone")
        }

        // The choice is kept by the channel's id when the list comes again
        // in another order; a hidden channel says so; with no channel nothing
        // can be sent.
        function test_channels() {
            const d = openFor("rf_1008")
            const box = input(d, "methodBox")
            compare(box.count, 6)
            compare(box.model[4], "BDO checking (old) (hidden from customers)")
            box.currentIndex = 2
            box.activated(2)
            compare(d.methodId, "pm_102")
            const methods = Refunds.methods
            const reversed = []
            for (let i = methods.length - 1; i >= 0; --i)
                reversed.push(methods[i])
            TestPlatform.answer("GET", "/tenant/payment-methods", 200, { success: true, data: reversed }, 0, 1)
            Refunds.loadMethods()
            tryVerify(() => Refunds.methods.length === 5 && Refunds.methods[0].id === "pm_105")
            compare(d.methodId, "pm_102")
            compare(box.currentIndex, 4)
            compare(child(box, "shown").text, "BPI savings")
            verify(input(d, "ack").text.indexOf("from our <b>\u2068BPI savings\u2069</b>") >= 0)

            // Only hidden channels: the first is chosen and says it is hidden.
            d.close()
            tryCompare(d, "opened", false)
            TestPlatform.answer("GET", "/tenant/payment-methods", 200, { success: true, data: [
                { id: "h1", label: "Old GCash", is_active: false }, { id: "h2", label: "Old BPI", is_active: false }] }, 0, 1)
            const again = openFor("rf_1008")
            tryCompare(again, "methodId", "h1")
            compare(child(box, "shown").text, "Old GCash (hidden from customers)")

            // No channels: only the prompt, and nothing to send.
            again.close()
            tryCompare(again, "opened", false)
            TestPlatform.answer("GET", "/tenant/payment-methods", 200, { success: true, data: [] }, 0, 1)
            const none = openFor("rf_1008")
            tryCompare(Refunds.methods, "length", 0)
            fill(none, "6000")
            compare(box.count, 1)
            compare(none.methodId, "")
            compare(child(box, "shown").text, "Choose an account\u2026")
            verify(!child(none.footer, "sendButton").enabled)
        }

        // ---- a slow, a refused and a lost upload --------------------------------

        function test_slow_upload_then_failure() {
            TestPlatform.answer("POST", "/tenant/refunds/rf_1008/settle", 409,
                                { success: false, error: "This refund has already been closed." }, 800, 1)
            const d = openFor("rf_1008")
            fill(d, "6000")
            child(d.footer, "sendButton").clicked()
            verify(d.busy)
            keyClick(Qt.Key_Escape)
            verify(d.opened, "Escape does not close it")
            press(root, 4, 4)
            verify(d.opened, "nor a press outside")
            verify(!child(d.header, "closeButton").enabled)
            verify(!child(d.footer, "noRefundButton").enabled)
            verify(child(d.footer, "sendButton").busy)
            verify(!child(d.footer, "actionError").visible)
            tryVerify(() => !d.busy, 5000)
            tryCompare(child(d.footer, "actionError"), "text", "This refund has already been closed.")
            verify(child(d.footer, "actionError").visible)
            verify(d.opened)
            compare(input(d, "reference").text, "GC-2024-118", "the form as it was")

            // A mode switch clears the error; the next opening starts fresh.
            child(d.footer, "noRefundButton").clicked()
            compare(Refunds.actionError, "")
            d.close()
            tryCompare(d, "opened", false)
            const again = openFor("rf_1008")
            compare(again.mode, "send")
            compare(input(again, "amount").text, "6000")
            compare(input(again, "reference").text, "")
            compare(again.proofUrl, "")
            verify(!input(again, "ack").checked)
            compare(area(again, "reason").text, "")
            verify(!child(again.footer, "actionError").visible)
        }

        function test_lost_upload() {
            TestPlatform.drop("POST", "/tenant/refunds/rf_1008/settle")
            const d = openFor("rf_1008")
            fill(d, "6000")
            child(d.footer, "sendButton").clicked()
            tryVerify(() => !d.busy, 10000)
            compare(child(d.footer, "actionError").text, "Couldn't reach Velm. Check your internet connection and try again.")
            verify(d.opened)
            compare(Refunds.notice, "")
        }

        function test_success_for_another_refund_leaves_it_open() {
            const d = openFor("rf_1008")
            d.succeeded("rf_1007")
            verify(d.opened)
            d.succeeded("rf_1008")
            tryCompare(d, "opened", false)
        }

        // ---- layout and keyboard ----------------------------------------------

        function test_narrow_dialog_is_one_column() {
            const d = openFor("rf_1008")
            compare(input(d, "sendForm").columns, 2)
            verify(!d.contentItem.overflows || d.height >= 0.92 * root.height - 1)
            d.close()
            tryCompare(d, "opened", false)
            root.width = 560
            root.height = 680
            const narrow = openFor("rf_1008")
            verify(narrow.width <= 560)
            compare(input(narrow, "sendForm").columns, 1)
        }

        // At the smallest window, by keyboard alone: the button, the form,
        // the proof box, the tick and the send button.
        function test_settle_by_keyboard() {
            root.width = 1024
            root.height = 680
            waitBuilt()
            const button = child(cardOf("rf_1008"), "settleButton")
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            const d = dialog()
            tryCompare(d, "opened", true)
            tryVerify(() => d.methodId === "pm_101")
            settle(d)
            tab()   // the close button
            verify(child(d.header, "closeButton").activeFocus)
            tab()
            verify(input(d, "amount").field.activeFocus, "then the amount")
            tab()
            verify(input(d, "sentOn").field.activeFocus, "the date")
            tab()
            verify(input(d, "methodBox").activeFocus, "the channel")
            keyClick(Qt.Key_Down)
            compare(d.methodId, "pm_102", "Down chooses the next channel")
            tab()
            verify(input(d, "reference").field.activeFocus, "the reference")
            keyClick(Qt.Key_R)
            keyClick(Qt.Key_1)
            tab()
            const box = input(d, "proofBox")
            verify(box.activeFocus, "the proof box")
            verify(child(box, "focusRing").visible)
            // The picker itself is the system's; the test hands over its file.
            d.attach(ProofFiles.localFile("receipt.pdf"))
            tab()
            const ack = input(d, "ack")
            verify(child(ack, "box").activeFocus, "the tick")
            verify(child(ack, "focusRing").visible)
            keyClick(Qt.Key_Space)
            verify(ack.checked)
            const send = child(d.footer, "sendButton")
            verify(send.enabled)
            tab()
            verify(send.activeFocus || child(d.footer, "noRefundButton").activeFocus, "then the buttons")
            if (!send.activeFocus)
                tab()
            verify(send.activeFocus)
            const focused = send.mapToItem(root, 0, 0)
            verify(focused.y + send.height <= root.height, "the send button is in view")
            keyClick(Qt.Key_Return)
            tryCompare(d, "opened", false, 5000)
            const body = TestPlatform.requestsTo("/tenant/refunds/rf_1008/settle")[0].body
            verify(body.indexOf("name=\"method_id\"\r\n\r\npm_102\r\n") >= 0, "sent from the channel chosen")
            verify(body.indexOf("name=\"reference_no\"\r\n\r\nr1\r\n") >= 0)
        }

        function test_escape_closes_when_idle() {
            const d = openFor("rf_1007")
            keyClick(Qt.Key_Escape)
            tryCompare(d, "opened", false)
        }
    }
}
