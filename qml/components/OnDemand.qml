import QtQuick

// One object made the first time it is asked for, and kept. A page's dialog
// is shown by few of the visits that build the page, so it is declared in one
// of these and made by `get()` when first opened; every later `get()` gives
// the same object.
//
//     OnDemand {
//         id: settle
//         within: page
//         SettleRefundDialog { objectName: "settleDialog" }
//     }
//     onSettle: (r) => { const d = settle.get(); d.item = r; d.open() }
//
// The object is made in the context of the document that declares it, so it
// sees that document's ids, and `within` is its parent (a popup's item).
QtObject {
    id: maker

    required property Item within
    default property Component component

    // The object made, null until the first `get()`. It may be set (a test
    // hands in a stand-in), and `get()` then gives what was set.
    property QtObject object: null

    function get() {
        if (!object && component)
            object = component.createObject(within)
        return object
    }
}
