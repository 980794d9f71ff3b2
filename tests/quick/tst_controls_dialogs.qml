import QtQuick
import QtQuick.Controls.Basic
import QtTest
import BrivelApp
import BrivelApp.Backend

// The confirmation dialog, the focus every dialog gives back, the signed-out
// card and the brand lockup.
Item {
    id: root
    width: 1000
    height: 700

    Item { id: narrow; width: 400; height: 700 }

    Component {
        id: dialogComp
        ConfirmDialog {
            property var target: null
            title: "Release this slot?"
            body: "The slot goes back on sale."
        }
    }
    Component {
        id: cardComp
        AuthCard {
            property alias filler: filler
            Item { id: filler; implicitWidth: 10; implicitHeight: 400 }
        }
    }
    // A window of the console's kind (an application window, whose content
    // keeps its own focus while a popup is open) with a button that opens
    // the dialog under test.
    Component {
        id: windowComp
        ApplicationWindow {
            width: 800
            height: 600
            visible: true
            property alias opener: opener
            property alias question: question
            property alias rowDialog: rowDialog
            VelmButton { id: opener; x: 40; y: 40; text: "Open" }
            ConfirmDialog { id: question; title: "Release this slot?"; body: "The slot goes back on sale." }
            RowActionDialog {
                id: rowDialog
                title: "Record this refund"
                Text { text: "The amount sent" }
            }
        }
    }
    Component { id: lockupComp; BrandLockup {} }
    Component { id: spyComp; SignalSpy {} }

    TestCase {
        name: "ControlsDialogs"
        when: windowShown

        function openDialog(parentItem, props) {
            const d = createTemporaryObject(dialogComp, parentItem, props || {})
            const spy = createTemporaryObject(spyComp, root, { target: d, signalName: "confirmed" })
            d.open()
            tryVerify(() => d.opened)
            return { dialog: d, spy: spy }
        }

        // ---- ConfirmDialog -------------------------------------------------

        function test_confirm_emits_once_and_closes() {
            const t = openDialog(root)
            let visibleInHandler = null
            t.dialog.confirmed.connect(() => { visibleInHandler = t.dialog.opened })
            const confirm = findChild(t.dialog.footer, "confirmButton")
            mouseClick(confirm)
            compare(t.spy.count, 1)
            compare(visibleInHandler, false, "already closing when confirmed() runs")
            tryVerify(() => !t.dialog.visible)
            compare(t.spy.count, 1)
        }

        function test_ways_out_without_confirming_data() {
            return [ { tag: "Cancel", how: "cancel" }, { tag: "Escape", how: "escape" }, { tag: "dimmer", how: "dimmer" } ]
        }
        function test_ways_out_without_confirming(d) {
            const t = openDialog(root)
            if (d.how === "cancel")
                mouseClick(findChild(t.dialog.footer, "cancelButton"))
            else if (d.how === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(root, 5, 5)
            tryVerify(() => !t.dialog.visible)
            compare(t.spy.count, 0)
        }

        function test_button_variants() {
            const t = openDialog(root, { confirmText: "Release" })
            const confirm = findChild(t.dialog.footer, "confirmButton")
            compare(confirm.text, "Release")
            compare(confirm.variant, "primary")
            compare(findChild(t.dialog.footer, "cancelButton").variant, "ghost")
            compare(findChild(t.dialog.footer, "cancelButton").text, "Cancel")
            t.dialog.danger = true
            compare(confirm.variant, "danger")
            compare(confirm.height, Theme.touch)
            t.dialog.close()
        }

        function test_width_follows_parent_data() {
            return [
                { tag: "400 wide parent", parentName: "narrow", width: 352 },
                { tag: "1000 wide parent", parentName: "root", width: 460 },
                { tag: "no parent", parentName: "none", width: 412 },
            ]
        }
        function test_width_follows_parent(d) {
            const p = d.parentName === "narrow" ? narrow : d.parentName === "root" ? root : null
            const dlg = createTemporaryObject(dialogComp, p)
            compare(dlg.width, d.width)
            dlg.title = "A very long title that has to wrap over more than one line in the dialog's header"
            compare(dlg.width, d.width, "long titles wrap rather than widen it")
        }

        function test_dialog_spacing() {
            const t = openDialog(root)
            const d = t.dialog
            const frame = d.background
            const header = d.header.mapToItem(frame, 0, 0)
            const body = d.contentItem.mapToItem(frame, 0, 0)
            const confirm = findChild(d.footer, "confirmButton")
            const c = confirm.mapToItem(frame, 0, 0)
            const cancel = findChild(d.footer, "cancelButton").mapToItem(frame, 0, 0)
            compare(d.header.topPadding, 24)
            compare(header.y, 0)
            compare(body.y - (header.y + d.header.height), 20, "body 20 px under the title")
            compare(body.x, 24)
            compare(frame.width - (body.x + d.contentItem.width), 24)
            compare(d.footer.mapToItem(frame, 0, 0).y - (body.y + d.contentItem.height), 24, "24 px above the buttons")
            compare(frame.width - (c.x + confirm.width), 20)
            compare(frame.height - (c.y + confirm.height), 20)
            compare(c.x - (cancel.x + findChild(d.footer, "cancelButton").width), 10)
            d.close()
        }

        function test_dialog_is_centred_on_the_window() {
            const t = openDialog(narrow)
            const frame = t.dialog.background.mapToItem(null, 0, 0)
            fuzzyCompare(frame.x + t.dialog.width / 2, root.Window.width / 2, 1)
            t.dialog.close()
        }

        // ---- AuthCard ------------------------------------------------------

        function test_card_placement_data() {
            return [
                { tag: "desktop", w: 1280, h: 820, cardW: 440, cardH: 472, top: 174, contentH: 820, footer: 784 },
                { tag: "small phone", w: 360, h: 500, cardW: 312, cardH: 472, top: 48, contentH: 568, footer: 532 },
            ]
        }
        function test_card_placement(d) {
            const v = createTemporaryObject(cardComp, root, { width: d.w, height: d.h })
            const card = findChild(v, "authCard")
            const footer = findChild(v, "authFooter")
            tryCompare(card, "height", d.cardH)
            compare(card.width, d.cardW)
            compare(card.y, d.top)
            compare(card.x, (d.w - d.cardW) / 2)
            compare(v.contentHeight, d.contentH)
            compare(footer.y, d.footer)
            compare(footer.text, "Brivel " + App.version)
            compare(v.filler.parent.parent, card, "declared items go into the card's column")
        }

        function test_card_scrolls_without_overshoot() {
            const v = createTemporaryObject(cardComp, root, { width: 360, height: 500 })
            tryCompare(v, "contentHeight", 568)
            v.contentY = 500
            v.returnToBounds()
            mouseDrag(v, 100, 400, 0, -400)
            verify(v.contentY <= 68, "stops at the end: " + v.contentY)
            mouseDrag(v, 100, 100, 0, 400)
            verify(v.contentY >= 0, "stops at the start: " + v.contentY)
        }

        // ---- focus given back ------------------------------------------------

        // Escape gives the keyboard back to the button that opened the
        // dialog; reached by Tab, the button shows its focus ring again, and
        // clicked, it does not.
        function test_focus_back_to_the_opener_data() {
            return [
                { tag: "question, keyboard", dialog: "question", keyboard: true },
                { tag: "question, mouse", dialog: "question", keyboard: false },
                { tag: "row dialog, keyboard", dialog: "rowDialog", keyboard: true },
                { tag: "row dialog, mouse", dialog: "rowDialog", keyboard: false }
            ]
        }
        function test_focus_back_to_the_opener(d) {
            const win = createTemporaryObject(windowComp, root)
            win.requestActivate()
            tryVerify(() => win.active && win.activeFocusItem !== null, 5000, "window active")
            const dialog = win[d.dialog]
            const opener = win.opener
            opener.clicked.connect(() => dialog.open())
            if (d.keyboard) {
                opener.forceActiveFocus(Qt.TabFocusReason)
                verify(findChild(opener, "focusRing") !== null, "the ring before")
                keyClick(Qt.Key_Return)
            } else {
                mouseClick(opener)
            }
            tryCompare(dialog, "opened", true)
            verify(!opener.activeFocus, "the dialog has the keyboard")
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(opener.visualFocus, d.keyboard)
            compare(findChild(opener, "focusRing") !== null, d.keyboard, "its focus ring")
            if (d.keyboard) {
                verify(opener.activeFocus, "the keyboard is back on the button")
                keyClick(Qt.Key_Return)
                tryCompare(dialog, "opened", true, 1000, "and Enter opens the dialog again")
            }
        }

        // ---- BrandLockup ---------------------------------------------------

        function test_lockup() {
            const l = createTemporaryObject(lockupComp, root, { name: "Casa Verde Beach Resort and Spa" })
            const mark = l.children[0]
            const name = l.children[1]
            compare(mark.width, 36)
            compare(mark.sourceSize.width, 72)
            tryCompare(name, "x", 36 + 11)
            fuzzyCompare(name.width, name.implicitWidth, 1, "unnarrowed shows the whole name")
            compare(name.truncated, false)
            l.width = 140
            tryVerify(() => name.truncated, 1000, "narrowed name ends in an ellipsis")
            compare(mark.width, 36, "the mark keeps its size")
        }
    }
}
