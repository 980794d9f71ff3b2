import QtQuick
import QtTest
import BrivelApp
import "support/Find.js" as Find

// The go-live checklist on its own: when it shows, how it opens and closes,
// its progress bar, the next step and the numbering, and the paths its
// actions send.
Item {
    id: root
    width: 900
    height: 900

    Component {
        id: checklistComponent
        SetupChecklist { width: 860 }
    }

    TestCase {
        name: "SetupChecklist"
        when: windowShown

        function step(key, done, required, extra) {
            const s = { key: key, title: "Step " + key, body: "What " + key + " asks.", done: done,
                        required: required, action_label: "Do " + key, action_url: "/tenant/" + key }
            for (const k in (extra || {}))
                s[k] = extra[k]
            return s
        }
        function make(setup) {
            const c = createTemporaryObject(checklistComponent, root, { setup: setup })
            verify(c !== null)
            return c
        }
        function child(item, name) {
            const found = Find.byName(item, name)
            verify(found !== null, "no " + name)
            return found
        }
        function rows(c) {
            const r = child(c, "stepRows")
            const out = []
            for (let i = 0; i < r.count; ++i)
                out.push(r.itemAt(i))
            return out
        }

        function test_hidden_data() {
            return [
                { tag: "empty map", setup: ({}) },
                { tag: "no steps", setup: { ready: false, completed: 1, total: 3 } },
                { tag: "null steps", setup: { steps: null, ready: false } },
                { tag: "empty steps", setup: { steps: [], ready: false, completed: 0, total: 2 } },
                { tag: "steps not a list", setup: { steps: "three", ready: false } },
                { tag: "every step done, optional ones too",
                  setup: { steps: [{ key: "a", done: true, required: true }, { key: "b", done: true }],
                           ready: true, completed: 1, total: 1 } },
            ]
        }
        function test_hidden(data) {
            const c = make(data.setup)
            verify(!c.visible)
            compare(c.implicitHeight, 0)
        }

        // Ready with an optional step open: the ready look, collapsed; the
        // toggle shows the rows with the optional chip.
        function test_ready_with_an_optional_step() {
            const c = make({ steps: [step("a", true, true), step("b", false, false)], ready: true,
                             completed: 1, total: 1, next_key: "" })
            verify(c.visible)
            verify(c.implicitHeight > 0)
            compare(child(c, "title").text, "You're set up to take reservations")
            compare(child(c, "headerIcon").name, "circle-check")
            compare(c.color, Theme.panel)
            compare(child(c, "fill").color, Theme.doneFill)
            verify(!c.expanded)
            compare(rows(c).length, 0, "collapsed rows are not created")
            const toggle = child(c, "toggle")
            compare(toggle.Accessible.name, "Show steps")
            compare(toggle.rotation, 0)
            toggle.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            verify(c.expanded)
            compare(toggle.rotation, 90)
            compare(toggle.Accessible.name, "Hide steps")
            const r = rows(c)
            compare(r.length, 2)
            verify(!child(r[0], "optional").visible)
            verify(child(r[1], "optional").visible)
            compare(child(r[1], "optional").text, "Optional")
            verify(child(r[0], "doneMark").visible)
            verify(!child(r[0], "action").visible, "a done step has no action")
            compare(child(r[1], "action").variant, "secondary")
        }

        // Not ready: open with its rows; the toggle's choice outlives a
        // refresh that makes it ready.
        function test_the_users_choice_holds() {
            const setup = { steps: [step("a", true, true), step("b", false, true)], ready: false,
                            completed: 1, total: 2, next_key: "b" }
            const c = make(setup)
            compare(child(c, "title").text, "Finish setting up to take reservations")
            compare(child(c, "headerIcon").name, "rocket")
            compare(c.color, Theme.brandSoft)
            verify(c.expanded)
            compare(rows(c).length, 2)
            mouseClick(child(c, "toggle"))
            verify(!c.expanded)
            compare(rows(c).length, 0)
            c.setup = { steps: [step("a", true, true), step("b", true, true), step("c", false, false)],
                        ready: true, completed: 2, total: 2, next_key: "c" }
            verify(!c.expanded)
            mouseClick(child(c, "toggle"))
            verify(c.expanded)
            c.setup = setup
            verify(c.expanded, "as the user left it")
        }

        // Without the toggle, readiness decides.
        function test_readiness_decides_without_the_toggle() {
            const open = { steps: [step("a", false, true)], ready: false, completed: 0, total: 1, next_key: "a" }
            const ready = { steps: [step("a", true, true), step("b", false, false)], ready: true, completed: 1, total: 1 }
            const c = make(open)
            verify(c.expanded)
            c.setup = ready
            verify(!c.expanded)
            c.setup = open
            verify(c.expanded)
        }

        function test_progress_data() {
            return [
                { tag: "2 of 5", completed: 2, total: 5, ratio: 0.4, counter: "2 of 5" },
                { tag: "0 of 0 with an open step: a full bar", completed: 0, total: 0, ratio: 1, counter: "0 of 0" },
                { tag: "more done than there are: held to the track", completed: 7, total: 3, ratio: 1, counter: "7 of 3" },
                { tag: "below nothing: an empty bar", completed: -2, total: 3, ratio: 0, counter: "-2 of 3" },
                { tag: "missing counts", completed: undefined, total: undefined, ratio: 1, counter: "0 of 0" },
                { tag: "counts as text", completed: "2", total: "4", ratio: 1, counter: "0 of 0" },
            ]
        }
        function test_progress(data) {
            const c = make({ steps: [step("a", false, true)], ready: false, completed: data.completed, total: data.total })
            compare(child(c, "counter").text, data.counter)
            const track = child(c, "track")
            waitForItemPolished(c)
            verify(track.width > 0)
            compare(child(c, "fill").width, track.width * data.ratio)
            verify(child(c, "fill").width <= track.width)
        }

        // The next step is highlighted and its action is the primary one;
        // numbers count every step from 1, done ones show a check.
        function test_next_step_and_numbers() {
            const c = make({ steps: [step("a", true, true), step("b", true, false), step("c", false, true),
                                     step("d", false, false)],
                             ready: false, completed: 1, total: 2, next_key: "c" })
            const r = rows(c)
            compare(r.length, 4)
            verify(!child(r[0], "number").visible)
            verify(!child(r[1], "number").visible)
            compare(child(r[2], "number").text, "3")
            compare(child(r[3], "number").text, "4")
            compare(r[2].border.color, Theme.brand)
            compare(r[3].border.color, Theme.line2)
            compare(child(r[2], "action").variant, "primary")
            compare(child(r[3], "action").variant, "secondary")
            compare(r[0].opacity, 0.8)
            verify(!child(r[0], "stepBody").visible)
            verify(child(r[2], "stepBody").visible)

            const asked = []
            c.openPath.connect(p => asked.push(p))
            const next = child(r[2], "action")
            next.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Enter)
            mouseClick(child(r[3], "action"))
            compare(asked, ["/tenant/c", "/tenant/d"])
        }

        function test_no_step_matches_next_key() {
            const c = make({ steps: [step("a", false, true), step("b", false, true)], ready: false,
                             completed: 0, total: 2, next_key: "zzz" })
            for (const r of rows(c)) {
                compare(child(r, "action").variant, "secondary")
                compare(r.border.color, Theme.line2)
            }
        }

        // A done step named by next_key keeps the done look with the brand border.
        function test_done_next_step() {
            const c = make({ steps: [step("a", true, true), step("b", false, false)], ready: false,
                             completed: 1, total: 1, next_key: "a" })
            const r = rows(c)
            compare(r[0].border.color, Theme.brand)
            compare(r[0].color, Theme.doneRow)
            verify(!child(r[0], "action").visible)
        }

        // Missing keys: no required flag is optional, no done flag is open;
        // outside text stays text; a step without an action text has no button.
        function test_missing_keys_and_outside_text() {
            const c = make({ steps: [{ key: "x", title: "<b>Bold</b> & more", body: "line 1\nline 2" },
                                     { key: "y", title: "No action", action_url: "/tenant/y" }],
                             ready: false, completed: 0, total: 0, next_key: "x" })
            const r = rows(c)
            compare(r.length, 2)
            verify(child(r[0], "optional").visible)
            verify(!child(r[0], "doneMark").visible)
            compare(child(r[0], "stepTitle").textFormat, Text.PlainText)
            compare(child(r[0], "stepTitle").text, "<b>Bold</b> & more")
            compare(child(r[0], "stepBody").text, "line 1\nline 2")
            verify(!child(r[1], "action").visible)
        }

        // A long title wraps inside a narrow card, its chip beside or under it.
        function test_narrow_card_wraps() {
            const longTitle = "Connect the bank account that receives your online payouts from Velmora every week"
            const c = make({ steps: [step("a", false, false, { title: longTitle })], ready: false, completed: 0, total: 0 })
            c.width = 360
            const r = rows(c)[0]
            waitForItemPolished(c)
            const title = child(r, "stepTitle")
            verify(title.lineCount > 1)
            verify(title.width <= r.width)
            const action = child(r, "action")
            verify(action.x + action.width <= r.width)
        }
    }
}
