.pragma library

// Keeping what the keyboard reaches, and the caret of a text being typed,
// in view inside a scrolling area.

// The nearest Flickable that holds `item` (a page's or dialog's scrolling
// body, a ScrollView's own view), or null when nothing around it scrolls.
function flickableOf(item) {
    for (let p = item ? item.parent : null; p; p = p.parent) {
        if (p.contentY !== undefined && p.flickableDirection !== undefined)
            return p
    }
    return null
}

// Whether `item` is `ancestor` or lies inside it.
function isInside(item, ancestor) {
    for (let p = item; p; p = p.parent) {
        if (p === ancestor)
            return true
    }
    return false
}

// Moves `flickable` the least distance that shows the band from `y` to
// `y + height` of its content with `margin` pixels of room around it; the
// top of the band wins when it is taller than the view. The bottom is not
// clamped to the content: an item that grows (a text area taking a new line)
// is revealed before its layout catches up, and the view settles within its
// bounds once it has. Returns whether the view moved.
function reveal(flickable, y, height, margin) {
    if (!flickable)
        return false
    let target = flickable.contentY
    if (y + height + margin > target + flickable.height)
        target = y + height + margin - flickable.height
    if (y - margin < target)
        target = y - margin
    target = Math.max(flickable.originY, target)
    if (Math.abs(target - flickable.contentY) < 0.5)
        return false
    flickable.contentY = target
    return true
}

// Shows `item` when it lies inside the flickable's content.
function revealItem(flickable, item, margin) {
    if (!flickable || !item || !isInside(item, flickable.contentItem))
        return false
    const p = item.mapToItem(flickable.contentItem, 0, 0)
    return reveal(flickable, p.y, item.height, margin)
}

// Shows `item` when it lies inside the content of a flickable that scrolls
// sideways (a strip of pills), `margin` pixels clear of its ends.
function revealItemX(flickable, item, margin) {
    if (!flickable || !item || !isInside(item, flickable.contentItem))
        return false
    const x = item.mapToItem(flickable.contentItem, 0, 0).x
    let target = flickable.contentX
    if (x + item.width + margin > target + flickable.width)
        target = x + item.width + margin - flickable.width
    if (x - margin < target)
        target = x - margin
    target = Math.max(flickable.originX, Math.min(target, flickable.originX + flickable.contentWidth - flickable.width))
    if (Math.abs(target - flickable.contentX) < 0.5)
        return false
    flickable.contentX = target
    return true
}

// Shows the caret of a text editor that lies inside the flickable's content,
// with the editor's own padding around it (so its frame shows too).
function revealCaret(flickable, editor, margin) {
    if (!flickable || !editor || !isInside(editor, flickable.contentItem))
        return false
    const r = editor.cursorRectangle
    const p = editor.mapToItem(flickable.contentItem, r.x, r.y)
    const above = editor.topPadding !== undefined ? editor.topPadding : 0
    const below = editor.bottomPadding !== undefined ? editor.bottomPadding : 0
    return reveal(flickable, p.y - above, r.height + above + below, margin)
}

// Whether focus came from the keyboard (Tab or Shift+Tab). A control tells
// its focus reason; an item that does not (a text link Tab reaches) takes no
// focus from a click, so its focus came by Tab when Tab stops at it.
function byKeyboard(item) {
    if (item === null || item === undefined)
        return false
    if (item.focusReason === undefined)
        return item.activeFocusOnTab === true
    return item.focusReason === Qt.TabFocusReason || item.focusReason === Qt.BacktabFocusReason
}

// Scrolls `flickable` for one key: Up and Down by `step`, Page Up and Page
// Down by the view's height less `step`, Home and End to the ends, within
// the content's bounds. Returns whether the key was one of those.
function byKey(flickable, key, step) {
    if (!flickable)
        return false
    const top = flickable.originY
    const bottom = Math.max(top, flickable.originY + flickable.contentHeight - flickable.height)
    const page = Math.max(step, flickable.height - step)
    let target
    switch (key) {
    case Qt.Key_Up: target = flickable.contentY - step; break
    case Qt.Key_Down: target = flickable.contentY + step; break
    case Qt.Key_PageUp: target = flickable.contentY - page; break
    case Qt.Key_PageDown: target = flickable.contentY + page; break
    case Qt.Key_Home: target = top; break
    case Qt.Key_End: target = bottom; break
    default: return false
    }
    flickable.contentY = Math.min(bottom, Math.max(top, target))
    return true
}
