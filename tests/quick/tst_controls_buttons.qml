import QtQuick
import QtTest
import BrivelApp

// Design tokens, buttons, links, icons and the spinner, in the real engine.
Item {
    id: root
    width: 600
    height: 400

    Component { id: buttonComp; VelmButton {} }
    Component { id: linkComp; LinkText { text: "Forgot password?" } }
    Component { id: iconComp; VelmIcon {} }
    Component { id: spinnerComp; Spinner {} }
    Component {
        id: hiddenParentComp
        Item { visible: false; Spinner { objectName: "inner" } }
    }

    TestCase {
        name: "ControlsButtons"
        when: windowShown

        function colorIs(actual, expected, what) {
            verify(Qt.colorEqual(actual, expected), what + ": got " + actual + ", want " + expected)
        }

        // ---- Theme ---------------------------------------------------------

        function test_tone_data() {
            return [
                { tag: "green", t: "green", bg: "#f0fdf4", fg: "#15803d", ring: Qt.rgba(22/255, 163/255, 74/255, 0.2) },
                { tag: "blue", t: "blue", bg: "#f0f9ff", fg: "#0369a1", ring: Qt.rgba(2/255, 132/255, 199/255, 0.2) },
                { tag: "amber", t: "amber", bg: "#fffbeb", fg: "#b45309", ring: Qt.rgba(217/255, 119/255, 6/255, 0.2) },
                { tag: "red", t: "red", bg: "#fef2f2", fg: "#b91c1c", ring: Qt.rgba(220/255, 38/255, 38/255, 0.2) },
                { tag: "purple", t: "purple", bg: "#faf5ff", fg: "#7e22ce", ring: Qt.rgba(147/255, 51/255, 234/255, 0.2) },
                { tag: "brand", t: "brand", bg: Theme.brandSoft, fg: Theme.brand600, ring: Theme.brandLine },
                { tag: "danger text only", t: "danger", bg: Theme.panel2, fg: "#dc2626", ring: Theme.line },
                { tag: "dim", t: "dim", bg: Theme.panel2, fg: Theme.dim, ring: Theme.line },
                { tag: "muted", t: "muted", bg: Theme.panel2, fg: Theme.muted, ring: Theme.line },
                { tag: "gray", t: "gray", bg: Theme.panel2, fg: Theme.muted, ring: Theme.line },
                { tag: "capitalised", t: "Green", bg: Theme.panel2, fg: Theme.muted, ring: Theme.line },
                { tag: "empty", t: "", bg: Theme.panel2, fg: Theme.muted, ring: Theme.line },
                { tag: "missing", t: undefined, bg: Theme.panel2, fg: Theme.muted, ring: Theme.line },
                { tag: "timeline word", t: "good", bg: Theme.panel2, fg: Theme.muted, ring: Theme.line },
            ]
        }
        function test_tone(d) {
            colorIs(Theme.toneBg(d.t), d.bg, "toneBg")
            colorIs(Theme.toneText(d.t), d.fg, "toneText")
            colorIs(Theme.toneRing(d.t), d.ring, "toneRing")
        }

        function test_tokens() {
            colorIs(Theme.bg, "#f6f7f9", "bg")
            colorIs(Theme.line, Qt.rgba(12/255, 16/255, 26/255, 0.10), "line")
            colorIs(Theme.brandLine, Qt.rgba(249/255, 115/255, 22/255, 0.42), "brandLine")
            compare(Theme.brandLine.a.toFixed(2), "0.42")
            compare(Theme.danger.toString(), "#b91c1c")
            compare([Theme.fontXs, Theme.fontSm, Theme.fontMd, Theme.fontLg, Theme.fontXl, Theme.fontHero],
                    [12, 13, 15, 18, 24, 32])
            compare([Theme.radiusSm, Theme.radius, Theme.radiusLg, Theme.space, Theme.touch], [8, 12, 18, 8, 48])
            compare([Theme.bpTwoPane, Theme.bpThreePane], [840, 1200])
            compare(Theme.displayFamily, "Sora")
            compare(Theme.bodyFamily, "Plus Jakarta Sans")
        }

        // WCAG 2 relative luminance and contrast ratio. A translucent surface
        // is laid over the surface it is drawn on first.
        function luminance(c) {
            const channel = (v) => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        }
        function over(top, under) {
            return Qt.rgba(top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
                           top.b * top.a + under.b * (1 - top.a), 1)
        }
        function contrast(a, b) {
            const la = luminance(a), lb = luminance(b)
            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
        }

        // Every text token reads at 4.5:1 or more on every surface it is drawn on.
        function test_text_contrast_data() {
            const surfaces = [
                { name: "panel", color: Theme.panel },
                { name: "bg", color: Theme.bg },
                { name: "panel2", color: Theme.panel2 },
                { name: "brandSoft over panel", color: over(Theme.brandSoft, Theme.panel) },
            ]
            const rows = []
            for (const token of ["text", "muted", "dim"]) {
                for (const surface of surfaces)
                    rows.push({ tag: token + " on " + surface.name, fg: Theme[token], bg: surface.color })
            }
            rows.push({ tag: "brandInk on brand", fg: Theme.brandInk, bg: Theme.brand })
            rows.push({ tag: "brandInk on brandLight (hovered)", fg: Theme.brandInk, bg: Theme.brandLight })
            rows.push({ tag: "brandInk on brand600 (pressed)", fg: Theme.brandInk, bg: Theme.brand600 })
            rows.push({ tag: "white on danger", fg: Qt.color("#ffffff"), bg: Theme.danger })
            return rows
        }
        function test_text_contrast(d) {
            const ratio = contrast(d.fg, d.bg)
            verify(ratio >= 4.5, d.tag + ": " + ratio.toFixed(2) + ":1")
        }

        // ---- VelmButton ----------------------------------------------------

        function makeButton(props) {
            const b = createTemporaryObject(buttonComp, root, props)
            verify(b)
            return b
        }

        function test_button_variant_data() {
            return [
                { tag: "primary", variant: "primary", fg: Theme.brandInk, fill: Theme.brand, hover: Theme.brandLight, down: Theme.brand600, border: 0, pad: 20 },
                { tag: "secondary", variant: "secondary", fg: Theme.text, fill: Theme.panel, hover: Theme.panel2, down: Theme.bg2, border: 1, pad: 20 },
                { tag: "ghost", variant: "ghost", fg: Theme.text, fill: "transparent", hover: Theme.panel2, down: Theme.bg2, border: 0, pad: 12 },
                { tag: "danger", variant: "danger", fg: "#ffffff", fill: Theme.danger, hover: Theme.danger, down: "#991b1b", border: 0, pad: 20 },
                { tag: "unknown draws as ghost, keeps 20 px", variant: "fancy", fg: Theme.text, fill: "transparent", hover: Theme.panel2, down: Theme.bg2, border: 0, pad: 20 },
            ]
        }
        function test_button_variant(d) {
            const b = makeButton({ text: "Save", variant: d.variant, x: 40, y: 40 })
            colorIs(b.fg, d.fg, "fg")
            colorIs(findChild(b, "label").color, d.fg, "label colour")
            colorIs(b.background.color, d.fill, "normal fill")
            compare(b.background.border.width, d.border)
            compare(b.leftPadding, d.pad)
            compare(b.rightPadding, d.pad)
            compare(b.height, Theme.touch)

            mouseMove(b, b.width / 2, b.height / 2)
            tryVerify(() => b.hovered)
            colorIs(b.background.color, d.hover, "hovered fill")
            mousePress(b, b.width / 2, b.height / 2)
            verify(b.down)
            colorIs(b.background.color, d.down, "pressed fill (before hover)")
            mouseRelease(b, b.width / 2, b.height / 2)
            colorIs(b.fg, d.fg, "fg never follows the state")
        }

        function test_button_icon_only_width_data() {
            return [
                { tag: "ghost", variant: "ghost", width: 42 },
                { tag: "primary", variant: "primary", width: 58 },
                { tag: "danger", variant: "danger", width: 58 },
            ]
        }
        function test_button_icon_only_width(d) {
            const b = makeButton({ iconName: "x", variant: d.variant })
            compare(b.implicitWidth, d.width)
            compare(b.implicitHeight, Theme.touch)
        }

        function test_busy_button() {
            const b = makeButton({ text: "Sign in", x: 40, y: 40 })
            const spy = createTemporaryObject(spyComp, root, { target: b, signalName: "clicked" })
            const idleWidth = b.implicitWidth
            verify(!findChild(b, "spinner").visible)

            b.busy = true
            verify(!b.enabled)
            verify(findChild(b, "spinner").visible)
            compare(findChild(b, "label").text, "Sign in")
            tryCompare(b, "implicitWidth", idleWidth + 24)
            compare(b.background.opacity, 1)
            mouseClick(b)
            compare(spy.count, 0)

            b.busy = false
            verify(b.enabled)
            tryCompare(b, "implicitWidth", idleWidth)
            mouseClick(b)
            compare(spy.count, 1)
        }

        function test_busy_button_with_icon_shrinks() {
            const b = makeButton({ text: "Refresh", iconName: "refresh-cw" })
            const idleWidth = b.implicitWidth
            b.busy = true
            verify(!findChild(b, "icon").visible)
            verify(findChild(b, "spinner").visible)
            tryCompare(b, "implicitWidth", idleWidth - 2)
        }

        // The darkest pixel of an item as drawn over the white window.
        function darkest(item) {
            const img = grabImage(item)
            let least = 1
            for (let y = 0; y < item.height; ++y) {
                for (let x = 0; x < item.width; ++x) {
                    const p = img.pixel(x, y)
                    least = Math.min(least, (p.r + p.g + p.b) / 3)
                }
            }
            return least
        }

        // Disabled and not busy, the whole button is drawn at half opacity,
        // label and icon included, whatever its variant.
        function test_disabled_not_busy_is_dimmed_data() {
            return [
                { tag: "primary", variant: "primary" },
                { tag: "secondary (Prev)", variant: "secondary" },
                { tag: "ghost (Not yet)", variant: "ghost" },
                { tag: "ghost, icon only (a close button)", variant: "ghost", icon: "x", text: "" },
                { tag: "danger", variant: "danger" },
            ]
        }
        function test_disabled_not_busy_is_dimmed(d) {
            const props = { text: d.text ?? "Not yet", iconName: d.icon ?? "", variant: d.variant, x: 20, y: 20 }
            const enabled = makeButton(props)
            props.enabled = false
            props.y = 100
            const disabled = makeButton(props)
            compare(disabled.opacity, 0.5)
            compare(disabled.background.opacity, 1, "dimmed once, not twice")
            compare(enabled.opacity, 1)
            if (d.variant === "ghost")
                colorIs(disabled.background.color, "transparent", "ghost keeps its fill")
            waitForRendering(disabled)
            // What is drawn: the darkest ink (the label or icon) is much lighter.
            const ink = darkest(enabled), dimmed = darkest(disabled)
            verify(dimmed > ink + 0.2, "disabled ink " + dimmed.toFixed(2) + " vs enabled " + ink.toFixed(2))
        }

        // Enter and Return press a focused button, as Space does; a disabled
        // button takes none.
        Component { id: pillComp; FilterPill { text: "Today" } }
        function test_enter_presses_a_focused_button_data() {
            return [
                { tag: "button, Return", comp: buttonComp, key: Qt.Key_Return },
                { tag: "button, Enter", comp: buttonComp, key: Qt.Key_Enter },
                { tag: "button, Space", comp: buttonComp, key: Qt.Key_Space },
                { tag: "filter pill, Return", comp: pillComp, key: Qt.Key_Return },
                { tag: "filter pill, Enter", comp: pillComp, key: Qt.Key_Enter },
            ]
        }
        function test_enter_presses_a_focused_button(d) {
            const b = createTemporaryObject(d.comp, root, { text: "Go", x: 20, y: 20 })
            const spy = createTemporaryObject(spyComp, root, { target: b, signalName: "clicked" })
            b.forceActiveFocus(Qt.TabFocusReason)
            keyClick(d.key)
            compare(spy.count, 1)
            b.enabled = false
            keyClick(d.key)
            compare(spy.count, 1, "disabled: no press")
        }

        Component { id: boundEnabledComp; VelmButton { text: "Go"; busy: true; enabled: true } }
        function test_busy_with_caller_enabled_still_clicks() {
            const b = createTemporaryObject(boundEnabledComp, root, { x: 40, y: 40 })
            const spy = createTemporaryObject(spyComp, root, { target: b, signalName: "clicked" })
            verify(findChild(b, "spinner").visible)
            mouseMove(b, 10, 10)
            tryVerify(() => b.hovered)
            colorIs(b.background.color, Theme.brandLight, "hover still applies")
            mouseClick(b)
            compare(spy.count, 1)
        }

        function test_focus_ring_only_from_keyboard() {
            const first = makeButton({ text: "First", x: 20, y: 20 })
            const second = makeButton({ text: "Second", x: 200, y: 20 })
            // The ring is made only while it shows.
            const ringShows = () => {
                const ring = findChild(second, "focusRing")
                return ring !== null && ring.visible
            }

            mouseClick(second)
            verify(second.activeFocus)
            verify(!ringShows())

            first.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(second.activeFocus)
            verify(ringShows())
            const ring = findChild(second, "focusRing")
            compare(ring.radius, Theme.radius + 3)
            compare(ring.border.width, 2)
            compare(ring.mapToItem(second.background, 0, 0).x, -3)
            compare(ring.width, second.background.width + 6)
        }

        // Busy, a button is disabled and loses the focus; enabled again it has
        // it back, with its ring when the keyboard had brought it there.
        function test_focus_ring_back_after_busy_data() {
            return [ { tag: "keyboard", reason: Qt.TabFocusReason, ring: true },
                     { tag: "mouse", reason: Qt.MouseFocusReason, ring: false } ]
        }
        function test_focus_ring_back_after_busy(d) {
            const b = makeButton({ text: "Send", x: 20, y: 20 })
            b.forceActiveFocus(d.reason)
            compare(b.visualFocus, d.ring)
            b.busy = true
            verify(!b.activeFocus, "disabled while busy")
            b.busy = false
            verify(b.activeFocus, "the focus is back")
            compare(b.visualFocus, d.ring)
            compare(findChild(b, "focusRing") !== null, d.ring, "its ring")
        }

        // The ring a keyboard user follows stands at 3:1 or more against the
        // button it rings, at rest and hovered, and against the surface the
        // button stands on, for every kind of button (a translucent fill or
        // ring is laid over that surface first).
        function test_focus_ring_contrast_data() {
            const surfaces = [
                { name: "panel", color: Theme.panel },
                { name: "bg", color: Theme.bg },
                { name: "panel2", color: Theme.panel2 },
                { name: "bg2", color: Theme.bg2 },
            ]
            const rows = []
            for (const variant of ["primary", "secondary", "ghost", "danger"]) {
                for (const surface of surfaces)
                    rows.push({ tag: variant + " on " + surface.name, variant: variant, surface: surface.color })
            }
            return rows
        }
        function test_focus_ring_contrast(d) {
            const first = makeButton({ text: "First", x: 20, y: 20 })
            const b = makeButton({ text: "Pay now", variant: d.variant, x: 200, y: 20 })
            first.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            const ring = findChild(b, "focusRing")
            verify(ring.visible, "the ring shows")
            const ringColor = over(ring.border.color, d.surface)
            const atRest = contrast(ringColor, d.surface)
            verify(atRest >= 3, "ring on the surface: " + atRest.toFixed(2) + ":1")
            const states = [["at rest", () => {}], ["hovered", () => {
                mouseMove(b, b.width / 2, b.height / 2)
                tryVerify(() => b.hovered)
            }]]
            for (const [state, enter] of states) {
                enter()
                const fill = over(b.background.color, d.surface)
                const ratio = contrast(ringColor, fill)
                verify(ratio >= 3, "ring on the " + state + " button: " + ratio.toFixed(2) + ":1")
            }
        }

        // ---- LinkText ------------------------------------------------------

        function test_link_hit_area_reaches_beyond_text() {
            const l = createTemporaryObject(linkComp, root, { x: 100, y: 100 })
            const spy = createTemporaryObject(spyComp, root, { target: l, signalName: "activated" })
            colorIs(l.color, Theme.muted, "idle")
            verify(!l.font.underline)

            mouseMove(l, -8, l.height / 2)
            tryVerify(() => l.font.underline)
            colorIs(l.color, Theme.brand600, "hovered 8 px outside")

            mouseClick(l, -8, l.height / 2, Qt.RightButton)
            compare(spy.count, 0)
            mouseClick(l, -8, l.height / 2)
            compare(spy.count, 1)

            mouseMove(l, -15, l.height / 2)
            tryVerify(() => !l.font.underline)
        }

        // ---- VelmIcon ------------------------------------------------------

        function test_icon_source() {
            const i = createTemporaryObject(iconComp, root, { name: "check" })
            compare(i.source.toString(), "image://icon/check?color=%230f1320")
            compare(i.width, 18)
            compare(i.height, 18)
            i.color = Qt.rgba(249/255, 115/255, 22/255, 0.42)
            compare(i.source.toString(), "image://icon/check?color=%236bf97316")
            i.size = 13
            compare(i.sourceSize.width, 13)
        }

        // The colour travels percent-encoded and reaches the provider intact.
        function test_icon_draws_in_its_colour() {
            const i = createTemporaryObject(iconComp, root, { name: "check", color: "#ff0000", size: 48 })
            waitForRendering(i)
            const img = grabImage(i)
            // Drawn over the white window: every pixel is white, red, or a blend of the two.
            let inked = 0
            for (let y = 0; y < 48; ++y) {
                for (let x = 0; x < 48; ++x) {
                    const p = img.pixel(x, y)
                    verify(p.r > 0.95 && Math.abs(p.g - p.b) < 0.05, "pixel " + x + "," + y + " is " + p)
                    if (p.g < 0.2)
                        ++inked
                }
            }
            verify(inked > 10, "the tick is drawn")
        }

        function test_icon_without_name_asks_nothing() {
            const i = createTemporaryObject(iconComp, root, { size: 30 })
            compare(i.source.toString(), "")
            compare(i.width, 30)
            compare(i.height, 30)
        }

        // ---- Spinner -------------------------------------------------------

        function test_spinner_defaults_and_turn() {
            const s = createTemporaryObject(spinnerComp, root)
            compare(s.name, "refresh-cw")
            compare(s.size, 18)
            colorIs(s.color, Theme.text, "default colour")
            const turn = findChild(s, "turn")
            verify(turn)
            compare(turn.duration, 900)
            verify(turn.loops < 0, "turns without end")
            compare([turn.from, turn.to], [0, 360])
            verify(turn.running)

            s.visible = false
            verify(!turn.running)
            s.visible = true
            verify(turn.running)
        }

        function test_spinner_stops_in_hidden_parent() {
            const holder = createTemporaryObject(hiddenParentComp, root)
            const turn = findChild(findChild(holder, "inner"), "turn")
            verify(!turn.running)
            holder.visible = true
            verify(turn.running)
        }

        Component { id: spyComp; SignalSpy {} }
    }
}
