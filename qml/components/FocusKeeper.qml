import QtQuick
import "Scroll.js" as Scroll

// Keeps the keyboard in a list whose rows come and go. When the row that
// had the keyboard's focus leaves the list (a request answered, a payment
// confirmed, a refund recorded: gone from the tab on show), the focus goes
// to the first control of what now stands where that row stood or below it
// (the next card, the next booking), else to the list's last control, else
// to the selected pill of `pills` or to `fallback`, so that Tab and Enter
// carry on through the queue instead of starting again at the window's
// first control. A control that only lost the focus for a while (disabled
// while its action runs) has it back when it is enabled again. Only focus
// that came by keyboard is kept this way: a row left by the mouse gives no
// control the keyboard.
Item {
    id: keeper

    // What holds the rows.
    required property Item scope
    // The list's tab pills (a repeater of `FilterPill`s): the one selected
    // has the focus when the list holds nothing to focus.
    property Repeater pills: null
    // Or this control (a list without pills: its "Add" button).
    property Item fallback: null

    // The control inside `scope` that last had the focus (null once it is
    // destroyed), each item that holds it inside `scope` (outermost first)
    // and whether the keyboard had brought it; `_kept` while that is the
    // focus to keep, `_pending` while it is lost and not yet given again.
    property Item _last: null
    property bool _kept: false
    property bool _pending: false
    property var _holders: []
    // Their tops, kept up to date while they stand in the list (the list
    // may be laid out after the focus came, or rows above them change), and
    // the last reading kept once one of them has left it.
    readonly property var _tops: {
        const tops = []
        let top = 0
        for (const holder of _holders) {
            if (!holder || !holder.parent)
                return null
            top += holder.y
            tops.push(top)
        }
        return tops
    }
    property var _lastTops: []
    on_TopsChanged: {
        if (_tops !== null)
            _lastTops = _tops
    }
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
        if (f && f === _last && _pending) {
            // Back on the control that lost it (a button enabled again once
            // its action ended, which shows its ring again itself).
            _pending = false
        } else if (_kept && _lost(f)) {
            if (_byKeyboard) {
                _pending = true
                _afterFrame()
            }
        } else if (f && f !== scope && Scroll.isInside(f, scope)) {
            _last = f
            _kept = true
            _pending = false
            const holders = []
            for (let p = f; p && p !== scope; p = p.parent)
                holders.unshift(p)
            _holders = holders
            _byKeyboard = Scroll.byKeyboard(f)
        } else {
            _pending = false
        }
    }

    // What the lost control does next decides where the focus goes: it is
    // destroyed or taken out (its row went), or enabled or shown again.
    readonly property bool _settled: _pending && (_last === null || _gone(_last) || _last.enabled)
    on_SettledChanged: {
        if (_settled)
            _afterFrame()
    }

    // Decided once the rows that replace the one gone are in place: the
    // positioners place them before the next frame is drawn.
    function _afterFrame() {
        afterFrame.enabled = true
        if (Window.window)
            Window.window.update()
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

    // No control has the focus: it fell back to what holds the page (the
    // window's content, a focus scope around the page) or the control (a
    // focus scope of its row), not to a dialog.
    function _lost(f) {
        return f === null || Scroll.isInside(keeper, f) || (_last !== null && f !== _last && Scroll.isInside(_last, f))
    }
    function _gone(item) {
        return !item || !item.visible || !item.Window.window || !Scroll.isInside(item, scope)
    }

    function _restore() {
        if (!_pending)
            return
        if (!_lost(Window.activeFocusItem)) {
            _pending = false
            return
        }
        if (!_gone(_last)) {
            // Still in its row: it has the focus back once it takes it.
            if (_last.enabled)
                _give(_last)
            return
        }
        // The row that went: the outermost holder no longer in the list.
        let y = 0
        for (let i = 0; i < _holders.length; ++i) {
            if (_gone(_holders[i])) {
                y = i < _lastTops.length ? _lastTops[i] : 0
                break
            }
        }
        _pending = false
        _kept = false
        _last = null
        _holders = []
        _lastTops = []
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
        if (target === null && fallback !== null && fallback.visible && fallback.enabled)
            target = fallback
        if (target !== null)
            _give(target)
    }

    // Given without scrolling to it: the page has just brought the action's
    // outcome into view, and that stays there. It shows its focus ring all
    // the same, and the next Tab scrolls to what it reaches.
    function _give(target) {
        target.forceActiveFocus(Qt.OtherFocusReason)
        if (target.focusReason !== undefined)
            target.focusReason = Qt.TabFocusReason
    }
}
