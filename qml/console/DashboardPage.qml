pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// The console's first page: for the owner, the go-live checklist while the
// venue has steps left; a greeting with the way to the proofs waiting for
// review; the figure tiles (revenue for the owner only); and the five most
// recent bookings, each opening the booking dialog.
//
// The page shows what Dashboard holds. A figure that has not loaded in this
// session shows "…" while it loads and a dash once loading failed, never a
// made-up zero; a failed refresh keeps what was on show and says so above
// it, with "Try again".
Item {
    id: page
    objectName: "dashboardPage"

    readonly property bool wide: width >= Theme.pageRoomyWidth
    // Recent bookings are built for at most this long before the next frame.
    property int buildBudgetMs: 6
    readonly property bool building: recentModel.pending
    readonly property string firstName: String(Auth.fullName ?? "").split(" ")[0]

    signal navigate(string href)
    signal openPath(string path)
    signal openDetail(var r)

    // A figure of the controller: its value once loaded, else "…" while it
    // loads and a dash when it could not.
    function figure(loaded, value) {
        if (loaded)
            return value
        return Dashboard.loading ? "\u2026" : "\u2014"
    }
    function revenueFigure(key) {
        const value = Values.field(Dashboard.revenue, key)
        return figure(value !== "", value)
    }

    Component.onCompleted: Dashboard.activate(Auth.isOwner)
    Component.onDestruction: Dashboard.deactivate()

    PageColumn {
        id: scroller
        anchors.fill: parent
        maxWidth: Theme.pageMaxWidth
        spacing: Theme.space4xl

        SetupChecklist {
            id: checklist
            objectName: "checklist"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            visible: Auth.isOwner && shown
            setup: Dashboard.setup
            onOpenPath: (path) => page.openPath(path)
        }

        GridLayout {
            objectName: "greeting"
            Layout.fillWidth: true
            columns: page.wide ? 2 : 1
            rowSpacing: Theme.spaceLg
            columnSpacing: Theme.spaceLg

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spaceXs
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spaceMd
                    Text {
                        objectName: "heading"
                        Layout.fillWidth: true
                        Layout.maximumWidth: implicitWidth
                        text: page.firstName !== "" ? "Welcome back, " + Values.isolate(page.firstName) : "Dashboard"
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.text
                        font.family: Theme.displayFamily
                        font.pixelSize: Theme.fontXl + 2
                        font.bold: true
                    }
                    // A refresh under way while figures are on show: they
                    // stay, and this turns.
                    Spinner {
                        objectName: "refreshing"
                        Layout.alignment: Qt.AlignVCenter
                        visible: Dashboard.loading && Dashboard.recentLoaded
                        size: Theme.icon
                        color: Theme.dim
                    }
                    Item { Layout.fillWidth: true }
                }
                Text {
                    Layout.fillWidth: true
                    text: "Here's a snapshot of your reservations and revenue."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.muted
                }
            }

            Row {
                Layout.alignment: page.wide ? Qt.AlignRight | Qt.AlignVCenter : Qt.AlignLeft
                spacing: Theme.spaceMd
                VelmButton {
                    objectName: "verifyButton"
                    variant: "secondary"
                    iconName: "shield-check"
                    text: Dashboard.toVerifyLoaded && Dashboard.toVerify > 0
                          ? "Verify payments  (" + Dashboard.toVerify + ")" : "Verify payments"
                    onClicked: page.navigate("/tenant/payments")
                }
                VelmButton {
                    objectName: "addEntity"
                    visible: Auth.isOwner
                    iconName: "plus"
                    text: "Add entity"
                    onClicked: page.openPath("/tenant/entities/new")
                }
            }
        }

        Notice {
            objectName: "failure"
            Layout.fillWidth: true
            title: Dashboard.recentLoaded ? "Could not refresh the dashboard" : "Could not load the dashboard"
            text: !Dashboard.failed ? ""
                  : Dashboard.recentLoaded ? Dashboard.error + " The figures below are from the last time they loaded."
                  : Dashboard.error
            actionText: Dashboard.loading ? "Loading\u2026" : "Try again"
            actionIcon: "refresh-cw"
            onActionTriggered: {
                if (!Dashboard.loading)
                    Dashboard.refresh()
            }
        }

        GridLayout {
            id: tiles
            objectName: "tiles"
            Layout.fillWidth: true
            columns: page.width >= 1100 ? 4 : 2
            columnSpacing: Theme.spaceLg
            rowSpacing: Theme.spaceLg
            readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns

            StatTile {
                objectName: "tile_total"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: tiles.cellWidth
                label: "Total reservations"
                value: page.figure(Dashboard.recentLoaded, Dashboard.totalReservations)
            }
            StatTile {
                objectName: "tile_confirmed"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: tiles.cellWidth
                label: "Confirmed (recent)"
                value: page.figure(Dashboard.recentLoaded, Dashboard.confirmedRecent)
            }
            StatTile {
                objectName: "tile_revenue"
                visible: Auth.isOwner
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: tiles.cellWidth
                label: "Total revenue"
                value: page.revenueFigure("totalPaid")
            }
            StatTile {
                objectName: "tile_payout"
                visible: Auth.isOwner
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: tiles.cellWidth
                label: "Pending payout"
                value: page.revenueFigure("pendingPayout")
                hint: "Online payments not yet settled"
                accent: true
            }
        }

        Panel {
            objectName: "recentCard"
            Layout.fillWidth: true
            implicitHeight: recentColumn.implicitHeight
            clip: true

            ColumnLayout {
                id: recentColumn
                width: parent.width
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: Theme.space3xl
                    spacing: Theme.spaceMd
                    Text {
                        text: "Recent Reservations"
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.family: Theme.displayFamily
                        font.pixelSize: Theme.fontLg
                        font.bold: true
                    }
                    Item { Layout.fillWidth: true }
                    LinkText {
                        objectName: "viewAll"
                        keyboard: true
                        text: "View all \u2192"
                        onActivated: page.navigate("/tenant/reservations")
                    }
                }

                Repeater {
                    objectName: "recentRows"
                    model: KeyedRowModel {
                        id: recentModel
                        budgetMs: page.buildBudgetMs
                        records: Dashboard.recent
                    }
                    delegate: Item {
                        id: row
                        required property var record
                        required property int index

                        objectName: "recent_" + index
                        Layout.fillWidth: true
                        Layout.preferredHeight: 52
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: "Open booking " + Values.field(record, "_ref")

                        function open() { page.openDetail(row.record) }
                        Keys.onPressed: (event) => {
                            if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter && event.key !== Qt.Key_Space)
                                return
                            event.accepted = true
                            if (!event.isAutoRepeat)
                                row.open()
                        }

                        Rectangle {
                            anchors.fill: parent
                            color: area.containsMouse ? Theme.panel2 : "transparent"
                        }
                        Rectangle {
                            width: parent.width
                            height: 1
                            color: Theme.line2
                        }
                        FocusRing {
                            shown: row.activeFocus
                            anchors.margins: 3
                            controlRadius: Theme.radiusSm
                        }

                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: Theme.space3xl
                            anchors.rightMargin: Theme.space3xl
                            spacing: Theme.space2xl
                            Text {
                                objectName: "id"
                                Layout.preferredWidth: 110
                                text: Values.field(row.record, "id").substring(0, 8)
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Theme.muted
                                font.family: "monospace"
                                font.pixelSize: Theme.fontSm
                            }
                            Text {
                                objectName: "date"
                                Layout.preferredWidth: 110
                                text: Values.field(row.record, "slot_date")
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Theme.text
                                font.pixelSize: Theme.fontSm
                            }
                            Item {
                                Layout.fillWidth: true
                                Layout.preferredHeight: 24
                                Chip {
                                    objectName: "status"
                                    width: Math.min(implicitWidth, parent.width)
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Values.field(row.record, "_statusLabel")
                                    tone: Values.field(row.record, "_statusTone")
                                }
                            }
                            Text {
                                objectName: "amount"
                                text: Values.field(row.record, "_amount")
                                textFormat: Text.PlainText
                                color: Theme.text
                                font.family: Theme.displayFamily
                                font.weight: Font.DemiBold
                            }
                        }

                        MouseArea {
                            id: area
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: row.open()
                        }
                    }
                }

                // Nothing claims there are no bookings before they have
                // loaded in this session.
                EmptyState {
                    objectName: "emptyRecent"
                    Layout.fillWidth: true
                    Layout.preferredHeight: visible ? 160 : 0
                    rowCount: Dashboard.recent.length
                    loaded: Dashboard.recentLoaded
                    loading: Dashboard.loading && !Dashboard.recentLoaded
                    failed: Dashboard.failed && !Dashboard.recentLoaded
                    title: "No reservations yet"
                    body: "Bookings will appear here as guests reserve your entities."
                }
            }
        }
    }
}
