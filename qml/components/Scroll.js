.pragma library

// The nearest Flickable that holds `item` (a page's or dialog's scrolling
// body, a ScrollView's own view), or null when nothing around it scrolls.
function flickableOf(item) {
    for (let p = item ? item.parent : null; p; p = p.parent) {
        if (p.contentY !== undefined && p.flickableDirection !== undefined)
            return p
    }
    return null
}

// Scrolls `flickable` the least that shows the band from `y` to `y + height`
// of `item` (in the item's own coordinates), `margin` pixels clear of the
// view's edges; the top of the band wins when it is taller than the view.
// The bottom is not clamped to the content: an item that grows (a text area
// taking a new line) is revealed before its layout catches up, and the view
// settles within its bounds once it has.
function reveal(flickable, item, y, height, margin) {
    if (!flickable || !item || !flickable.contentItem)
        return
    const top = item.mapToItem(flickable.contentItem, 0, y).y - margin
    const bottom = top + height + 2 * margin
    if (bottom > flickable.contentY + flickable.height)
        flickable.contentY = bottom - flickable.height
    if (top < flickable.contentY)
        flickable.contentY = Math.max(flickable.originY, top)
}
