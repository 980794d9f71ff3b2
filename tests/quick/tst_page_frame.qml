import QtQuick
import QtTest
import BrivelApp
import BrivelApp.Backend
import "support"
import "support/Find.js" as Find

// The shared frame of the list pages over a scripted stand-in for a list
// controller (every state can be set at once), and the notice it shows.
Item {
    id: root
    width: 1000
    height: 700

    // What a list engine offers the pages, with every call written down.
    Component {
        id: fakeComponent
        QtObject {
            property string tab: "a"
            property int page: 1
            property int totalPages: 1
            property int total: 0
            property bool totalKnown: true
            property var items: []
            property bool loading: false
            property bool loaded: true
            property string error: ""
            property string notice: ""
            property var calls: []
            signal listChanged()
            function activate() { calls.push("activate") }
            function deactivate() { calls.push("deactivate") }
            function setTab(t) { calls.push("setTab " + t) }
            function setPage(p) { calls.push("setPage " + p) }
            function refresh() { calls.push("refresh") }
            function clearNotice() { calls.push("clearNotice") }
            // A page of rows arrives.
            function show(rows, pages, rowTotal) {
                items = rows
                totalPages = pages === undefined ? 1 : pages
                total = rowTotal === undefined ? rows.length : rowTotal
                totalKnown = true
                loaded = true
                loading = false
                listChanged()
            }
        }
    }

    Component {
        id: frameComponent
        PagedListFrame {
            anchors.fill: parent
            intro: "Rows of the test list."
            tabs: [{ id: "a", label: "Alpha" }, { id: "b", label: "Beta" }]
            emptyTitle: "Nothing in " + (controller ? controller.tab : "")
            emptyBody: "Rows show up here."
            delegate: Rectangle {
                required property var record
                required property string key
                property string typed: ""
                implicitHeight: 120
                color: Theme.panel
                Text { objectName: "cardText"; text: parent.record.id + " " + (parent.record.v || "") }
            }
        }
    }

    // Rows that take the column's width themselves, and say what width
    // they were built at.
    Component {
        id: widthFrameComponent
        PagedListFrame {
            id: widthFrame
            anchors.fill: parent
            delegate: Item {
                required property var record
                property real builtWidth: -1
                width: widthFrame.rowWidth
                implicitHeight: 40
                Component.onCompleted: builtWidth = width
            }
        }
    }

    Component { id: noticeComponent; Notice { width: 420 } }
    Component { id: boundPageComponent; BoundFramePage { anchors.fill: parent } }

    function rows(n, prefix) {
        const out = []
        for (let i = 0; i < n; ++i)
            out.push({ id: (prefix || "r") + i })
        return out
    }

    TestCase {
        id: test
        name: "PageFrame"
        when: windowShown

        function make(state, props) {
            // Owned by the test case, so that it outlives the frames made on it.
            const fake = fakeComponent.createObject(test, state || {})
            const p = Object.assign({ controller: fake }, props || {})
            const frame = createTemporaryObject(frameComponent, root, p)
            verify(frame !== null)
            waitForItemPolished(frame)
            return frame
        }
        function child(item, name) {
            const found = Find.byName(item, name)
            verify(found !== null, "no " + name)
            return found
        }
        function cardsOf(frame) {
            tryVerify(() => !frame.building, 5000, "the cards are built")
            const out = []
            for (let i = 0; i < frame.cards.count; ++i)
                out.push(frame.cards.itemAt(i))
            return out
        }

        // The page is wide from 900 px; the column keeps its left margin
        // and stops growing at 980 px.
        function test_column_geometry_data() {
            return [
                { tag: "899 is narrow", width: 899, x: 16, y: 16, column: 867 },
                { tag: "900 is wide", width: 900, x: 28, y: 24, column: 844 },
                { tag: "1400 stops at 980", width: 1400, x: 28, y: 24, column: 980 },
                { tag: "360", width: 360, x: 16, y: 16, column: 328 },
            ]
        }
        function test_column_geometry(d) {
            const frame = make({ items: rows(1) })
            frame.anchors.fill = undefined
            frame.width = d.width
            frame.height = 600
            const column = child(frame, "column")
            compare(frame.wide, d.width >= 900)
            compare(column.x, d.x)
            compare(column.y, d.y)
            compare(column.width, d.column)
            tryCompare(cardsOf(frame)[0], "width", d.column)
        }

        function test_activates_and_deactivates() {
            const frame = make()
            const fake = frame.controller
            compare(fake.calls, ["activate"])
            frame.destroy()
            tryVerify(() => fake.calls.indexOf("deactivate") >= 0)
        }

        // A page made while its list already holds rows (coming back to the
        // section) lays them out one under the other, full width.
        function test_rows_on_hand_are_laid_out() {
            const frame = make({ items: rows(3), total: 3 })
            const cards = cardsOf(frame)
            compare(cards.length, 3)
            tryVerify(() => cards[0].width > 0)
            compare(cards[0].width, child(frame, "column").width)
            tryVerify(() => cards[1].y >= cards[0].y + cards[0].height && cards[2].y > cards[1].y)
        }

        // A row bound to rowWidth is built at the column's width, so that
        // it is not placed once more when the width comes.
        function test_row_built_at_its_width() {
            const fake = fakeComponent.createObject(test)
            const frame = createTemporaryObject(widthFrameComponent, root, { controller: fake })
            waitForItemPolished(frame)
            fake.show(rows(3))
            const cards = cardsOf(frame)
            compare(cards.length, 3)
            const column = child(frame, "column").width
            verify(column > 0)
            for (const card of cards)
                compare(card.builtWidth, column)
        }

        function test_same_records_keep_their_cards() {
            const frame = make({ items: rows(3), total: 3 })
            const fake = frame.controller
            const before = cardsOf(frame)
            before[2].typed = "half a reason"
            fake.show(rows(3))
            const same = cardsOf(frame)
            for (let i = 0; i < 3; ++i)
                verify(same[i] === before[i], "card " + i + " kept")
            fake.show([{ id: "n" }, { id: "r0" }, { id: "r1", v: "changed" }, { id: "r2" }])
            const next = cardsOf(frame)
            compare(next.length, 4)
            verify(next[1] === before[0] && next[2] === before[1] && next[3] === before[2])
            compare(child(next[2], "cardText").text, "r1 changed")
            compare(next[3].typed, "half a reason", "what a card holds survives")
        }

        function test_count_only_for_a_loaded_count_tab() {
            const frame = make({ items: rows(2), total: 7 })
            const fake = frame.controller
            const alpha = child(frame, "tab_a")
            const beta = child(frame, "tab_b")
            compare(alpha.text, "Alpha (7)")
            compare(beta.text, "Beta")
            fake.loading = true
            compare(alpha.text, "Alpha", "no count while a load is out")
            fake.loading = false
            fake.loaded = false
            compare(alpha.text, "Alpha", "no count before the tab has loaded")
            fake.loaded = true
            fake.totalKnown = false
            compare(alpha.text, "Alpha", "no count that did not load")
            fake.totalKnown = true
            fake.tab = "b"
            fake.loaded = true
            compare(beta.text, "Beta", "only the count tab counts")
            verify(beta.selected && !alpha.selected)
        }

        function test_tab_pills() {
            const frame = make()
            const fake = frame.controller
            mouseClick(child(frame, "tab_b"))
            compare(fake.calls, ["activate", "setTab b"])
            frame.clearsNoticeOnTab = true
            mouseClick(child(frame, "tab_a"))
            compare(fake.calls.slice(2), ["clearNotice", "setTab a"])
        }

        function test_no_tabs_no_tab_row() {
            const frame = make({}, { tabs: [] })
            verify(!child(frame, "tabRow").visible)
            verify(child(frame, "intro").visible)
        }

        // Which of spinner, empty texts and nothing the rowless page shows.
        function test_empty_states_data() {
            return [
                { tag: "before anything loaded", loading: false, loaded: false, error: "", spinner: true, texts: false },
                { tag: "first load out", loading: true, loaded: false, error: "", spinner: true, texts: false },
                { tag: "loaded empty", loading: false, loaded: true, error: "", spinner: false, texts: true },
                { tag: "reloading empty", loading: true, loaded: true, error: "", spinner: true, texts: false },
                { tag: "failed, nothing loaded", loading: false, loaded: false, error: "Down.", spinner: false, texts: false },
                { tag: "failed after an empty load", loading: false, loaded: true, error: "Down.", spinner: false, texts: false },
            ]
        }
        function test_empty_states(d) {
            const frame = make({ loading: d.loading, loaded: d.loaded, error: d.error })
            const block = child(frame, "emptyBlock")
            compare(block.visible, d.spinner || d.texts)
            if (block.visible) {
                compare(child(block, "emptySpinner").visible, d.spinner)
                compare(child(block, "emptyTitle").visible, d.texts)
            }
            compare(child(frame, "errorNotice").visible, d.error !== "")
        }

        function test_try_again_refreshes() {
            const frame = make({ loaded: false, error: "The list could not be loaded." })
            const again = child(child(frame, "errorNotice"), "actionButton")
            compare(again.text, "Try again")
            mouseClick(again)
            compare(frame.controller.calls, ["activate", "refresh"])
        }

        function test_pager() {
            const frame = make({ items: rows(20), total: 45, totalPages: 3 })
            const pager = child(frame, "pager")
            verify(pager.visible)
            compare(pager.total, 45)
            verify(child(pager, "pagerText").text.indexOf("(45 total)") > 0)
            mouseClick(child(pager, "nextButton"))
            compare(frame.controller.calls, ["activate", "setPage 2"])
            // A total that did not load: the pages, and no count.
            frame.controller.totalKnown = false
            verify(pager.visible)
            compare(child(pager, "pagerText").text.indexOf("total"), -1)
            frame.controller.totalKnown = true
            // Another tab loading: no pager of the tab before.
            frame.controller.loaded = false
            verify(!pager.visible)
            frame.controller.loaded = true
            frame.controller.show(rows(20), 1)
            verify(!pager.visible)
        }

        function test_a_changed_page_starts_at_its_top() {
            const frame = make({ items: rows(20), totalPages: 2 })
            const fake = frame.controller
            const scroller = frame.scroller
            tryVerify(() => scroller.contentHeight > 2 * scroller.height)
            scroller.contentY = 1000
            fake.show(rows(20))
            compare(scroller.contentY, 1000, "the same page again keeps its place")
            fake.page = 2
            fake.show(rows(20, "p2-"))
            compare(scroller.contentY, 0)
            scroller.contentY = 800
            fake.tab = "b"
            fake.show(rows(20, "b-"))
            compare(scroller.contentY, 0, "so does another tab")
        }

        function test_notice_from_the_controller() {
            const frame = make({ notice: "Done." }, { noticeTone: "info", noticeIcon: "info", noticeDismissible: true })
            const notice = child(frame, "notice")
            verify(notice.visible)
            compare(notice.tone, "info")
            mouseClick(child(notice, "dismissButton"))
            compare(frame.controller.calls, ["activate", "clearNotice"])
        }

        function test_framed_rows_with_a_heading() {
            const heading = Qt.createQmlObject('import QtQuick; Component { Rectangle { objectName: "heading"; implicitHeight: 40 } }', root)
            const frame = make({ items: rows(2), totalPages: 2 }, { framed: true, rowsHeader: heading, rowSpacing: 0 })
            const panel = child(frame, "rowsPanel")
            verify(panel.border.width === 1)
            const head = child(panel, "heading")
            verify(head.visible)
            const cards = cardsOf(frame)
            tryVerify(() => cards[0].mapToItem(panel, 0, 0).y >= head.height && cards[1].y === cards[0].y + cards[0].height)
            verify(Find.byName(panel, "pager").visible, "the pager stands in the panel")
        }

        // The panel takes the height of what it holds, also after rows have
        // gone: an empty list after a full one has its empty texts at the
        // top, and a failed load with no rows draws no empty box at all
        // (a layout would keep the last height of an item whose implicit
        // height falls to 0). It comes back for an empty list after that.
        function test_panel_follows_what_it_holds() {
            const heading = Qt.createQmlObject('import QtQuick; Component { Rectangle { objectName: "heading"; implicitHeight: 40 } }', root)
            const frame = make({ items: rows(6), totalPages: 1 }, { framed: true, rowsHeader: heading, rowSpacing: 0 })
            const fake = frame.controller
            const panel = child(frame, "rowsPanel")
            cardsOf(frame)
            tryCompare(panel, "height", 40 + 6 * 120)

            fake.show([])
            const block = child(frame, "emptyBlock")
            verify(block.visible)
            tryCompare(panel, "height", 40 + block.implicitHeight)
            tryCompare(block, "y", 40)

            fake.loaded = false
            fake.error = "Down."
            verify(!panel.visible, "nothing framed beside the failure")

            fake.error = ""
            fake.show([])
            verify(panel.visible, "the empty texts come back with the panel")
            verify(block.visible)
            tryCompare(panel, "height", 40 + block.implicitHeight)
        }

        // A heading made in a document whose components are bound (as every
        // page's are) is made too: the frame does not give it a context of
        // its own.
        function test_heading_of_a_bound_document() {
            const frame = createTemporaryObject(boundPageComponent, root, { controller: fakeComponent.createObject(test, { items: rows(2) }) })
            verify(frame !== null)
            const head = child(frame, "boundHeading")
            verify(head.visible)
            compare(head.width, child(frame, "rowsPanel").width)
        }

        // A read-only list is a stop of Tab, with a ring round its panel, and
        // scrolls by keys within its bounds; a list with things to focus is
        // no stop of its own.
        function test_scrolls_by_keys() {
            const frame = make({ items: rows(20), totalPages: 2 }, { framed: true, scrollsByKeys: true, tabs: [] })
            const scroller = frame.scroller
            const ring = child(frame, "listFocusRing")
            tryVerify(() => scroller.contentHeight > 3 * scroller.height)
            verify(!ring.visible)
            scroller.forceActiveFocus(Qt.TabFocusReason)
            verify(ring.visible)
            const bottom = scroller.contentHeight - scroller.height
            keyClick(Qt.Key_Down)
            compare(scroller.contentY, 40)
            keyClick(Qt.Key_PageDown)
            compare(scroller.contentY, scroller.height)
            keyClick(Qt.Key_Up)
            compare(scroller.contentY, scroller.height - 40)
            keyClick(Qt.Key_End)
            compare(scroller.contentY, bottom)
            keyClick(Qt.Key_PageDown)
            compare(scroller.contentY, bottom, "no further than the end")
            keyClick(Qt.Key_PageUp)
            compare(scroller.contentY, bottom - scroller.height + 40)
            keyClick(Qt.Key_Home)
            compare(scroller.contentY, 0)
            keyClick(Qt.Key_Up)
            compare(scroller.contentY, 0, "no further than the top")
            // Tab moves on to the pager's Next, which comes into view.
            keyClick(Qt.Key_Tab)
            const next = child(child(frame, "pager"), "nextButton")
            verify(next.activeFocus)
            verify(!ring.visible)
            tryVerify(() => scroller.contentY > 0)

            const plain = make({ items: rows(3) })
            verify(!plain.scroller.activeFocusOnTab)
        }

        // ---- Notice --------------------------------------------------------

        // Icon and buttons stand level with the first line of the text, also
        // when the text runs over several lines.
        function test_notice_icon_and_buttons_meet_the_first_line() {
            const n = createTemporaryObject(noticeComponent, root, {
                text: "A long explanation that runs over several lines of this narrow notice, so that its box is much taller than one line.",
                iconName: "info", actionText: "Try again", dismissible: true })
            waitForItemPolished(n)
            const label = child(n, "label")
            const icon = child(n, "icon")
            tryVerify(() => label.lineCount >= 3)
            const firstLineMiddle = label.y + n.firstLineHeight / 2
            verify(Math.abs(icon.y + icon.height / 2 - firstLineMiddle) <= 1, "icon middle " + (icon.y + icon.height / 2) + " vs " + firstLineMiddle)
            const button = child(n, "dismissButton")
            const b = button.mapToItem(n, 0, 0)
            verify(Math.abs(b.y + button.height / 2 - firstLineMiddle) <= 6, "buttons by the first line")
            verify(label.x + label.width <= child(n, "actionButton").mapToItem(n, 0, 0).x, "the text stops before the buttons")
            compare(n.implicitHeight, label.implicitHeight + 24)
            // One line of text is one first line.
            const one = createTemporaryObject(noticeComponent, root, { text: "Short." })
            compare(child(one, "label").implicitHeight, one.firstLineHeight)
        }

        function test_notice_buttons_emit() {
            const n = createTemporaryObject(noticeComponent, root, { text: "Failed.", actionText: "Try again", dismissible: true })
            let actions = 0, dismissals = 0
            n.actionTriggered.connect(() => ++actions)
            n.dismissed.connect(() => ++dismissals)
            mouseClick(child(n, "actionButton"))
            mouseClick(child(n, "dismissButton"))
            compare(actions, 1)
            compare(dismissals, 1)
            // Without them, no buttons take room.
            n.actionText = ""
            n.dismissible = false
            verify(Find.byName(n, "actionButton") === null && Find.byName(n, "dismissButton") === null, "no buttons are made")
            compare(n.implicitHeight, child(n, "label").implicitHeight + 24)
        }

        function test_notice_tints_are_theme_tokens_data() {
            return [
                { tag: "danger", tone: "danger", fill: Theme.dangerSoft, line: Theme.dangerLine },
                { tag: "warning", tone: "warning", fill: Theme.warningSoft, line: Theme.warningLine },
                { tag: "success", tone: "success", fill: Theme.successSoft, line: Theme.successLine },
                { tag: "info", tone: "info", fill: Theme.infoSoft, line: Theme.infoLine },
            ]
        }
        function test_notice_tints_are_theme_tokens(d) {
            const n = createTemporaryObject(noticeComponent, root, { text: "x", tone: d.tone })
            verify(Qt.colorEqual(n.color, d.fill), String(n.color))
            verify(Qt.colorEqual(n.border.color, d.line), String(n.border.color))
        }
    }
}
