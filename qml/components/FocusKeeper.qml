import QtQuick
import "Scroll.js" as Scroll

// Keeps the keyboard in a list whose rows come and go. When the row that
// had the keyboard's focus leaves the list (a request answered, a payment
// confirmed, a refund recorded: gone from the tab on show), the focus goes
// to the first control of what now stands where that row stood or below it
// (the next card, the next booking), else to the list's last control, else
// to the selected pill of `pills`, so that Tab and Enter carry on through
// the queue instead of starting again at the window's first control. Only focus that came by keyboard is kept this way:
// a row left by the mouse gives no control the keyboard.
Item {
    id: keeper

    // What holds the rows.
    required property Item scope
    // The list's tab pills (a repeater of `FilterPill`s): the one selected
    // has the focus when the list holds nothing to focus.
    property Repeater pills: null

    // The control inside `scope` that last had the focus (null once it is
    // destroyed), where it and each item that holds it stood (their tops in
    // `scope`'s coordinates, outermost first) and whether the keyboard had
    // brought it; `_kept` while that is the focus to keep.
    property Item _last: null
    property bool _kept: false
    property var _holders: []
    property bool _byKeyboard: false
    // A control keeps its reason while it has the focus; losing it, it
    // takes the reason of the loss, so the keyboard's part is kept from
    // while it was focused (given back by a dialog, it says so then).
    readonly property bool _lastVisual: _last !== null && _last.activeFocus && Scroll.byKeyboard(_last)
    on_LastVisualChanged: {
        if (_last !== null && _last.activeFocus)
            _byKeyboard = _lastVisual
    }

    readonly property Item _focused: Window.activeFocusItem
    on_FocusedChanged: {
        const f = _focused
        if (f && f !== scope && Scroll.isInside(f, scope)) {
            _last = f
            _kept = true
            const holders = []
            for (let p = f; p && p !== scope; p = p.parent)
                holders.unshift({ item: p, top: p.mapToItem(scope, 0, 0).y })
            _holders = holders
            _byKeyboard = Scroll.byKeyboard(f)
        } else if (_kept && _byKeyboard && _lost(f)) {
            // Decided once the rows that replace the one gone are in place:
            // the positioners place them before the next frame is drawn.
            afterFrame.enabled = true
            if (Window.window)
                Window.window.update()
        }
    }
    Connections {
        id: afterFrame
        target: keeper.Window.window
        enabled: false
        function onFrameSwapped() {
            afterFrame.enabled = false
            keeper._restore()
        }
    }

    // No control has the focus, only a container (the window's content).
    function _lost(f) {
        return f === null || f.activeFocusOnTab !== true
    }
    function _gone(item) {
        return !item || !item.visible || !item.Window.window || !Scroll.isInside(item, scope)
    }

    function _restore() {
        if (!_kept || !_gone(_last) || !_lost(Window.activeFocusItem))
            return
        // The row that went: the outermost holder no longer in the list.
        let y = 0
        for (const holder of _holders) {
            if (_gone(holder.item)) {
                y = holder.top
                break
            }
        }
        _kept = false
        _last = null
        _holders = []
        let target = null
        let n = 0
        for (let it = scope.nextItemInFocusChain(true); it && it !== scope && n < 4000; it = it.nextItemInFocusChain(true), ++n) {
            if (!Scroll.isInside(it, scope))
                break
            target = it
            if (it.mapToItem(scope, 0, 0).y >= y - 1)
                break
        }
        for (let i = 0; target === null && pills !== null && i < pills.count; ++i) {
            const pill = pills.itemAt(i)
            if (pill && pill.selected && pill.visible)
                target = pill
        }
        if (target === null)
            return
        // Given without scrolling to it: the page has just brought the
        // action's outcome into view, and that stays there. It shows its
        // focus ring all the same, and the next Tab scrolls to what it reaches.
        target.forceActiveFocus(Qt.OtherFocusReason)
        if (target.focusReason !== undefined)
            target.focusReason = Qt.TabFocusReason
    }
}
