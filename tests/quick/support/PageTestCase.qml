import QtQuick
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest
import "Find.js" as Find
import "qrc:/qt/qml/BrivelApp/components/Scroll.js" as Scroll

// The test case of a console page against the stand-in's demo venue. A page
// test is a PageTestCase inside a root Item (the pages are created into it):
//
//     import "support"
//     Item {
//         id: root; width: 1100; height: 800
//         PageTestCase {
//             name: "RequestsPage"
//             Component { id: pageComponent; RequestsPage { anchors.fill: parent } }
//             function init() { signInAs(TestPlatform.staffEmail); page = openPage(pageComponent, root) }
//             function cleanup() { leave() }
//             function test_something() { ... cards(), child(page, "tab_open"), dialogOf(...) ... }
//         }
//     }
//
// Helpers:
//   signInAs(email)              a fresh demo venue, signed in as that account
//   openPage(component, parent [, props])
//                                creates the page and waits for its list's first load
//   waitLoaded([controller])     waits until the list has loaded for the tab on show
//                                and the page's cards are built
//   waitBuilt([page])            waits until the page's cards are all built
//   leave()                      closes the page's dialogs and signs out
//   child(root, name)            the item of that objectName under root (fails without)
//   shows(root, name)            whether that item is there and visible
//   dialogOf([page,] name)       the page's popup of that objectName
//   cards([page])                the row items of a page's frame, in order (once built)
//   cardWhere(test [, page])     the first card whose record passes test(record)
//   settle(dialog)               waits until a dialog has laid out and stopped moving
//   frame([item])                waits for one more rendered frame of the page's (or item's) window, so that layouts and
//                                positioners have placed what changed before a press
//   press(item [, x, y])         frame(), then a left click in the middle of item (or at x, y)
//   scrollToEnd(scroller [, item])
//                                scrolls to the end once the content's height has settled
//                                (delegates can still grow it), until item lies inside the window
//   lineCount(text)              the lines a text item shows, once laid out
//   tabsLoad([page])             presses every tab pill the page offers and checks
//                                that its controller took the tab and loaded it
//   shownIn(flickable, item)     whether item lies wholly inside the flickable's view
//   focusedItem()                the window's active focus item
//   tab([times]) / backtab([times])   Tab or Shift+Tab key presses
TestCase {
    id: test

    when: windowShown

    // The page under test, as openPage made it.
    property var page: null

    function frame(item) {
        const on = item === undefined ? page : item
        const w = on && on.Window ? on.Window.window : null
        if (!w) {
            wait(20)
            return
        }
        let swapped = false
        const done = () => { swapped = true }
        w.frameSwapped.connect(done)
        w.update()
        tryVerify(() => swapped, 2000, "a frame was rendered")
        w.frameSwapped.disconnect(done)
    }
    function scrollToEnd(scroller, item) {
        const inView = () => {
            if (item === undefined)
                return true
            const at = item.mapToItem(null, 0, 0)
            return at.y >= 0 && at.y + item.height <= item.Window.window.height
        }
        let height = -1
        for (let i = 0; i < 100; ++i) {
            scroller.contentY = Math.max(0, scroller.contentHeight - scroller.height)
            frame(scroller)
            if (scroller.contentHeight === height && inView())
                return
            height = scroller.contentHeight
        }
        fail("the end of the list never settled in the window")
    }
    function press(item, x, y) {
        frame(item)
        if (x === undefined)
            mouseClick(item)
        else
            mouseClick(item, x, y)
    }

    function signInAs(email) {
        if (Auth.state === Auth.SignedIn)
            Auth.signOut()
        TestPlatform.reset()
        Auth.signIn(email, TestPlatform.password)
        tryCompare(Auth, "state", Auth.SignedIn, 5000)
    }

    function openPage(component, parent, props) {
        page = createTemporaryObject(component, parent, props === undefined ? {} : props)
        verify(page !== null, "the page was created")
        if (page.controller !== undefined && page.controller !== null)
            waitLoaded(page.controller)
        return page
    }

    // Also waits until a frame's cards are all built.
    function waitLoaded(controller) {
        const c = controller === undefined ? page.controller : controller
        tryVerify(() => !c.loading && c.loaded, 5000, "the list loaded")
        waitBuilt()
    }
    function waitBuilt(p) {
        const pg = p === undefined ? page : p
        if (pg && pg.building !== undefined)
            tryVerify(() => !pg.building, 5000, "the cards are built")
    }

    function leave() {
        if (page) {
            for (let i = 0; i < page.data.length; ++i) {
                const d = page.data[i]
                if (d && d.opened === true)
                    d.close()
            }
        }
        if (Auth.state === Auth.SignedIn)
            Auth.signOut()
    }

    function child(root, name) {
        const found = Find.byName(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    // Whether the named item is there and shown: a part made only while it
    // shows may not be there at all.
    function shows(root, name) {
        const found = Find.byName(root, name)
        return found !== null && found.visible
    }

    // A popup hangs in the page's data, not among its children. One the
    // page makes when first opened stands there as its maker (an OnDemand),
    // which makes it now.
    function dialogOf(a, b) {
        const owner = b === undefined ? page : a
        const name = b === undefined ? a : b
        for (let i = 0; i < owner.data.length; ++i) {
            const d = owner.data[i]
            if (d && d.objectName === name)
                return typeof d.get === "function" && d.within !== undefined ? d.get() : d
        }
        verify(false, "no dialog " + name)
        return null
    }

    function cards(p) {
        waitBuilt(p)
        const repeater = (p === undefined ? page : p).cards
        const out = []
        for (let i = 0; i < repeater.count; ++i)
            out.push(repeater.itemAt(i))
        return out
    }

    function cardWhere(accepts, p) {
        for (const c of cards(p))
            if (accepts(c.record))
                return c
        return null
    }

    // Waits until the dialog's layouts have run and it has stopped moving
    // and growing, so that a press lands on the button it aims at.
    function polished(item) {
        if (!item)
            return
        waitForItemPolished(item)
        for (let i = 0; i < item.children.length; ++i)
            polished(item.children[i])
    }
    function settle(dialog) {
        polished(dialog.header)
        polished(dialog.contentItem)
        polished(dialog.footer)
        let last = ""
        tryVerify(() => {
            const now = dialog.x + "," + dialog.y + "," + dialog.width + "," + dialog.height
            const still = now === last
            last = now
            return still
        }, 3000, "the dialog settles")
    }

    function lineCount(text) {
        waitForItemPolished(text)
        return text.lineCount
    }

    function tabsLoad(p) {
        const pg = p === undefined ? page : p
        verify(pg.tabs.length > 0, "the page offers tabs")
        for (const t of pg.tabs) {
            const before = TestPlatform.requests().length
            mouseClick(child(pg, "tab_" + t.id))
            compare(pg.controller.tab, t.id, "the controller takes the tab " + t.id)
            tryVerify(() => !pg.controller.loading && pg.controller.loaded, 5000, t.id + " loads")
            verify(TestPlatform.requests().length > before, t.id + " asked the platform")
            compare(pg.controller.error, "", t.id + " loaded without an error")
        }
    }

    function shownIn(flickable, item) {
        const at = item.mapToItem(flickable, 0, 0)
        return item.visible && at.y >= -0.5 && at.y + item.height <= flickable.height + 0.5
    }

    function focusedItem() {
        return page ? page.Window.activeFocusItem : null
    }
    // Whether the control with the keyboard's focus stands inside `holder`.
    function focusIsIn(holder) {
        return Scroll.isInside(focusedItem(), holder)
    }

    function tab(times) {
        for (let i = 0; i < (times === undefined ? 1 : times); ++i)
            keyClick(Qt.Key_Tab)
    }
    function backtab(times) {
        for (let i = 0; i < (times === undefined ? 1 : times); ++i)
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
    }
}
