import QtQuick
import QtTest
import BrivelApp
import BrivelApp.Backend

// One booking row on its own: its faces by action, the facts of the table
// line and the card, the indents, what a press opens, and the busy state.
Item {
    id: root
    width: 1500
    height: 400

    Component {
        id: rowComponent
        ReservationRow { width: 1400 }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: test
        name: "ReservationRow"
        when: windowShown

        function init() {
            failOnWarning(/./)
        }

        function find(item, name) {
            const found = findChild(item, name)
            verify(found !== null, "no " + name)
            return found
        }
        function make(props) {
            const row = createTemporaryObject(rowComponent, root, props === undefined ? {} : props)
            verify(row !== null)
            return row
        }
        function spy(row, signalName) {
            return createTemporaryObject(spyComponent, test, { target: row, signalName: signalName })
        }
        function plain(text) {
            return String(text).replace(/[\u2068\u2069]/g, "")
        }
        function booking(extra) {
            const r = { id: "vlm-4801-3c59dc04", _ref: "VLM-4801", _who: "Bianca Soriano", guest_phone: "+63 917 555 0101",
                        _when: "2025-03-14 14:00", num_guests: 4, _amount: "\u20b118,500", _payLabel: "Paid to you",
                        _payTone: "green", _statusLabel: "Confirmed", _statusTone: "green", _action: "check_in" }
            for (const k in extra)
                r[k] = extra[k]
            return r
        }

        function test_faces_data() {
            return [
                { tag: "verify", action: "verify", text: "Verify", icon: "shield-check", variant: "primary", signal: "verify" },
                { tag: "release", action: "release", text: "Release slot", icon: "calendar-x", variant: "secondary", signal: "release" },
                { tag: "check in", action: "check_in", text: "Check In", icon: "circle-check", variant: "secondary", signal: "checkIn" },
                { tag: "complete", action: "complete", text: "Mark completed", icon: "flag", variant: "secondary", signal: "complete" },
                { tag: "none", action: "", text: "" },
                { tag: "unknown", action: "frobnicate", text: "" },
            ]
        }
        function test_faces(data) {
            const row = make({ r: booking({ _action: data.action }) })
            const cell = find(row, "tableAction")
            const button = find(cell, "actionButton")
            compare(button.visible, data.text !== "")
            compare(find(cell, "dash").visible, data.text === "")
            if (data.text === "") {
                compare(find(cell, "dash").text, "\u2014")
                return
            }
            compare(button.text, data.text)
            compare(button.iconName, data.icon)
            compare(button.variant, data.variant)
            compare(button.height, 36)
            compare(button.font.pixelSize, Theme.fontSm)
            const fired = spy(row, data.signal)
            const opened = spy(row, "openDetail")
            mouseClick(button)
            compare(fired.count, 1)
            if (data.signal !== "verify")
                compare(fired.signalArguments[0][0].id, "vlm-4801-3c59dc04", "the row's record goes with it")
            compare(opened.count, 0, "a press on the action never opens the booking")
        }

        // No record at all: blanks, 0 guests, grey pills and the dash, and
        // not one warning.
        function test_default_record() {
            const wide = make()
            compare(find(wide, "refLink").text, "")
            verify(!find(wide, "nameLine").visible)
            compare(find(wide, "whenCell").text, "")
            compare(find(wide, "guestsText").text, "0")
            compare(find(wide, "amountCell").text, "")
            compare(find(wide, "payChip").text, "")
            verify(findChild(wide, "reviewLine") === null, "no review line")
            verify(find(find(wide, "statusChip"), "dot").visible)
            verify(find(find(wide, "tableAction"), "dash").visible)
            compare(wide.height, 60)
            const narrow = make({ wide: false })
            compare(find(narrow, "cardTitle").text, "")
            compare(plain(find(narrow, "cardDetails").text), "0 guests \u00b7 ")
            verify(find(find(narrow, "cardAction"), "dash").visible)
        }

        function test_guest_words_data() {
            return [
                { tag: "one", guests: 1, text: "1 guest" },
                { tag: "none", guests: 0, text: "0 guests" },
                { tag: "missing", guests: undefined, text: "0 guests" },
                { tag: "two", guests: 2, text: "2 guests" },
                { tag: "text", guests: "3", text: "3 guests" },
            ]
        }
        function test_guest_words(data) {
            const r = booking({ num_guests: data.guests })
            const card = make({ r: r, wide: false })
            compare(plain(find(card, "cardDetails").text), "2025-03-14 14:00 \u00b7 " + data.text + " \u00b7 VLM-4801")
            const line = make({ r: r })
            compare(find(line, "guestsText").text, data.text.split(" ")[0], "the table shows the bare number")
        }

        function test_name_and_phone_data() {
            return [
                { tag: "name and phone", who: "Bianca Soriano", phone: "+63 917 555 0101", line: "Bianca Soriano  +63 917 555 0101", shown: true },
                { tag: "name alone", who: "Bianca Soriano", phone: "", line: "Bianca Soriano", shown: true },
                { tag: "phone without a name", who: "", phone: "+63 917 555 0101", line: "", shown: false },
            ]
        }
        function test_name_and_phone(data) {
            const row = make({ r: booking({ _who: data.who, guest_phone: data.phone }) })
            const line = find(row, "nameLine")
            compare(line.visible, data.shown)
            if (data.shown)
                compare(plain(line.text), data.line)
            const card = make({ r: booking({ _who: data.who, guest_phone: data.phone }), wide: false })
            verify(plain(find(card, "cardTitle").text).indexOf("+63") < 0, "the card never shows the phone")
            if (data.who === "") {
                compare(find(card, "cardTitle").text, "2025-03-14 14:00")
                verify(plain(find(card, "cardDetails").text).startsWith("4 guests"))
            }
        }

        // Stepped in under a group: the name goes, and every later cell keeps
        // its place because the first one narrows by what the margin grows.
        // (At the width where every column has just the width it wants:
        // margins, seven gaps, the widest action and the columns.)
        readonly property int fittedWidth: 2 * 20 + 7 * 16 + 158 + (190 + 140 + 56 + 96 + 150 + 130)
        function test_indents_data() {
            return [
                { tag: "alone", indent: 0, pad: 20, first: 190, card: 16 },
                { tag: "under a header", indent: 1, pad: 44, first: 166, card: 32 },
                { tag: "under a package band", indent: 2, pad: 68, first: 142, card: 48 },
            ]
        }
        function test_indents(data) {
            const row = make({ r: booking(), indent: data.indent, width: fittedWidth })
            compare(row.leftPad, data.pad)
            compare(find(row, "tableLine").x, data.pad)
            compare(find(row, "reservationCell").width, data.first)
            compare(find(row, "whenCell").mapToItem(row, 0, 0).x, 20 + 190 + 16)
            compare(find(row, "nameLine").visible, data.indent === 0)
            const card = make({ r: booking(), indent: data.indent, wide: false })
            compare(find(card, "card").x, data.card)
            compare(find(card, "cardTitle").text, data.indent === 0 ? "Bianca Soriano" : "2025-03-14 14:00")
            compare(plain(find(card, "cardDetails").text).startsWith("4 guests"), data.indent > 0)
        }

        // A wider row gives its spare width to the reservation's column
        // first (the name and phone), up to its most; the other columns keep
        // their order, each after the one before.
        function test_spare_width_goes_to_the_reservation_first() {
            const fitted = make({ r: booking(), width: fittedWidth })
            const wider = make({ r: booking(), width: fittedWidth + 200 })
            compare(find(wider, "reservationCell").width, 190 + 200)
            compare(find(wider, "whenCell").width, find(fitted, "whenCell").width, "the next column keeps its width")
            const widest = make({ r: booking(), width: 1920 })
            const cells = ["reservationCell", "whenCell", "guestsCell", "amountCell", "paymentCell", "statusCell"]
            let right = 0
            for (const name of cells) {
                const x = find(widest, name).mapToItem(widest, 0, 0).x
                verify(x >= right, name + " stands after the one before")
                right = x + find(widest, name).width
            }
            verify(find(widest, "reservationCell").width > find(fitted, "reservationCell").width + 200)
            verify(right <= find(widest, "tableAction").mapToItem(widest, 0, 0).x - 16, "the action keeps its room")
        }

        function test_reviewer_line_opens_the_booking() {
            const r = booking({ _reviewLine: "Verified by Andrea Reyes (tenant admin), at the front desk of the Garden Villa" })
            const row = make({ r: r })
            const link = find(row, "reviewLink")
            verify(find(row, "reviewLine").visible)
            verify(link.width <= 130)
            verify(link.truncated)
            const opened = spy(row, "openDetail")
            mouseClick(link)
            compare(opened.count, 1)
            compare(opened.signalArguments[0][0], r)
            verify(findChild(make({ r: booking() }), "reviewLine") === null, "no review, the chip alone")
        }

        // Wide, a press on a fact does nothing; narrow, anywhere but the
        // action opens the booking.
        function test_presses() {
            const wide = make({ r: booking() })
            const opened = spy(wide, "openDetail")
            for (const name of ["whenCell", "amountCell", "payChip", "statusChip", "guestsCell"])
                mouseClick(find(wide, name))
            mouseClick(wide, wide.width - 400, wide.height / 2)
            compare(opened.count, 0)
            mouseClick(find(wide, "refLink"))
            compare(opened.count, 1)

            const card = make({ r: booking(), wide: false })
            const tapped = spy(card, "openDetail")
            for (const name of ["cardStatusChip", "cardPayChip", "cardDetails", "cardTitle"])
                mouseClick(find(card, name))
            mouseClick(card, card.width / 2, 4)
            compare(tapped.count, 5)
            mouseClick(find(find(card, "cardAction"), "actionButton"))
            compare(tapped.count, 5)
        }

        function test_busy() {
            const row = make({ r: booking({ _action: "release" }), busy: true })
            const button = find(find(row, "tableAction"), "actionButton")
            verify(!button.enabled)
            verify(find(button, "spinner").visible)
            verify(!find(button, "icon").visible)
            compare(button.text, "Release slot")
            compare(button.opacity, 1)
            const released = spy(row, "release")
            mouseClick(button)
            compare(released.count, 0)
            const none = make({ r: booking({ _action: "" }), busy: true })
            verify(find(find(none, "tableAction"), "dash").visible)
        }

        function test_hover_fills_the_row() {
            const row = make({ r: booking() })
            compare(row.color, Theme.panel)
            mouseMove(row, 300, 20)
            tryCompare(row, "color", Theme.panel2)
            mouseMove(root, 5, root.height - 5)
            tryCompare(row, "color", Theme.panel)
        }

        function test_never_lower_than_60() {
            compare(make({ r: { _ref: "X" } }).height, 60)
            verify(make({ r: booking({ _reviewLine: "Verified by A" }) }).height >= 60)
        }
    }
}
