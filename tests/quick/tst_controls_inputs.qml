import QtQuick
import QtTest
import BrivelApp

// Text fields, the byte-capped text area and check rows.
Item {
    id: root
    width: 600
    height: 600

    Component { id: fieldComp; VelmField { width: 320 } }
    Component { id: areaComp; VelmTextArea { width: 320 } }
    Component { id: checkComp; CheckRow { width: 320 } }
    Component { id: spyComp; SignalSpy {} }
    // Puts a text on the clipboard the way a user's copy does.
    TextEdit { id: clipboardSource; visible: false }

    TestCase {
        name: "ControlsInputs"
        when: windowShown

        function colorIs(actual, expected, what) {
            verify(Qt.colorEqual(actual, expected), what + ": got " + actual + ", want " + expected)
        }

        function copyToClipboard(text) {
            clipboardSource.text = text
            clipboardSource.selectAll()
            clipboardSource.copy()
        }

        // ---- VelmField -----------------------------------------------------

        function test_field_without_label_is_the_field_alone() {
            const f = createTemporaryObject(fieldComp, root)
            compare(f.implicitHeight, Theme.touch)
            verify(!f.children[0].visible)
            f.label = "Email"
            verify(f.children[0].visible)
            tryVerify(() => f.implicitHeight > Theme.touch + 6)
        }

        function test_password_field_and_toggle() {
            const f = createTemporaryObject(fieldComp, root, { password: true, inputHints: Qt.ImhEmailCharactersOnly, x: 20, y: 20 })
            const input = findChild(f, "input")
            const toggle = findChild(f, "revealToggle")
            compare(input.echoMode, TextInput.Password)
            compare(input.rightPadding, 48)
            verify(toggle.visible)
            compare(toggle.width, 44)
            compare(toggle.height, input.height)
            verify(!toggle.activeFocusOnTab)
            compare(input.inputMethodHints,
                    Qt.ImhEmailCharactersOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText)
            compare(findChild(f, "revealIcon").name, "eye")

            // Empty text: the toggle still works.
            mouseClick(toggle)
            verify(f.revealed)
            compare(input.echoMode, TextInput.Normal)
            compare(findChild(f, "revealIcon").name, "eye-off")
            compare(input.inputMethodHints & Qt.ImhSensitiveData, Qt.ImhSensitiveData,
                    "still sensitive while revealed")
            mouseClick(toggle)
            verify(!f.revealed)
            compare(input.echoMode, TextInput.Password)

            // Switching `password` off at run time changes everything at once.
            f.password = false
            compare(input.echoMode, TextInput.Normal)
            compare(input.rightPadding, 14)
            verify(!toggle.visible)
            compare(input.inputMethodHints, Qt.ImhEmailCharactersOnly)
        }

        // The mask is the interface font's bullet (U+2022), not the
        // platform's mask character (a heavy black circle here).
        function test_password_mask_is_the_interface_bullet() {
            const f = createTemporaryObject(fieldComp, root, { password: true, text: "secret" })
            compare(findChild(f, "input").passwordCharacter, "\u2022")
            compare(findChild(f, "input").displayText, "\u2022".repeat(6))
        }

        function test_revealed_preset() {
            const shown = createTemporaryObject(fieldComp, root, { password: true, revealed: true })
            compare(findChild(shown, "input").echoMode, TextInput.Normal)
            const plain = createTemporaryObject(fieldComp, root, { password: false, revealed: true })
            compare(findChild(plain, "input").echoMode, TextInput.Normal)
            verify(!findChild(plain, "revealToggle").visible)
            compare(findChild(plain, "input").inputMethodHints, Qt.ImhNone)
        }

        function test_field_enter_and_focus_border() {
            const f = createTemporaryObject(fieldComp, root, { x: 20, y: 20 })
            const spy = createTemporaryObject(spyComp, root, { target: f, signalName: "accepted" })
            const input = findChild(f, "input")
            compare(input.background.border.width, 1)
            f.field.forceActiveFocus()
            compare(input.background.border.width, 2)
            colorIs(input.background.border.color, Theme.brand, "focused border")
            keyClick(Qt.Key_Return)
            compare(spy.count, 1, "Return in an empty field")
            keyClick("a")
            keyClick(Qt.Key_Enter)
            compare(spy.count, 2)
            compare(f.text, "a")
        }

        // ---- VelmTextArea --------------------------------------------------

        function test_area_rows_data() {
            return [ { tag: "2", rows: 2, h: 68 }, { tag: "3", rows: 3, h: 90 }, { tag: "4", rows: 4, h: 112 } ]
        }
        function test_area_rows(d) {
            const a = createTemporaryObject(areaComp, root, { rows: d.rows })
            const area = findChild(a, "area")
            tryCompare(area, "height", d.h)
            a.text = "1\n2\n3\n4\n5\n6\n7\n8"
            tryVerify(() => area.height > d.h, 1000, "grows with its lines")
        }

        function test_area_label_hint_helper() {
            const a = createTemporaryObject(areaComp, root, { hint: "(optional)" })
            verify(!a.children[0].visible, "no label row, hint or not")
            const bare = a.implicitHeight
            compare(bare, Math.max(findChild(a, "area").implicitHeight, 90), "the area alone, no gap above or below")
            a.helper = "Shown to the customer."
            tryVerify(() => a.implicitHeight > bare)
        }

        // A placeholder longer than the area wraps inside it, and the area
        // grows to hold it; typing hides it and keeps the room.
        function test_area_placeholder_wraps() {
            const a = createTemporaryObject(areaComp, root, { rows: 2,
                placeholder: "Tell the customer what happens next: the new date, what they owe, and whom to call if it does not suit them" })
            const area = findChild(a, "area")
            const placeholder = findChild(a, "placeholder")
            verify(placeholder.visible)
            colorIs(placeholder.color, Theme.dim, "placeholder colour")
            tryVerify(() => placeholder.lineCount > 2, 1000, "it wraps")
            compare(placeholder.truncated, false)
            compare(placeholder.x + placeholder.width, area.width - area.rightPadding, "inside the area's padding")
            tryVerify(() => area.height >= placeholder.implicitHeight + 24, 1000, "the area holds every line")
            const held = area.height
            area.forceActiveFocus()
            keyClick("a")
            verify(!placeholder.visible)
            compare(area.height, held, "the first key typed does not make the area jump")
        }

        // Tab and Shift+Tab move the focus on and back; nothing is typed.
        Component {
            id: areaBetweenComp
            Column {
                width: 320
                spacing: 8
                property alias before: beforeButton
                property alias area: middle
                property alias after: afterButton
                VelmButton { id: beforeButton; text: "Before" }
                VelmTextArea { id: middle; width: 320; text: "Line one" }
                VelmButton { id: afterButton; text: "After" }
            }
        }
        function test_area_tab_moves_focus() {
            const c = createTemporaryObject(areaBetweenComp, root, { x: 20, y: 20 })
            const area = findChild(c.area, "area")
            area.forceActiveFocus()
            area.cursorPosition = area.length
            keyClick(Qt.Key_Tab)
            verify(c.after.activeFocus, "Tab moves on")
            verify(c.after.visualFocus, "with the keyboard focus ring")
            compare(c.area.text, "Line one", "no tab character typed")
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(area.activeFocus, "Shift+Tab comes back")
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(c.before.activeFocus, "and goes on back")
            compare(c.area.text, "Line one")
            area.forceActiveFocus()
            keyClick(Qt.Key_Return)
            keyClick("x")
            compare(c.area.text, "Line one\nx", "Return still breaks the line")
        }

        // Inside a scrolling body, the body follows the caret while typing,
        // so a new line is never typed out of sight.
        Component {
            id: scrolledAreaComp
            Flickable {
                id: body
                width: 360
                height: 160
                clip: true
                contentWidth: width
                contentHeight: column.implicitHeight
                property alias area: inner
                Column {
                    id: column
                    width: body.width
                    spacing: 12
                    Rectangle { width: 1; height: 60; color: "transparent" }
                    VelmTextArea { id: inner; width: 320; rows: 2 }
                    Rectangle { width: 1; height: 200; color: "transparent" }
                }
            }
        }
        function test_area_body_follows_the_caret() {
            const body = createTemporaryObject(scrolledAreaComp, root, { x: 20, y: 20 })
            const area = findChild(body.area, "area")
            area.forceActiveFocus()
            for (let line = 1; line <= 12; ++line) {
                keyClick(String(line % 10))
                const r = area.mapToItem(body.contentItem, area.cursorRectangle.x, area.cursorRectangle.y,
                                         area.cursorRectangle.width, area.cursorRectangle.height)
                verify(r.y >= body.contentY && r.y + r.height <= body.contentY + body.height,
                       "line " + line + ": caret at " + r.y + " in view " + body.contentY + "+" + body.height)
                keyClick(Qt.Key_Return)
            }
            verify(body.contentY > 100, "the body scrolled")
            // Back to the top with the keyboard: the body follows up again.
            keyClick(Qt.Key_Home, Qt.ControlModifier)
            compare(area.cursorPosition, 0)
            const top = area.mapToItem(body.contentItem, 0, area.cursorRectangle.y).y
            verify(top >= body.contentY, "caret in view at the top")
        }

        // A change that goes in as a paste would, at `cursor` of `text`.
        function test_cap_paste_data() {
            return [
                { tag: "2 bytes left, e-acute fits", text: "abc", max: 5, cursor: 3, paste: "é", want: "abcé", at: 4 },
                { tag: "2 bytes left, peso sign does not", text: "abc", max: 5, cursor: 3, paste: "₱", want: "abc", at: 3 },
                { tag: "3 bytes left, emoji does not", text: "abc", max: 6, cursor: 3, paste: "😀", want: "abc", at: 3 },
                { tag: "4 bytes left, emoji fits", text: "abc", max: 7, cursor: 3, paste: "😀", want: "abc😀", at: 5 },
                { tag: "exactly at the cap", text: "ab", max: 5, cursor: 2, paste: "₱", want: "ab₱", at: 3 },
                { tag: "middle of a full text", text: "abcdef", max: 6, cursor: 2, paste: "X", want: "abXcde", at: 3 },
                { tag: "tail of old text cut", text: "abcdef", max: 7, cursor: 2, paste: "XY", want: "abXYcde", at: 4 },
                { tag: "cut inside the pasted text", text: "abcd", max: 4, cursor: 2, paste: "XYZ", want: "abXY", at: 4 },
                { tag: "cap 0", text: "", max: 0, cursor: 0, paste: "hello", want: "", at: 0 },
            ]
        }
        function test_cap_paste(d) {
            const a = createTemporaryObject(areaComp, root, { maxBytes: d.max, text: d.text })
            const area = findChild(a, "area")
            compare(a.text, d.text)
            area.forceActiveFocus()
            area.cursorPosition = d.cursor
            copyToClipboard(d.paste)
            area.paste()
            compare(a.text, d.want)
            compare(area.cursorPosition, d.at)
        }

        function test_cap_typing_at_end() {
            const a = createTemporaryObject(areaComp, root, { maxBytes: 4, text: "abc", x: 20, y: 20 })
            const area = findChild(a, "area")
            area.forceActiveFocus()
            area.cursorPosition = 3
            keyClick("d")
            keyClick("e")
            keyClick("f")
            compare(a.text, "abcd")
            compare(area.cursorPosition, 4)
            // Return inserts a line break like any character, and is capped the same way.
            a.maxBytes = 5
            keyClick(Qt.Key_Return)
            compare(a.text, "abcd\n")
        }

        function test_cap_typing_in_the_middle() {
            const a = createTemporaryObject(areaComp, root, { maxBytes: 4, text: "abcd", x: 20, y: 20 })
            const area = findChild(a, "area")
            area.forceActiveFocus()
            area.cursorPosition = 1
            keyClick("x")
            compare(a.text, "axbc")
            compare(area.cursorPosition, 2)
        }

        function test_cap_on_write_and_on_cap_changes() {
            const a = createTemporaryObject(areaComp, root, { maxBytes: 7 })
            a.text = "₱₱₱"
            compare(a.text, "₱₱", "a write over the cap is cut at once")
            a.text = ""
            compare(a.text, "")

            a.text = "abcdef"
            a.maxBytes = 3
            compare(a.text, "abcdef", "lowering the cap cuts nothing until the next change")
            a.text = a.text + "g"
            compare(a.text, "abc")
            a.maxBytes = 100
            compare(a.text, "abc", "raising the cap brings nothing back")
        }

        function test_cap_zero_stays_empty() {
            const a = createTemporaryObject(areaComp, root, { maxBytes: 0, x: 20, y: 20 })
            const area = findChild(a, "area")
            a.text = "written"
            compare(a.text, "")
            area.forceActiveFocus()
            keyClick("z")
            compare(a.text, "")
            compare(area.cursorPosition, 0)
        }

        // ---- CheckRow ------------------------------------------------------

        function test_check_row_taps_flip_once() {
            const c = createTemporaryObject(checkComp, root, { x: 20, y: 20, text: "I have received <b>₱1,200.00</b>" })
            const box = findChild(c, "box")
            const spots = [
                { what: "text", x: 200, y: c.height / 2 },
                { what: "margin", x: 4, y: 4 },
                { what: "box", x: box.x + 12 + box.width / 2, y: box.y + 12 + box.height / 2 },
            ]
            for (let i = 0; i < spots.length; ++i) {
                const before = c.checked
                mouseClick(c, spots[i].x, spots[i].y)
                compare(c.checked, !before, "one tap on the " + spots[i].what + " flips once")
            }
        }

        function test_check_row_looks() {
            const c = createTemporaryObject(checkComp, root, { text: "Confirm" })
            const box = findChild(c, "box")
            compare([box.width, box.height], [22, 22])
            verify(box.parent.children[1].x >= 22 + 10, "the text starts beside the box, not over it")
            colorIs(c.color, Theme.panel, "unchecked fill")
            colorIs(c.border.color, Theme.line, "unchecked border")
            compare(c.implicitHeight, box.implicitHeight + 24)
            c.checked = true
            colorIs(c.color, Theme.brandSoft, "checked fill, written by a page")
            colorIs(c.border.color, Theme.brandLine, "checked border")
            colorIs(box.indicator.color, Theme.brand, "checked box")

            c.bordered = false
            colorIs(c.color, "transparent", "bare row")
            compare(c.border.width, 0)
            tryCompare(c, "implicitHeight", box.implicitHeight)
            colorIs(box.indicator.color, Theme.brand, "bare box still draws checked")
            c.checked = false
            colorIs(box.indicator.color, Theme.panel, "bare box unchecked")
            compare(box.indicator.border.width, 1.5)
        }

        function test_check_row_bare_tap_and_wrap() {
            const c = createTemporaryObject(checkComp, root, { x: 20, y: 300, bordered: false,
                text: "Also free the slot so that other customers can book it again right away, without waiting" })
            const box = findChild(c, "box")
            tryVerify(() => c.implicitHeight > box.implicitHeight + 10, 1000, "the text wraps")
            compare(box.y, 0, "box stays beside the first line")
            mouseClick(c, 200, c.height - 4)
            verify(c.checked)
        }

        function test_check_row_escapes_outside_values() {
            const c = createTemporaryObject(checkComp, root)
            compare(c.escapeHtml("<b>Ana & 'Bo'</b> \"x\""),
                    "\u2068&lt;b&gt;Ana &amp; &#39;Bo&#39;&lt;/b&gt; &quot;x&quot;\u2069")
            compare(c.escapeHtml(1200.5), "\u20681200.5\u2069")
            compare(c.escapeHtml(undefined), "")
        }

        // A NUL in a customer's name used to end the styled line where it
        // stood: the amount and account after it were not drawn. What is laid
        // out now is the whole line, as wide as the same line without the NUL.
        function test_check_row_nul_in_a_name_keeps_its_line() {
            const line = (name) => "Received <b>\u20b11,200.00</b> from " + name + " into <b>BPI savings</b>"
            const c = createTemporaryObject(checkComp, root, { width: 560, bordered: false })
            const label = c.children[0].children[1]
            c.text = line(c.escapeHtml("Ana Cruz"))
            const whole = label.contentWidth
            c.text = line(c.escapeHtml("Ana\u0000 Cruz"))
            compare(label.lineCount, 1)
            fuzzyCompare(label.contentWidth, whole, 1)
            // Without the reader the same name blanks the rest of the line.
            c.text = line("Ana\u0000 Cruz")
            verify(label.contentWidth < whole - 50, "unread, the line is cut at the NUL: " + label.contentWidth)
        }
    }
}
