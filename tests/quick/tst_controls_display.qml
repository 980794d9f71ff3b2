import QtQuick
import QtTest
import BrivelApp
import BrivelApp.Backend
import "qrc:/qt/qml/BrivelApp/components/Values.js" as Values

// Chips, filter pills, count badges, notices, tiles, definition rows,
// section titles and the pager; and the shared readers of outside text.
Item {
    id: root
    width: 800
    height: 600

    Component { id: chipComp; Chip {} }
    Component { id: pillComp; FilterPill { text: "Needs action" } }
    Component { id: badgeComp; CountBadge {} }
    Component { id: noticeComp; Notice { width: 300 } }
    Component { id: tileComp; StatTile { width: 240 } }
    Component { id: defRowComp; DefRow { width: 260 } }
    Component { id: titleComp; SectionTitle {} }
    Component { id: pagerComp; Pager { width: 500 } }
    Component { id: spyComp; SignalSpy {} }
    // A laid-out line whose characters' places can be read back.
    Component { id: lineComp; TextEdit { width: 700; readOnly: true; font.pixelSize: 15 } }

    TestCase {
        name: "ControlsDisplay"
        when: windowShown

        function colorIs(actual, expected, what) {
            verify(Qt.colorEqual(actual, expected), what + ": got " + actual + ", want " + expected)
        }

        // ---- Chip ----------------------------------------------------------

        function test_chip_data() {
            return [
                { tag: "green", tone: "green", plain: false, fill: "#f0fdf4", fg: "#15803d", weight: Font.DemiBold },
                { tag: "brand", tone: "brand", plain: false, fill: Theme.brandSoft, fg: Theme.brand600, weight: Font.DemiBold },
                { tag: "unknown word looks gray", tone: "teal", plain: false, fill: Theme.panel2, fg: Theme.muted, weight: Font.DemiBold },
                { tag: "danger is text only", tone: "danger", plain: true, fill: "transparent", fg: "#dc2626", weight: Font.DemiBold },
                { tag: "muted", tone: "muted", plain: true, fill: "transparent", fg: Theme.muted, weight: Font.Normal },
                { tag: "dim", tone: "dim", plain: true, fill: "transparent", fg: Theme.dim, weight: Font.Normal },
            ]
        }
        function test_chip(d) {
            const c = createTemporaryObject(chipComp, root, { text: "Confirmed", tone: d.tone })
            const label = findChild(c, "label")
            compare(c.plain, d.plain)
            colorIs(c.color, d.fill, "fill")
            colorIs(label.color, d.fg, "label")
            compare(label.font.weight, d.weight)
            compare(findChild(c, "dot").visible, !d.plain)
            if (d.plain) {
                compare(c.border.width, 0)
                compare(c.implicitHeight, label.implicitHeight)
                compare(c.implicitWidth, label.implicitWidth)
            } else {
                compare(c.implicitHeight, 24)
                compare(c.border.width, 1)
                compare(c.radius, c.height / 2)
            }
        }

        function test_chip_defaults_to_gray_and_dot_width() {
            const c = createTemporaryObject(chipComp, root, { text: "Optional" })
            compare(c.tone, "gray")
            colorIs(c.border.color, Theme.line, "ring")
            const withDot = c.implicitWidth
            c.dot = false
            tryCompare(c, "implicitWidth", findChild(c, "label").implicitWidth + 20)
            compare(withDot - c.implicitWidth, 12)
        }

        // ---- FilterPill ----------------------------------------------------

        function test_pill_count_and_dot_data() {
            return [
                { tag: "no count", count: -1, urgent: true, selected: false, countPill: false, dot: false },
                { tag: "zero", count: 0, urgent: true, selected: false, countPill: false, dot: false },
                { tag: "urgent with count", count: 3, urgent: true, selected: false, countPill: true, dot: true },
                { tag: "selected urgent", count: 3, urgent: true, selected: true, countPill: true, dot: false },
                { tag: "not urgent", count: 3, urgent: false, selected: false, countPill: true, dot: false },
            ]
        }
        function test_pill_count_and_dot(d) {
            const p = createTemporaryObject(pillComp, root, { count: d.count, urgent: d.urgent, selected: d.selected })
            compare(findChild(p, "countPill").visible, d.countPill)
            compare(findChild(p, "urgentDot").visible, d.dot)
        }

        function test_pill_count_is_not_capped() {
            const p = createTemporaryObject(pillComp, root, { count: 1234 })
            compare(findChild(p, "countLabel").text, "1234")
            const pillBox = findChild(p, "countPill")
            verify(pillBox.width > 20)
        }

        function test_pill_looks() {
            const p = createTemporaryObject(pillComp, root, { x: 50, y: 50, count: 2 })
            const label = findChild(p, "label")
            compare(p.implicitHeight, 40)
            colorIs(p.background.color, Theme.panel, "unselected fill")
            colorIs(p.background.border.color, Theme.line, "unselected border")
            colorIs(label.color, Theme.muted, "unselected label")
            colorIs(findChild(p, "countPill").color, Theme.panel2, "unselected count pill")

            mouseMove(p, 10, 10)
            tryVerify(() => p.hovered)
            colorIs(p.background.border.color, Theme.brandLine, "hovered border")
            colorIs(label.color, Theme.text, "hovered label")

            p.selected = true
            colorIs(p.background.color, Theme.brand, "selected fill")
            compare(p.background.border.width, 0)
            colorIs(label.color, Theme.brandInk, "selected label, hovered")
            compare(label.font.weight, Font.Bold)
            colorIs(findChild(p, "countPill").color, Theme.panel, "selected count pill")
        }

        function test_pill_clicks_but_never_selects_itself() {
            const p = createTemporaryObject(pillComp, root, { x: 50, y: 50 })
            const spy = createTemporaryObject(spyComp, root, { target: p, signalName: "clicked" })
            mouseClick(p)
            compare(spy.count, 1)
            verify(!p.selected)
            verify(p.activeFocus)
            verify(findChild(p, "focusRing") === null, "no ring after a click")
            keyClick(Qt.Key_Space)
            compare(spy.count, 2)
            const other = createTemporaryObject(pillComp, root, { x: 300, y: 50 })
            keyClick(Qt.Key_Tab)
            verify(other.activeFocus)
            verify(findChild(other, "focusRing").visible, "ring with keyboard focus")
        }

        // ---- CountBadge ----------------------------------------------------

        function test_badge_data() {
            return [
                { tag: "negative", count: -3, shown: false, text: "" },
                { tag: "zero", count: 0, shown: false, text: "" },
                { tag: "one", count: 1, shown: true, text: "1" },
                { tag: "99", count: 99, shown: true, text: "99" },
                { tag: "100", count: 100, shown: true, text: "99+" },
                { tag: "5000", count: 5000, shown: true, text: "99+" },
            ]
        }
        function test_badge(d) {
            const b = createTemporaryObject(badgeComp, root, { count: d.count })
            compare(b.visible, d.shown)
            if (d.shown)
                compare(findChild(b, "label").text, d.text)
            compare(b.implicitHeight, 22)
            verify(b.implicitWidth >= 22)
        }

        // ---- Notice --------------------------------------------------------

        function test_notice_tone_data() {
            return [
                { tag: "default", tone: undefined, ink: "#b91c1c" },
                { tag: "warning", tone: "warning", ink: "#b45309" },
                { tag: "success", tone: "success", ink: "#15803d" },
                { tag: "info", tone: "info", ink: "#1d4ed8" },
                { tag: "empty tone", tone: "", ink: "#1d4ed8" },
                { tag: "other word", tone: "green", ink: "#1d4ed8" },
            ]
        }
        function test_notice_tone(d) {
            const props = { text: "Something happened" }
            if (d.tone !== undefined)
                props.tone = d.tone
            const n = createTemporaryObject(noticeComp, root, props)
            const ink = Qt.color(d.ink)
            colorIs(n.ink, ink, "ink")
            colorIs(findChild(n, "label").color, ink, "text")
            colorIs(n.color, Qt.rgba(ink.r, ink.g, ink.b, 0.08), "fill")
            colorIs(n.border.color, Qt.rgba(ink.r, ink.g, ink.b, 0.25), "border")
        }

        function test_notice_hides_and_grows() {
            const n = createTemporaryObject(noticeComp, root, { text: "" })
            verify(!n.visible)
            n.text = " "
            verify(n.visible, "a text of blanks still shows")
            n.text = "Short."
            const one = n.implicitHeight
            const label = findChild(n, "label")
            compare(one, label.implicitHeight + 24)
            n.text = "A much longer explanation that cannot fit on one line of a notice that is only three hundred pixels wide, so it wraps."
            tryVerify(() => n.implicitHeight > one)
            compare(n.implicitHeight, label.implicitHeight + 24)
            compare(label.textFormat, Text.PlainText)
        }

        // ---- StatTile, DefRow, SectionTitle --------------------------------

        function test_tile() {
            const t = createTemporaryObject(tileComp, root, { label: "Bookings", value: 42 })
            const two = t.implicitHeight
            t.hint = "Online payments not yet settled"
            tryVerify(() => t.implicitHeight > two, 1000, "the hint takes room only when set")
            colorIs(t.color, Theme.panel, "plain fill")
            t.accent = true
            colorIs(t.color, Theme.brandSoft, "accent fill")
            colorIs(t.border.color, Theme.brandLine, "accent border")
        }

        function test_def_row_wraps_value_under_top_label() {
            const r = createTemporaryObject(defRowComp, root, { label: "Reference", value: "" })
            const alone = r.implicitHeight
            r.value = "A long value that has to wrap onto several lines in a narrow row"
            tryVerify(() => r.implicitHeight > alone * 1.5)
            compare(r.children[0].y, 0)
            compare(r.children[1].horizontalAlignment, Text.AlignRight)
            r.strong = true
            r.mono = true
            compare(r.children[1].font.weight, Font.Bold)
            compare(r.children[1].font.family, "monospace")
        }

        function test_section_title() {
            const s = createTemporaryObject(titleComp, root, { text: "History" })
            compare(s.children[1].text, "HISTORY")
            verify(!s.children[0].visible)
            compare(s.children[1].x, 0)
            s.iconName = "history"
            verify(s.children[0].visible)
            tryCompare(s.children[1], "x", 13 + 6)
        }

        // ---- Pager ---------------------------------------------------------

        function test_pager_data() {
            return [
                { tag: "1 of 1", page: 1, pages: 1, prev: false, next: false },
                { tag: "1 of 3", page: 1, pages: 3, prev: false, next: true },
                { tag: "2 of 3", page: 2, pages: 3, prev: true, next: true },
                { tag: "3 of 3", page: 3, pages: 3, prev: true, next: false },
                { tag: "past the end", page: 5, pages: 3, prev: true, next: false },
            ]
        }
        function test_pager(d) {
            const p = createTemporaryObject(pagerComp, root, { page: d.page, totalPages: d.pages, total: 87, y: 100 })
            const spy = createTemporaryObject(spyComp, root, { target: p, signalName: "go" })
            const prev = findChild(p, "prevButton")
            const next = findChild(p, "nextButton")
            compare(prev.enabled, d.prev)
            compare(next.enabled, d.next)
            compare(prev.height, 36)
            compare(prev.variant, "secondary")
            waitForRendering(p)
            mouseClick(prev)
            mouseClick(next)
            const asked = []
            for (let i = 0; i < spy.count; ++i)
                asked.push(spy.signalArguments[i][0])
            const want = []
            if (d.prev) want.push(d.page - 1)
            if (d.next) want.push(d.page + 1)
            compare(asked, want)
            compare(p.page, d.page, "the pager never moves itself")
        }

        // ---- outside text ---------------------------------------------------

        // The one reader of record values: controls are dropped before any
        // page shows the text; line breaks and tabs stay.
        function test_values_read_outside_text_data() {
            return [
                { tag: "plain", value: "Ana Cruz", text: "Ana Cruz" },
                { tag: "NUL", value: "Ana\u0000 Cruz", text: "Ana Cruz" },
                { tag: "escape sequence", value: "\u001b[2Jx", text: "[2Jx" },
                { tag: "C1", value: "a\u0085b\u009bc", text: "abc" },
                { tag: "lines and tabs", value: "one\ntwo\tthree", text: "one\ntwo\tthree" },
                { tag: "number", value: 1200.5, text: "1200.5" },
                { tag: "null", value: null, text: "" },
                { tag: "missing", value: undefined, text: "" },
            ]
        }
        function test_values_read_outside_text(d) {
            compare(Values.text(d.value), d.text)
            compare(Values.field({ v: d.value }, "v"), d.text)
            compare(Values.isolate(d.value), d.text === "" ? "" : "\u2068" + d.text + "\u2069")
            compare(App.escapeHtml(d.value === undefined || d.value === null ? "" : String(d.value)),
                    d.text === "" ? "" : "\u2068" + d.text + "\u2069")
        }

        // The documents read values in script and the program's own texts
        // (styled text, isolated values) in C++: both drop the same
        // characters, for every UTF-16 unit, alone and between letters.
        function test_values_drop_what_the_program_drops() {
            let differ = []
            for (let u = 0; u <= 0xffff; ++u) {
                const c = String.fromCharCode(u)
                for (const s of [c, "a" + c + c + "b"]) {
                    if (Values.text(s) !== App.plainText(s))
                        differ.push(u.toString(16))
                }
            }
            compare(differ.join(" "), "")
        }

        // What is neither text nor a number reads as empty text, wherever it
        // is read (a value, a record's member, a plain line, styled text).
        function test_values_of_other_types_read_empty_data() {
            return [
                { tag: "true", value: true },
                { tag: "false", value: false },
                { tag: "object", value: { name: "Ana" } },
                { tag: "empty object", value: ({}) },
                { tag: "list", value: ["Ana", "Cruz"] },
                { tag: "function", value: function () { return "Ana" } },
            ]
        }
        function test_values_of_other_types_read_empty(d) {
            compare(Values.text(d.value), "")
            compare(Values.field({ v: d.value }, "v"), "")
            compare(Values.isolate(d.value), "")
            compare(Values.styled(d.value), "")
            compare(Values.inSentence(d.value), "")
            verify(Values.isBlank(d.value))
        }

        // Blank is white space only, the no-break space included; a zero or
        // a dot is something.
        function test_values_blank_data() {
            return [
                { tag: "empty", value: "", blank: true },
                { tag: "spaces", value: "   ", blank: true },
                { tag: "lines and tabs", value: "\n\t \r\n", blank: true },
                { tag: "no-break spaces", value: "\u00a0 \u00a0", blank: true },
                { tag: "a control character only", value: "\u0000", blank: true },
                { tag: "missing", value: undefined, blank: true },
                { tag: "null", value: null, blank: true },
                { tag: "a word in spaces", value: "  ok  ", blank: false },
                { tag: "a dot", value: ".", blank: false },
                { tag: "zero", value: 0, blank: false },
            ]
        }
        function test_values_blank(d) {
            compare(Values.isBlank(d.value), d.blank)
        }

        // Styled text keeps an outside value's line breaks; inside a sentence
        // the value stays on the sentence's line. Both escape and isolate it.
        function test_values_styled_data() {
            return [
                { tag: "one line", value: "Ana & Co", styled: "\u2068Ana &amp; Co\u2069", inSentence: "\u2068Ana &amp; Co\u2069" },
                { tag: "two lines", value: "a\nb", styled: "\u2068a<br>b\u2069", inSentence: "\u2068a\nb\u2069" },
                { tag: "markup", value: "<b>x</b>", styled: "\u2068&lt;b&gt;x&lt;/b&gt;\u2069", inSentence: "\u2068&lt;b&gt;x&lt;/b&gt;\u2069" },
            ]
        }
        function test_values_styled(d) {
            compare(Values.styled(d.value), d.styled)
            compare(Values.inSentence(d.value), d.inSentence)
        }

        // A right-to-left override in a name stays inside the name: the
        // reference after it is laid out left to right, in styled text
        // (App.escapeHtml) and in plain composed lines (Values.isolate).
        // Unread, the same name turns the reference around ("321-FER").
        function test_override_stays_inside_its_value_data() {
            const name = "\u202eEve"
            return [
                { tag: "styled", format: TextEdit.RichText, ordered: true,
                  text: "<b>" + App.escapeHtml(name) + "</b> \u00b7 REF-123" },
                { tag: "plain", format: TextEdit.PlainText, ordered: true,
                  text: Values.isolate(name) + " \u00b7 REF-123" },
                { tag: "plain, with a stray isolate end", format: TextEdit.PlainText, ordered: true,
                  text: Values.isolate("\u2069" + name) + " \u00b7 REF-123" },
                { tag: "unread", format: TextEdit.PlainText, ordered: false,
                  text: name + " \u00b7 REF-123" },
            ]
        }
        function test_override_stays_inside_its_value(d) {
            const line = createTemporaryObject(lineComp, root, { textFormat: d.format, text: d.text })
            const plain = line.getText(0, line.length)
            const at = plain.indexOf("REF-123")
            verify(at > 0, plain)
            let inOrder = true
            for (let i = 1; i < 7; ++i) {
                if (!(line.positionToRectangle(at + i).x > line.positionToRectangle(at + i - 1).x))
                    inOrder = false
            }
            compare(inOrder, d.ordered, "REF-123 reads left to right")
        }

        function test_pager_text() {
            const p = createTemporaryObject(pagerComp, root, { page: 2, totalPages: 5, total: 87 })
            const label = findChild(p, "pagerText")
            compare(label.text, "Page <b>2</b> of 5 <font color='#656e83'>(87 total)</font>")
            compare(label.textFormat, Text.StyledText)
        }
    }
}
