pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend

// The signed-in console: the sidebar (a drawer on narrow windows), the
// optional-update banner, the header with the section's title and "Open on
// web", and the page area. Sections are known by their web-console href; the
// native page table below says which of them have a page of their own, and
// every other section shows the web fallback page. Pages reach the shell only
// through their signals navigate(href), openPath(path) and openDetail(r).
Item {
    id: root

    readonly property bool wide: width >= Theme.bpTwoPane
    property string current: "/tenant/dashboard"
    readonly property var currentItem: Nav.find(current)

    // Native pages, by exact href, first match wins; each page is a document
    // of qml/console/. A section becomes native by adding its row here (and
    // setting `native` on its navigation item). Until then it shows the
    // fallback page.
    readonly property var nativePages: [
        { href: "/tenant/dashboard", page: "DashboardPage" },
        { href: "/tenant/reservations", page: "ReservationsPage" },
        { href: "/tenant/payments", page: "PaymentsPage" },
        { href: "/tenant/requests", page: "RequestsPage" },
        { href: "/tenant/refunds", page: "RefundsPage" },
        { href: "/tenant/payment-methods", page: "PaymentSetupPage" },
        { href: "/tenant/revenue", page: "RevenuePage" },
        { href: "/tenant/payouts", page: "PayoutsPage" },
    ]

    // The one booking dialog of the console, opened by `openReservation`.
    // It is the largest part of the shell and many sessions open no booking,
    // so it is made the first time one is opened (makeBookingDialog).
    property alias bookingDialog: bookingDialogMaker.object

    readonly property url fallbackSource: Qt.resolvedUrl("../pages/WebFallbackPage.qml")
    readonly property url pageSource: {
        for (let i = 0; i < nativePages.length; ++i) {
            if (nativePages[i].href === current)
                return Qt.resolvedUrl("../console/" + nativePages[i].page + ".qml")
        }
        return fallbackSource
    }

    // Shows the section `href`, whatever it is, and closes the drawer.
    function go(href) {
        current = href
        drawer.close()
    }

    // A path from the server or a page: a section of the console is shown
    // here, anything else (a deeper path such as "/tenant/entities/new") opens
    // on the web console. Roles play no part; the platform decides access.
    function openPath(path) {
        if (Nav.lookup(path) !== null)
            go(path)
        else
            App.openWeb(path)
    }

    // The booking dialog, made on the first call.
    function makeBookingDialog() {
        return bookingDialogMaker.get()
    }

    function openReservation(r) {
        bookingDialogMaker.open({ reservation: r })
    }

    // Ctrl+n shows the n-th section the signed-in role can see, in sidebar order.
    function goToVisible(n) {
        const hrefs = []
        const sections = Nav.visibleFor(Auth.role)
        for (let s = 0; s < sections.length; ++s) {
            for (let i = 0; i < sections[s].items.length; ++i)
                hrefs.push(sections[s].items[i].href)
        }
        if (n >= 1 && n <= hrefs.length)
            go(hrefs[n - 1])
    }

    Repeater {
        model: 9
        delegate: Item {
            id: slot
            required property int index
            Shortcut {
                sequence: "Ctrl+" + (slot.index + 1)
                context: Qt.WindowShortcut
                onActivated: root.goToVisible(slot.index + 1)
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Sidebar {
            objectName: "placedSidebar"
            visible: root.wide
            current: root.current
            Layout.preferredWidth: Theme.sidebarWidth
            Layout.fillHeight: true
            onNavigate: (href) => root.go(href)
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            UpdateBanner {
                objectName: "updateBanner"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
            }

            Rectangle {
                objectName: "header"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.headerHeight
                color: Theme.bg

                RowLayout {
                    anchors.fill: parent
                    // The title starts where the page's content does; on a narrow
                    // window the menu button stands before it.
                    anchors.leftMargin: root.wide ? Theme.pageInset(parent.width) : Theme.space
                    anchors.rightMargin: Theme.space4xl
                    spacing: Theme.space

                    VelmButton {
                        objectName: "menuButton"
                        visible: !root.wide
                        variant: "ghost"
                        iconName: "menu"
                        text: ""
                        Accessible.name: "Menu"
                        Layout.alignment: Qt.AlignVCenter
                        onClicked: drawer.open()
                    }

                    Text {
                        objectName: "headerTitle"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        text: root.currentItem.label ?? ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.text
                        font.family: Theme.displayFamily
                        font.pixelSize: Theme.fontLg + 2
                        font.bold: true
                    }

                    VelmButton {
                        objectName: "webButton"
                        variant: "secondary"
                        iconName: "external-link"
                        text: root.wide ? "Open on web" : ""
                        implicitHeight: Theme.controlMd
                        Accessible.name: "Open on web"
                        Layout.alignment: Qt.AlignVCenter
                        onClicked: App.openWeb(root.current)
                    }
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: Theme.line2
                }
            }

            Item {
                id: pageArea
                objectName: "pageArea"
                Layout.fillWidth: true
                Layout.fillHeight: true

                // One loader, so only the current section's page exists. Two
                // sections without a page share the fallback page's address,
                // so moving between them keeps the page and changes its item.
                Loader {
                    id: pageLoader
                    objectName: "pageLoader"
                    anchors.fill: parent
                    source: root.pageSource
                    onLoaded: {
                        if (String(source) === String(root.fallbackSource))
                            item.item = Qt.binding(() => root.currentItem)
                    }
                }

                Connections {
                    target: pageLoader.item
                    ignoreUnknownSignals: true
                    function onNavigate(href) { root.go(href) }
                    function onOpenPath(path) { root.openPath(path) }
                    function onOpenDetail(r) { root.openReservation(r) }
                }
            }
        }
    }

    OnDemand {
        id: bookingDialogMaker
        within: root
        ReservationDetail {
            onNavigate: (href) => root.go(href)
        }
    }

    Drawer {
        id: drawer
        objectName: "drawer"
        edge: Qt.LeftEdge
        width: Math.min(300, 0.85 * root.width)
        height: root.height
        padding: 0
        interactive: !root.wide
        background: Item {}

        // Only a narrow window has the drawer: a wide one never makes its
        // sidebar. (A loader here makes a context of its own, in which a
        // component of this document may not be made: it loads the file.)
        Loader {
            id: drawerSidebar
            anchors.fill: parent
            active: !root.wide
            source: "Sidebar.qml"
            onLoaded: {
                item.objectName = "drawerSidebar"
                item.current = Qt.binding(() => root.current)
            }
        }

        Connections {
            target: drawerSidebar.item
            function onNavigate(href) { root.go(href) }
        }
    }
}
