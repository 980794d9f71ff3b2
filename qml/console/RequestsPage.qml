pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend

// Customers' requests to cancel, move or ask about a booking, by status tab
// and page; an open request is answered in the respond dialog.
Item {
    id: page
    objectName: "requestsPage"

    readonly property bool wide: width >= 900
    readonly property var tabs: [
        { id: "open", label: "Waiting on you" },
        { id: "approved", label: "Approved" },
        { id: "declined", label: "Declined" },
        { id: "all", label: "All" }
    ]

    Component.onCompleted: Requests.activate()
    Component.onDestruction: Requests.deactivate()

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: column.implicitHeight + 56
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: page.wide ? 28 : 16
            y: page.wide ? 24 : 16
            width: Math.max(0, Math.min(980, page.width - 2 * x))
            spacing: 16

            Text {
                Layout.fillWidth: true
                text: "Cancellations, date changes and questions raised from customers' own booking pages."
                textFormat: Text.PlainText
                color: Theme.muted
                wrapMode: Text.Wrap
            }

            Flow {
                objectName: "tabRow"
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: page.tabs
                    FilterPill {
                        required property var modelData
                        objectName: "tab_" + modelData.id
                        selected: Requests.tab === modelData.id
                        text: modelData.id === "open" && selected && !Requests.loading
                              ? modelData.label + " (" + Requests.total + ")" : modelData.label
                        onClicked: Requests.setTab(modelData.id)
                    }
                }
            }

            Rectangle {
                objectName: "noticeBanner"
                visible: Requests.notice !== ""
                Layout.fillWidth: true
                implicitHeight: noticeRow.implicitHeight + 24
                color: "#eff6ff"
                border.width: 1
                border.color: "#bfdbfe"
                radius: Theme.radius
                RowLayout {
                    id: noticeRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10
                    VelmIcon {
                        Layout.alignment: Qt.AlignTop
                        name: "info"
                        size: 16
                        color: Theme.info
                    }
                    Text {
                        objectName: "noticeText"
                        Layout.fillWidth: true
                        text: Requests.notice
                        textFormat: Text.PlainText
                        color: "#1e3a8a"
                        font.pixelSize: Theme.fontSm
                        wrapMode: Text.Wrap
                    }
                    VelmButton {
                        objectName: "dismissNotice"
                        variant: "ghost"
                        iconName: "x"
                        implicitHeight: 32
                        onClicked: Requests.clearNotice()
                    }
                }
            }

            Notice {
                objectName: "errorNotice"
                Layout.fillWidth: true
                visible: Requests.error !== ""
                text: Requests.error
            }

            Repeater {
                objectName: "cards"
                model: Requests.items
                RequestCard {
                    required property var modelData
                    Layout.fillWidth: true
                    request: modelData
                    wide: page.wide
                    onAnswer: function (r) {
                        respond.item = r
                        respond.open()
                    }
                }
            }

            Item {
                objectName: "emptyBlock"
                visible: Requests.items.length === 0
                Layout.fillWidth: true
                implicitHeight: 220
                ColumnLayout {
                    anchors.centerIn: parent
                    width: Math.min(480, parent.width)
                    spacing: 8
                    Spinner {
                        objectName: "emptySpinner"
                        visible: Requests.loading
                        Layout.alignment: Qt.AlignHCenter
                        size: 22
                        color: Theme.muted
                    }
                    VelmIcon {
                        visible: !Requests.loading
                        Layout.alignment: Qt.AlignHCenter
                        name: "inbox"
                        size: 28
                        color: Theme.dim
                    }
                    Text {
                        objectName: "emptyTitle"
                        visible: !Requests.loading
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: Requests.tab === "open" ? "Nothing waiting for you" : "No requests here yet"
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "emptyBody"
                        visible: !Requests.loading
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: Requests.tab === "open"
                              ? "When a customer asks to cancel, move a booking or send you a question, it appears here — and we email you as soon as one arrives."
                              : "Requests you've already answered will show up under this filter."
                        textFormat: Text.PlainText
                        color: Theme.muted
                        wrapMode: Text.Wrap
                    }
                }
            }

            Pager {
                objectName: "pager"
                visible: Requests.totalPages > 1
                Layout.fillWidth: true
                page: Requests.page
                totalPages: Requests.totalPages
                total: Requests.total
                onGo: function (p) { Requests.setPage(p) }
            }
        }
    }

    RespondDialog {
        id: respond
        objectName: "respondDialog"
    }
}
