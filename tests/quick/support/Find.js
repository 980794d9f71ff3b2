.pragma library

// Finds the first item named `name` (its objectName) under `root`, depth
// first: through an item's children and a window's content item. Returns
// null when there is none.
function byName(root, name) {
    if (!root)
        return null
    if (root.objectName === name)
        return root
    if (root.contentItem !== undefined && root.children === undefined)
        return byName(root.contentItem, name)   // a window
    const kids = root.children
    if (!kids)
        return null
    for (let i = 0; i < kids.length; ++i) {
        const found = byName(kids[i], name)
        if (found)
            return found
    }
    return null
}

// Every visible text of the items under `root` joined by line breaks: what a
// reader of the screen would see.
function visibleTexts(root) {
    const out = []
    collect(root, out)
    return out.join("\n")
}

function collect(item, out) {
    if (!item || item.visible === false)
        return
    if (item.contentItem !== undefined && item.children === undefined) {
        collect(item.contentItem, out)
        return
    }
    if (typeof item.text === "string" && item.text !== "" && item.echoMode === undefined)
        out.push(item.text)
    const kids = item.children || []
    for (let i = 0; i < kids.length; ++i)
        collect(kids[i], out)
}
