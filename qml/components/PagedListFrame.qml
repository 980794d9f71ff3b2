pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "Scroll.js" as Scroll
import "Values.js" as Values

// The frame of a console page over one paged list controller: one scrolling
// column with the intro, the tab pills (the selected count tab with its
// total), the notice, the load error with "Try again", the rows, the empty
// and loading states and the pager. A page is this frame with its own texts,
// its row delegate and its dialogs declared inside it.
//
// Rows sit in a keyed model, so a refresh that brings the same records keeps
// every card (and what it holds: focus, a half-typed text), and a changed
// record updates its own card alone. The delegate gets its row through
// `required property var record` (also `key` and `index`).
//
// Nothing is claimed that was not loaded: until a page has loaded for the
// tab on show, its pill shows no count, no pager shows and no empty state
// says there is nothing; a total that is no count shows nowhere; a failed
// load shows its error with "Try again". A reload over rows on show turns
// no spinner: the rows stay until the answer replaces them.
//
// The frame activates its controller when it is created and deactivates it
// when it goes; a changed page or tab starts at the top of the column.
Item {
    id: frame

    // The list engine behind the page (Requests, Payments, Refunds, Payouts).
    property var controller: null
    // The line above the tabs; none while empty.
    property string intro: ""
    // The tab pills, each { id, label }; no tab row while empty.
    property var tabs: []
    // The tab whose pill shows the list's total while it is selected and loaded.
    property string countTab: tabs.length > 0 ? tabs[0].id : ""
    // Whether a tab pill empties the notice before it changes the tab.
    property bool clearsNoticeOnTab: false
    // How the controller's notice shows.
    property string noticeTone: "success"
    property string noticeIcon: ""
    property bool noticeDismissible: false
    // The load error as shown; the controller's own text unless a page says otherwise.
    property string errorText: controller ? Values.text(controller.error) : ""
    // The empty state, for the tab on show.
    property string emptyIcon: "inbox"
    property string emptyTitle: ""
    property string emptyBody: ""
    // The row document; it declares `required property var record`. Every
    // row is as wide as the column; a row that binds `width: rowWidth`
    // itself is built at that width, so its texts and layouts are placed
    // once instead of again when the width comes.
    property Component delegate: null
    // The record member that tells rows apart.
    property string keyField: "id"
    // Layout: the page is wide from `wideWidth`; the column stops growing at
    // `maxColumnWidth`; `rowSpacing` between rows. A `framed` list stands in
    // one panel, with `rowsHeader` (a heading row) above its rows and the
    // pager at its foot.
    property int wideWidth: Theme.pageRoomyWidth
    property int maxColumnWidth: Theme.listMaxWidth
    property int rowSpacing: 16
    property bool framed: false
    property Component rowsHeader: null
    // Whether the list itself is a stop of Tab (with a ring round the panel
    // of a framed list) and scrolls by Up, Down, Page Up, Page Down, Home and
    // End: for rows that hold nothing to focus, such as a read-only table.
    // The keys scroll the list also while a control inside it has focus and
    // leaves them unused.
    property bool scrollsByKeys: false

    readonly property bool wide: width >= wideWidth
    // The width of every row.
    readonly property real rowWidth: scroller.column.width
    // No rows: the spinner while the first page is out (or nothing has been
    // asked yet), the empty texts once a page has loaded empty, and nothing
    // beside a failed load.
    readonly property bool emptySpinning: loading || (!loaded && errorText === "")
    readonly property bool emptyShown: rowCount === 0
                                       && (emptySpinning || (loaded && !loading && errorText === ""))
    // No pager for a tab that has not loaded: its pages are not known yet.
    readonly property bool pagerShown: controller !== null && loaded && controller.totalPages > 1
    // A page was loaded for the tab on show.
    readonly property bool loaded: controller ? controller.loaded === true : false
    // Its total is a count the server gave for it (not missing, not text).
    readonly property bool totalKnown: loaded && controller.totalKnown === true
    readonly property bool loading: controller ? controller.loading === true : false
    readonly property int rowCount: rows.count
    // The rows of the page once every card is built: what a card that
    // depends on its place from the end reads (a card that read rowCount
    // would change again with every card built after it).
    readonly property int recordCount: rows.recordCount
    // The keyed rows, the repeater of the cards and the scrolling area.
    readonly property alias rows: rows
    readonly property alias cards: repeater
    readonly property alias scroller: scroller

    function scrollToTop() {
        scroller.contentY = 0
    }

    Component.onCompleted: {
        _shown = _place()
        if (controller)
            controller.activate()
    }
    Component.onDestruction: {
        if (controller)
            controller.deactivate()
    }

    // Tab and page of the rows on show: when they change, the column starts at its top.
    property string _shown: ""
    function _place() {
        return controller ? Values.text(controller.tab) + "\u0000" + Values.text(controller.page) : ""
    }
    Connections {
        target: frame.controller
        ignoreUnknownSignals: true
        function onListChanged() {
            const now = frame._place()
            if (now !== frame._shown) {
                frame._shown = now
                frame.scrollToTop()
            }
        }
        // The outcome of an action stands in the notice above the rows:
        // after an action, wherever the page was scrolled to, it comes into
        // view (also when its text is the same as the last one's).
        function onMutated() { frame.showNotice() }
        function onNoticeChanged() { frame.showNotice() }
    }
    // Once a turn, however many of the two signals came: an action that
    // succeeds sets its notice and then says the list changed.
    function showNotice() {
        if (notice.text !== "")
            Qt.callLater(frame._revealNotice)
    }
    function _revealNotice() {
        Scroll.revealItem(scroller, notice, Theme.space2xl)
    }

    // Cards are built for at most this long before the next frame: a new
    // page shows its first cards at once and the rest over the next frames
    // (the model goes on by itself once each frame is drawn), so that the
    // window never stalls on a long page.
    property int buildBudgetMs: 6
    readonly property bool building: rows.pending

    // A card acted on by keyboard and gone from the tab hands the keyboard
    // to the card now in its place (or the tab's pill).
    FocusKeeper {
        scope: cardColumn
        pills: tabPills
    }

    KeyedRowModel {
        id: rows
        keyField: frame.keyField
        budgetMs: frame.buildBudgetMs
        records: frame.controller ? frame.controller.items : []
    }

    PageColumn {
        id: scroller
        anchors.fill: parent
        maxWidth: frame.maxColumnWidth
        spacing: Theme.space2xl
        activeFocusOnTab: frame.scrollsByKeys
        Accessible.role: frame.scrollsByKeys ? Accessible.Table : Accessible.Pane
        Keys.onPressed: function (event) {
            if (frame.scrollsByKeys && event.modifiers === Qt.NoModifier && Scroll.byKey(scroller, event.key, 40))
                event.accepted = true
        }

        Text {
            objectName: "intro"
            visible: frame.intro !== ""
            Layout.fillWidth: true
            text: frame.intro
            textFormat: Text.PlainText
            color: Theme.muted
            wrapMode: Text.Wrap
        }

        Flow {
            objectName: "tabRow"
            visible: frame.tabs.length > 0
            Layout.fillWidth: true
            spacing: Theme.space
            Repeater {
                id: tabPills
                model: frame.tabs
                FilterPill {
                    required property var modelData
                    readonly property string tabId: Values.field(modelData, "id")
                    readonly property string label: Values.field(modelData, "label")
                    objectName: "tab_" + tabId
                    selected: frame.controller !== null && frame.controller.tab === tabId
                    text: tabId === frame.countTab && selected && frame.totalKnown && !frame.loading
                          ? label + " (" + frame.controller.total + ")" : label
                    onClicked: {
                        if (frame.clearsNoticeOnTab)
                            frame.controller.clearNotice()
                        frame.controller.setTab(tabId)
                    }
                }
            }
        }

        Notice {
            id: notice
            objectName: "notice"
            Layout.fillWidth: true
            text: frame.controller ? Values.text(frame.controller.notice) : ""
            tone: frame.noticeTone
            iconName: frame.noticeIcon
            dismissible: frame.noticeDismissible
            onDismissed: frame.controller.clearNotice()
        }

        Notice {
            objectName: "errorNotice"
            Layout.fillWidth: true
            text: frame.errorText
            actionText: "Try again"
            actionIcon: "refresh-cw"
            onActionTriggered: frame.controller.refresh()
        }

        Rectangle {
            id: rowsPanel
            objectName: "rowsPanel"
            Layout.fillWidth: true
            implicitHeight: rowsColumn.implicitHeight
            // Stated, because a layout takes an implicit height of 0 for
            // "unset" and keeps the panel's last height instead.
            Layout.preferredHeight: rowsColumn.implicitHeight
            // Takes no room (and no spacing) while it holds nothing to
            // show: a framed list draws no empty box beside a failed load.
            // (Read from the frame, not from the children's `visible`,
            // which stays false while the panel itself is hidden.)
            visible: frame.rowCount > 0 || frame.emptyShown || frame.pagerShown
            color: frame.framed ? Theme.panel : "transparent"
            border.width: frame.framed ? 1 : 0
            border.color: Theme.line2
            radius: frame.framed ? Theme.radiusLg : 0
            clip: frame.framed

            ColumnLayout {
                id: rowsColumn
                width: parent.width
                spacing: 0

                // A repeater, not a loader: a loader gives its item a
                // context of its own, which a component of a page with
                // bound components refuses to be made in.
                Item {
                    id: rowsHeader
                    objectName: "rowsHeader"
                    property Item item: null
                    Layout.fillWidth: true
                    implicitHeight: item ? item.implicitHeight : 0
                    Layout.preferredHeight: implicitHeight
                    visible: item !== null
                    Repeater {
                        model: frame.framed && frame.rowsHeader !== null ? 1 : 0
                        delegate: frame.rowsHeader
                        onItemAdded: function (index, item) {
                            item.width = Qt.binding(() => rowsHeader.width)
                            rowsHeader.item = item
                        }
                        onItemRemoved: function (index, item) {
                            if (rowsHeader.item === item)
                                rowsHeader.item = null
                        }
                    }
                }

                Column {
                    id: cardColumn
                    objectName: "cardColumn"
                    Layout.fillWidth: true
                    // Stated, as for the panel: no rows is 0, not the last height.
                    Layout.preferredHeight: implicitHeight
                    spacing: frame.rowSpacing
                    Repeater {
                        id: repeater
                        objectName: "cards"
                        model: rows
                        delegate: frame.delegate
                        // Bound to the column's width, not this Column's: the
                        // Column's own width follows its rows. (For a row
                        // that binds it already, the same binding again.)
                        onItemAdded: function (index, item) {
                            item.width = Qt.binding(() => frame.rowWidth)
                        }
                    }
                }

                EmptyState {
                    id: emptyBlock
                    objectName: "emptyBlock"
                    Layout.fillWidth: true
                    rowCount: frame.rowCount
                    loaded: frame.loaded
                    loading: frame.loading
                    failed: frame.errorText !== ""
                    iconName: frame.emptyIcon
                    title: frame.emptyTitle
                    body: frame.emptyBody
                }

                Pager {
                    id: pager
                    objectName: "pager"
                    visible: frame.pagerShown
                    Layout.fillWidth: true
                    Layout.margins: frame.framed ? 12 : 0
                    Layout.topMargin: frame.framed ? 12 : 16
                    page: frame.controller ? frame.controller.page : 1
                    totalPages: frame.controller ? frame.controller.totalPages : 1
                    total: frame.controller ? frame.controller.total : 0
                    totalKnown: frame.totalKnown
                    onGo: function (p) { frame.controller.setPage(p) }
                }
            }
        }

        // The ring of a list that has the keyboard's focus, round its panel
        // and over it (the panel clips what it holds).
        overlay: Item {
            x: rowsPanel.x
            y: rowsPanel.y
            width: rowsPanel.width
            height: rowsPanel.height
            FocusRing {
                objectName: "listFocusRing"
                shown: frame.framed && rowsPanel.visible && scroller.activeFocus
                controlRadius: Theme.radiusLg
            }
        }
    }
}
