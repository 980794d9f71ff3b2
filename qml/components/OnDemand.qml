import QtQuick

// One object made the first time it is asked for, and kept. A page's dialog
// is shown by few of the visits that build the page, so it is declared in one
// of these and made when first opened (`open()`, or `get()`); every later
// call gives the same object.
//
//     OnDemand {
//         id: settle
//         objectName: "settleDialog"
//         within: page
//         SettleRefundDialog {}
//     }
//     onSettle: (r) => settle.open({ item: r })
//
// The object is made in the context of the document that declares it, so it
// sees that document's ids; `within` is its parent (a popup's item), and it
// takes the maker's objectName when the maker has one.
QtObject {
    id: maker

    required property Item within
    default property Component component

    // The object made, null until the first `get()`. It may be set (a test
    // hands in a stand-in), and `get()` then gives what was set.
    property QtObject object: null

    function get() {
        if (!object && component)
            object = component.createObject(within, objectName !== "" ? { objectName: objectName } : {})
        return object
    }

    // Sets `properties` on the object, made now if need be, and opens it.
    function open(properties) {
        const made = get()
        if (!made)
            return null
        for (const name in properties)
            made[name] = properties[name]
        made.open()
        return made
    }
}
