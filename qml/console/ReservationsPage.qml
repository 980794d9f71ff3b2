pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values
import "../components/Scroll.js" as Scroll
import "ReservationColumns.js" as Columns

// The venue's bookings in seven workflow views: the view pills with their
// counts, the outcome of the last row action, the load error, and a table of
// bookings grouped by customer (cards on a narrow page) with its own pager.
// A release asks first; check-in and complete act at once; Verify goes to
// the payments section. Everything but which groups are open belongs to
// Reservations.
Item {
    id: page
    objectName: "reservationsPage"

    signal navigate(string href)
    signal openDetail(var r)

    readonly property bool wide: width >= 980
    // Customer group key -> true while that group is open.
    property var expanded: ({})
    readonly property var views: [
        { id: "needs_action", label: "Needs action", count: "needs_action", empty: "Nothing needs you right now." },
        { id: "today", label: "Today", count: "today", empty: "No arrivals or departures today." },
        { id: "upcoming", label: "Upcoming", count: "upcoming", empty: "Nothing coming up yet." },
        { id: "staying", label: "Staying", count: "staying", empty: "Nobody is checked in." },
        { id: "past", label: "Past", empty: "No past bookings yet." },
        { id: "cancelled", label: "Cancelled", empty: "No cancellations." },
        { id: "all", label: "All", empty: "No reservations yet." }
    ]
    // The list behind the page, for what reads it from outside.
    readonly property var controller: Reservations
    // The groups on show, and the list's scrolling area.
    readonly property alias groupRepeater: groupRepeater
    readonly property alias list: list
    // The widest action button: every row lays its columns out beside it.
    readonly property real actionWidth: widestAction.implicitWidth
    // Groups are built for at most this long before the next frame: a new
    // page shows its first groups at once and the rest over the next frames.
    property int buildBudgetMs: 6
    readonly property bool building: groupRows.pending

    // A booking acted on by keyboard and gone from the view hands the
    // keyboard to the booking now in its place (or the view's pill).
    FocusKeeper {
        scope: groupColumn
        pills: viewPills
    }

    function viewMeta(id) {
        for (let i = 0; i < views.length; ++i) {
            if (views[i].id === id)
                return views[i]
        }
        return views[views.length - 1]
    }

    // The count of a view on its pill: a whole number above 0, else none.
    function countOf(meta) {
        if (meta.count === undefined)
            return -1
        const n = Number(Reservations.summary ? Reservations.summary[meta.count] : 0)
        return Number.isInteger(n) && n > 0 ? n : 0
    }

    function askRelease(r) {
        releaseConfirm.open({ target: r })
    }

    function toggle(key) {
        const next = Object.assign({}, expanded)
        next[key] = !(next[key] === true)
        expanded = next
    }

    function choose(id) {
        expanded = ({})
        Reservations.setView(id)
    }

    Component.onCompleted: {
        _shown = _place()
        Reservations.activate()
    }
    Component.onDestruction: Reservations.deactivate()

    // The view and page of the groups on show: a new one starts at the top of
    // the list; a refresh of the same one keeps its place.
    property string _shown: ""
    function _place() {
        return Reservations.loaded ? Reservations.view + "\u0000" + Reservations.page : ""
    }
    Connections {
        target: Reservations
        function onListChanged() {
            const now = page._place()
            if (now !== "" && now !== page._shown) {
                page._shown = now
                list.contentY = list.originY
            }
        }
    }

    // What the keyboard reaches stays in view.
    readonly property Item _focused: Window.activeFocusItem
    on_FocusedChanged: {
        if (!Scroll.byKeyboard(_focused))
            return
        Scroll.revealItem(list, _focused, 12)
        pillStrip.keepFocusInView()
    }

    ActionButton {
        id: widestAction
        visible: false
        r: ({ _action: "complete" })
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.pageInset(page.width)
        spacing: Theme.space2xl

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space
            Text {
                objectName: "intro"
                Layout.fillWidth: true
                text: "Track bookings and check in your guests."
                textFormat: Text.PlainText
                color: Theme.muted
                elide: Text.ElideRight
            }
            // Another view loading over the rows of the last one (faded,
            // without actions) says so here. A reload of the view on show,
            // the minute's one included, keeps its rows and turns nothing.
            Row {
                objectName: "updating"
                visible: Reservations.loading && !Reservations.loaded && groupRepeater.count > 0
                spacing: Theme.spaceSm
                Spinner {
                    anchors.verticalCenter: parent.verticalCenter
                    size: Theme.iconSm
                    color: Theme.muted
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Updating\u2026"
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontXs
                }
            }
        }

        // The strip of view pills scrolls sideways when it is narrower than
        // its pills: by the wheel (up and down as well as sideways), by a
        // drag, and to the pill Tab reaches; an edge that has more pills
        // past it fades out.
        Item {
            objectName: "pillBar"
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.controlLg

            Flickable {
                id: pillStrip
                objectName: "pillStrip"
                anchors.fill: parent
                clip: true
                contentWidth: pills.width
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                // Counts that arrive, or a narrower window, move the pills: the
                // one the keyboard is on stays in view, clear of the edge
                // fades, whichever of its place, its size and the strip's
                // settles last.
                function keepFocusInView() {
                    if (Scroll.byKeyboard(page._focused))
                        Scroll.revealItemX(pillStrip, page._focused, Theme.touch)
                }
                onContentWidthChanged: keepFocusInView()
                onWidthChanged: keepFocusInView()
                Connections {
                    target: page._focused && Scroll.isInside(page._focused, pills) ? page._focused : null
                    function onXChanged() { pillStrip.keepFocusInView() }
                    function onWidthChanged() { pillStrip.keepFocusInView() }
                }

                Row {
                    id: pills
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Theme.space
                    Repeater {
                        id: viewPills
                        model: page.views
                        FilterPill {
                            required property var modelData
                            objectName: "pill_" + modelData.id
                            text: modelData.label
                            selected: Reservations.view === modelData.id
                            count: page.countOf(modelData)
                            urgent: modelData.id === "needs_action"
                            onClicked: page.choose(modelData.id)
                        }
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 1
                        height: 24
                        color: Theme.line
                    }
                    FilterPill {
                        id: packagesPill
                        objectName: "pill_packages"
                        text: "Packages"
                        onClicked: App.openWeb("/tenant/reservations")
                        VelmToolTip {
                            visible: packagesPill.hovered
                            text: "Opens on the web console until packages reach the app"
                        }
                    }
                }

                readonly property real maxX: Math.max(0, contentWidth - width)
                // One notch of the wheel moves the strip by this much.
                readonly property real wheelStep: Theme.touch
                function scrollBy(dx) {
                    contentX = Math.max(0, Math.min(maxX, contentX + dx))
                }
            }

            EdgeFade {
                objectName: "moreBefore"
                anchors.left: parent.left
                shown: pillStrip.contentX > 0.5
                mirrored: true
            }
            EdgeFade {
                objectName: "moreAfter"
                anchors.right: parent.right
                shown: pillStrip.contentX < pillStrip.maxX - 0.5
            }

            // Takes the wheel alone: presses and hovering reach the pills.
            MouseArea {
                objectName: "pillWheel"
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                onWheel: (wheel) => {
                    const pixels = wheel.pixelDelta.x !== 0 ? -wheel.pixelDelta.x : -wheel.pixelDelta.y
                    const notches = (wheel.angleDelta.x !== 0 ? wheel.angleDelta.x : wheel.angleDelta.y) / 120
                    const dx = pixels !== 0 ? pixels : -notches * pillStrip.wheelStep
                    wheel.accepted = pillStrip.maxX > 0
                    if (wheel.accepted)
                        pillStrip.scrollBy(dx)
                }
            }
        }

        Notice {
            objectName: "outcomeNotice"
            Layout.fillWidth: true
            text: Values.text(Reservations.notice)
            tone: Reservations.noticeTone === "success" ? "success" : "warning"
            iconName: Reservations.noticeTone === "success" ? "circle-check" : "triangle-alert"
            dismissible: true
            onDismissed: Reservations.clearNotice()
        }

        Notice {
            objectName: "errorNotice"
            Layout.fillWidth: true
            text: Values.text(Reservations.error)
            actionText: "Try again"
            actionIcon: "refresh-cw"
            onActionTriggered: Reservations.refresh()
        }

        Panel {
            objectName: "listFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 1
                spacing: 0

                Rectangle {
                    id: headings
                    objectName: "columnHeadings"
                    visible: page.wide
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.controlMd
                    radius: Theme.radiusLg
                    color: Theme.panel2
                    // Square lower corners where the band meets the rows.
                    Rectangle {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: Theme.radiusLg
                        color: Theme.panel2
                    }
                    readonly property var cells: Columns.widths(width, page.actionWidth)
                    Row {
                        x: Columns.margin
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: Columns.gap
                        Repeater {
                            model: Columns.titles
                            Text {
                                required property string modelData
                                required property int index
                                objectName: "heading_" + index
                                width: headings.cells[index]
                                text: modelData.toUpperCase()
                                textFormat: Text.PlainText
                                color: Theme.dim
                                font.pixelSize: 11
                                font.bold: true
                                font.letterSpacing: 0.6
                                elide: Text.ElideRight
                            }
                        }
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.rightMargin: Columns.margin
                        anchors.verticalCenter: parent.verticalCenter
                        text: "ACTION"
                        textFormat: Text.PlainText
                        color: Theme.dim
                        font.pixelSize: 11
                        font.bold: true
                        font.letterSpacing: 0.6
                    }
                }

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    Flickable {
                        id: list
                        objectName: "list"
                        anchors.fill: parent
                        clip: true
                        contentWidth: width
                        contentHeight: groupColumn.height
                        flickableDirection: Flickable.VerticalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar {}

                        Column {
                            id: groupColumn
                            width: list.width
                            // Rows of another view, while the view asked for loads.
                            opacity: Reservations.loaded ? 1 : 0.45

                            Repeater {
                                id: groupRepeater
                                objectName: "groups"
                                // Keyed by customer, so that a refresh that brings the
                                // same groups keeps every row and the list's place.
                                model: KeyedRowModel {
                                    id: groupRows
                                    keyField: "key"
                                    budgetMs: page.buildBudgetMs
                                    records: Reservations.groups
                                }
                                delegate: ReservationGroup {
                                    objectName: "group:" + Values.field(record, "key")
                                    width: groupColumn.width
                                    open: page.expanded[Values.field(record, "key")] === true
                                    wide: page.wide
                                    busyId: Reservations.busyId
                                    actionWidth: page.actionWidth
                                    stale: !Reservations.loaded
                                    onToggled: (key) => page.toggle(key)
                                    onOpenDetail: (r) => page.openDetail(r)
                                    onVerify: page.navigate("/tenant/payments")
                                    onRelease: (r) => page.askRelease(r)
                                    onCheckIn: (r) => Reservations.checkIn(Values.field(r, "id"))
                                    onComplete: (r) => Reservations.complete(Values.field(r, "id"))
                                }
                            }
                        }
                    }

                    EmptyState {
                        objectName: "emptyState"
                        anchors.fill: parent
                        rowCount: groupRepeater.count
                        loaded: Reservations.loaded
                        loading: Reservations.loading
                        failed: Reservations.error !== ""
                        title: page.viewMeta(Reservations.view).empty
                        body: Reservations.view === "all" ? "Bookings will appear here as guests reserve."
                                                          : "Try another filter above."
                    }
                }

                RowLayout {
                    objectName: "pager"
                    // No pager, and none of its figures, for a view that has not loaded.
                    visible: Reservations.loaded && Reservations.totalPages > 1
                    Layout.fillWidth: true
                    Layout.margins: Theme.spaceLg
                    spacing: Theme.space
                    Text {
                        objectName: "pagerText"
                        Layout.fillWidth: true
                        text: "Page " + Reservations.page + " of " + Reservations.totalPages
                              + (Reservations.totalKnown ? " \u00b7 " + Reservations.total + " total" : "")
                        textFormat: Text.PlainText
                        color: Theme.muted
                        font.pixelSize: Theme.fontSm
                        elide: Text.ElideRight
                    }
                    VelmButton {
                        objectName: "previousPage"
                        variant: "secondary"
                        text: "Previous"
                        implicitHeight: Theme.controlSm
                        font.pixelSize: Theme.fontSm
                        enabled: Reservations.page > 1
                        onClicked: Reservations.setPage(Reservations.page - 1)
                    }
                    VelmButton {
                        objectName: "nextPage"
                        variant: "secondary"
                        text: "Next"
                        implicitHeight: Theme.controlSm
                        font.pixelSize: Theme.fontSm
                        enabled: Reservations.page < Reservations.totalPages
                        onClicked: Reservations.setPage(Reservations.page + 1)
                    }
                }
            }
        }
    }

    OnDemand {
        id: releaseConfirm
        objectName: "releaseConfirm"
        within: page
        ConfirmDialog {
            id: question
            property var target: null
            title: "Release this slot?"
            body: "Release this slot? The booking will be cancelled and the customer told their payment wasn't received."
            confirmText: "Release slot"
            danger: true
            onConfirmed: {
                if (question.target)
                    Reservations.release(Values.field(question.target, "id"))
            }
        }
    }

    // The fade at an edge of the pill strip past which more pills lie: the
    // page's surface over the pills, clear towards the strip's inside.
    component EdgeFade: Rectangle {
        id: fade
        property bool shown: false
        property bool mirrored: false
        readonly property color surface: Theme.bg
        width: Theme.touch
        height: parent.height
        visible: shown
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: Qt.rgba(fade.surface.r, fade.surface.g, fade.surface.b, fade.mirrored ? 1 : 0)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(fade.surface.r, fade.surface.g, fade.surface.b, fade.mirrored ? 0 : 1)
            }
        }
    }
}
