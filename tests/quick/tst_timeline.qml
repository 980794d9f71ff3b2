import QtQuick
import QtTest
import BrivelApp
import BrivelApp.Backend

// The history timeline and the package panel that carries one: entries,
// rails, the marker colours of each tone, the empty text; the panel's rows,
// bar, notice and colours from its facts, and its look with nothing set.
Item {
    id: root
    width: 600
    height: 800

    Component { id: timelineComp; Timeline { width: 400 } }
    Component { id: panelComp; PackagePanel { width: 500 } }

    TestCase {
        name: "Timeline"
        when: windowShown

        function colorIs(actual, expected, what) {
            verify(Qt.colorEqual(actual, expected), what + ": got " + actual + ", want " + expected)
        }

        function event(tone, extra) {
            return Object.assign({ summary: "Booked", _stamp: "Mar 14, 2025, 3:07 PM GMT+8",
                                   _marker: { icon: "calendar", tone: tone } }, extra || {})
        }

        function test_entries_and_rails() {
            const t = createTemporaryObject(timelineComp, root)
            verify(findChild(t, "emptyText").visible)
            compare(findChild(t, "emptyText").text, "Nothing has happened to this booking yet.")

            t.events = [event("good")]
            verify(!findChild(t, "emptyText").visible)
            const only = findChild(t, "entry:0")
            verify(!findChild(only, "rail").visible, "a single event has no rail")
            verify(!findChild(only, "detail").visible)
            verify(!findChild(only, "person").visible)
            compare(findChild(only, "stamp").text, "Mar 14, 2025, 3:07 PM GMT+8")

            t.events = [event("good"), event("warn", { detail: "Paid online" }), event("", { _stamp: "", _by: "Lea" })]
            waitForItemPolished(t)
            for (let i = 0; i < 3; ++i)
                compare(findChild(findChild(t, "entry:" + i), "rail").visible, i < 2, "rail " + i)
            const second = findChild(t, "entry:1")
            verify(findChild(second, "detail").visible)
            const rail = findChild(findChild(t, "entry:0"), "rail")
            verify(rail.height > 0, "the rail reaches the next marker")
            const third = findChild(t, "entry:2")
            verify(findChild(third, "stamp").visible, "an empty stamp keeps its line")
            compare(findChild(third, "person").text, "Lea")
        }

        function test_marker_tones_data() {
            return [
                { tag: "good", tone: "good", fill: "#f0fdf4", ring: "#bbf7d0", ink: "#15803d" },
                { tag: "warn", tone: "warn", fill: "#fffbeb", ring: "#fde68a", ink: "#b45309" },
                { tag: "bad", tone: "bad", fill: "#fef2f2", ring: "#fecaca", ink: "#b91c1c" },
                { tag: "neutral", tone: "neutral", fill: Theme.panel2, ring: Theme.line, ink: Theme.muted },
                { tag: "empty", tone: "", fill: Theme.panel2, ring: Theme.line, ink: Theme.muted },
                { tag: "other word", tone: "Good", fill: Theme.panel2, ring: Theme.line, ink: Theme.muted },
            ]
        }
        function test_marker_tones(d) {
            const t = createTemporaryObject(timelineComp, root, { events: [event(d.tone)] })
            const marker = findChild(t, "marker")
            colorIs(marker.color, d.fill, "fill")
            colorIs(marker.border.color, d.ring, "ring")
            colorIs(findChild(marker, "markerIcon").color, d.ink, "icon")
        }

        // A long device description wraps inside the text column.
        function test_long_person_line_wraps() {
            const by = "Mozilla/5.0(X11;Linux x86_64)AppleWebKit/537.36(KHTML,likeGecko)Chrome/131.0.0.0Safari/537.36Edg/131.0.0.0"
            const t = createTemporaryObject(timelineComp, root, { events: [event("good", { _by: by })] })
            const person = findChild(t, "person")
            waitForItemPolished(t)
            verify(person.lineCount > 1)
            verify(person.width <= t.width)
            compare(t.width, 400)
        }

        function test_panel_defaults() {
            const p = createTemporaryObject(panelComp, root)
            compare(findChild(p, "packageName").text, "")
            verify(!findChild(p, "sessionLine").visible)
            compare(findChild(p, "statePill").tone, "gray")
            compare(findChild(p, "fill").width, 0)
            verify(findChild(p, "usedRow").visible)
            verify(findChild(p, "useByRow").visible)
            colorIs(findChild(p, "useByRow").valueColor, Theme.text, "use by")
            for (const name of ["doneRow", "coversRow", "placesRow", "boughtByRow", "allUsed"])
                verify(!findChild(p, name).visible, name)
            const activity = findChild(p, "packageTimeline")
            compare(findChild(activity, "emptyText").text, "Nothing has happened to this package yet.")
            verify(findChild(activity, "emptyText").visible)
        }

        function test_panel_bar_data() {
            return [{ tag: "0", pct: 0, share: 0 }, { tag: "50", pct: 50, share: 0.5 },
                    { tag: "100", pct: 100, share: 1 }, { tag: "130", pct: 130, share: 1 }]
        }
        function test_panel_bar(d) {
            const p = createTemporaryObject(panelComp, root, { ledger: { _facts: { pct: d.pct } } })
            waitForItemPolished(p)
            compare(findChild(p, "fill").width, findChild(p, "track").width * d.share)
        }

        function test_panel_facts() {
            const p = createTemporaryObject(panelComp, root, { ledger: {
                package_name: "5 Surf Lessons", customer_name: "", customer_email: "carlo@example.ph",
                _facts: { pillLabel: "Expired", pillTone: "red", figureBold: "5", figureRest: " sessions used",
                          used: "5 of 5", done: "", covers: "1 pax per booking", places: "", useBy: "May 1, 2025",
                          useByExpired: true, allUsedNote: true, sessionLine: "" },
                _events: [{ summary: "Bought", _marker: { icon: "boxes", tone: "neutral" } }] } })
            compare(findChild(p, "statePill").text, "Expired")
            compare(findChild(p, "statePill").tone, "red")
            verify(findChild(p, "figure").text.indexOf("<b>") === 0)
            colorIs(findChild(p, "useByRow").valueColor, Theme.expired, "an expired use-by date")
            verify(!findChild(p, "doneRow").visible)
            verify(findChild(p, "coversRow").visible)
            compare(findChild(p, "boughtByRow").value, "—\ncarlo@example.ph")
            verify(findChild(p, "allUsed").visible)
            compare(findChild(p, "allUsed").text,
                    "Every session on this package has been used. A new one can be bought at any time.")
            compare(findChild(p, "packageTimeline").count, 1)
        }
    }
}
