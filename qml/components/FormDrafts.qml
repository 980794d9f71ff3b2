import QtQml

// What a row's inline form holds (open or not, a half-typed text, a tick),
// kept by the row's key outside the row's card, so that a list refresh or a
// card built anew finds it as it was left. A page declares one and hands it
// to its cards; a card read bare keeps its own.
//
//     FormDrafts { id: drafts }
//     readonly property var draft: { drafts.revision; return drafts.get(id) }
//     onTextChanged: drafts.set(id, { reason: text })
QtObject {
    id: drafts

    // Rises with every change: bindings that read it follow the drafts.
    property int revision: 0
    property var _byKey: ({})

    // The draft of `key`, an empty map when there is none.
    function get(key) {
        const d = _byKey[key]
        return d === undefined ? ({}) : d
    }

    // Merges `patch` into the draft of `key`.
    function set(key, patch) {
        const d = Object.assign({}, get(key))
        let changed = false
        for (const k in patch) {
            if (d[k] !== patch[k]) {
                d[k] = patch[k]
                changed = true
            }
        }
        if (!changed)
            return
        _byKey[key] = d
        ++revision
    }

    function clear(key) {
        if (_byKey[key] === undefined)
            return
        delete _byKey[key]
        ++revision
    }

    function clearAll() {
        _byKey = ({})
        ++revision
    }
}
