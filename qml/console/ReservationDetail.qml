pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values
import "../components/Scroll.js" as Scroll

// One booking, read-only: the listing's photos and facts, the booking's
// lines, who booked it, the customer's notes, the payment verification and,
// once its history has come, the package it was paid from, the customer's
// requests and what happened to it. Every action on a booking lives on its
// row; this dialog writes nothing.
//
// The shell holds the one instance: it sets `reservation` (a decorated
// reservation) and opens it. Each opening asks Detail for the listing and
// the history, which Detail empties at once, so nothing of the previous
// booking shows; each part shows its own loading and its own failure.
// Escape, a press outside, the header's close button and "Close" close it,
// and focus goes back to where it was.
ContentDialog {
    id: dialog
    objectName: "reservationDetail"

    property var reservation: ({})
    readonly property var r: reservation ? reservation : ({})
    readonly property var entity: Detail.entity
    // The listing's photos that may be loaded (https, or http to this machine).
    readonly property var images: {
        const list = dialog.entity ? dialog.entity.images : undefined
        if (!list || list.length === undefined || typeof list === "string")
            return []
        const kept = []
        for (let i = 0; i < list.length; ++i) {
            const url = Values.text(list[i])
            if (url !== "" && App.isSecureLink(url))
                kept.push(url)
        }
        return kept
    }
    property int shot: 0
    readonly property int shown: Math.max(0, Math.min(shot, images.length - 1))

    // Asks the shell to show a section; nothing here emits it.
    signal navigate(string href)

    readonly property string bookingId: Values.present(r, "id")
    readonly property var rows: bookingId !== "" ? Detail.bookingRows(r) : []
    readonly property bool reviewed: {
        const review = r._review
        return review !== undefined && review !== null && typeof review === "object" && Object.keys(review).length > 0
    }
    readonly property bool fromPackage: r.from_package === true
                                        || Values.field(Detail.ledger, "package_name") !== ""
    readonly property bool historyShown: !Detail.historyLoading && !Detail.historyFailed
    readonly property string entityName: Values.field(entity, "name")
    readonly property string place: Values.present(entity, "address") !== "" ? Values.present(entity, "address")
                                                                            : Values.present(entity, "city")
    readonly property string businessType: Values.present(entity, "business_type")
    readonly property string capacity: Values.present(entity, "capacity")
    readonly property alias bodyArea: bodyArea

    maxWidth: 720
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onAboutToShow: {
        shot = 0
        bodyArea.contentY = 0
        Detail.load(bookingId, bookingId !== "" ? Values.field(dialog.r, "entity_id") : "")
        // The body takes the keys (arrows and pages scroll it), not the
        // control that had them when the dialog last closed.
        bodyArea.focus = true
    }

    // What Tab reaches in the body is scrolled into view.
    readonly property Item _focused: bodyArea.Window.activeFocusItem
    on_FocusedChanged: {
        if (Scroll.byKeyboard(_focused))
            Scroll.revealItem(bodyArea, _focused, 16)
    }

    header: Item {
        implicitHeight: 72

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Theme.space5xl
            anchors.rightMargin: Theme.spaceLg
            spacing: Theme.spaceLg

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: Theme.spaceXs
                Text {
                    objectName: "title"
                    Layout.fillWidth: true
                    text: dialog.entityName !== "" ? dialog.entityName
                                                   : Detail.entityLoading ? "Loading…" : "This booking"
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.family: Theme.displayFamily
                    font.pixelSize: Theme.fontLg
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    // A name cut short shows whole under the pointer.
                    HoverHandler { id: titleHover }
                    VelmToolTip {
                        visible: titleHover.hovered && parent.truncated
                        text: parent.text
                    }
                }
                RowLayout {
                    spacing: Theme.space
                    Text {
                        objectName: "reference"
                        text: Values.field(dialog.r, "_ref")
                        textFormat: Text.PlainText
                        color: Theme.dim
                        font.family: "monospace"
                        font.pixelSize: Theme.fontSm
                    }
                    Chip {
                        objectName: "statusChip"
                        text: Values.field(dialog.r, "_statusLabel")
                        tone: Values.field(dialog.r, "_statusTone") !== "" ? Values.field(dialog.r, "_statusTone") : "gray"
                    }
                }
            }

            VelmButton {
                objectName: "closeButton"
                Layout.alignment: Qt.AlignVCenter
                variant: "ghost"
                iconName: "x"
                text: ""
                Accessible.name: "Close"
                onClicked: dialog.close()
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

    contentItem: Flickable {
        id: bodyArea
        objectName: "body"
        focus: true
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        implicitHeight: column.implicitHeight + 48
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        readonly property bool overflows: contentHeight > height + 0.5
        ScrollBar.vertical: ScrollBar {
            objectName: "scrollBar"
            policy: bodyArea.overflows ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        // The keyboard scrolls the body: arrows by a line, Page Up and Page
        // Down by a screen, Home and End to the ends.
        function scrollBy(dy) {
            const top = Math.max(0, contentHeight - height)
            contentY = Math.max(0, Math.min(top, contentY + dy))
        }
        Keys.onPressed: (event) => {
            switch (event.key) {
            case Qt.Key_Down: scrollBy(48); break
            case Qt.Key_Up: scrollBy(-48); break
            case Qt.Key_PageDown: scrollBy(height - 48); break
            case Qt.Key_PageUp: scrollBy(-(height - 48)); break
            case Qt.Key_End: scrollBy(contentHeight); break
            case Qt.Key_Home: scrollBy(-contentHeight); break
            default: return
            }
            event.accepted = true
        }

        ColumnLayout {
            id: column
            x: Theme.space5xl
            y: Theme.space5xl
            width: bodyArea.width - 48
            spacing: Theme.space4xl

            // ---- 1. the listing ----
            ColumnLayout {
                objectName: "listing"
                Layout.fillWidth: true
                spacing: Theme.space

                Rectangle {
                    id: photoBox
                    objectName: "photoBox"
                    Layout.fillWidth: true
                    Layout.preferredHeight: width * 9 / 16
                    radius: Theme.radius
                    color: Theme.panel2
                    clip: true

                    Image {
                        id: photo
                        objectName: "photo"
                        anchors.fill: parent
                        visible: dialog.images.length > 0 && status === Image.Ready
                        source: dialog.images.length > 0 ? dialog.images[dialog.shown] : ""
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        cache: false
                    }
                    Spinner {
                        objectName: "photoSpinner"
                        anchors.centerIn: parent
                        visible: Detail.entityLoading || (dialog.images.length > 0 && photo.status === Image.Loading)
                        size: Theme.iconLg
                        color: Theme.muted
                    }
                    Column {
                        objectName: "noPhoto"
                        anchors.centerIn: parent
                        width: parent.width - 48
                        visible: !Detail.entityLoading
                                 && (dialog.images.length === 0 || photo.status === Image.Error)
                        spacing: Theme.spaceSm
                        VelmIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: Detail.entityFailed ? "wifi-off" : "image-off"
                            size: 26
                            color: Theme.dim
                        }
                        Text {
                            objectName: "noPhotoText"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: Detail.entityFailed ? "The listing didn't load."
                                : photo.status === Image.Error ? "This photo couldn't be loaded"
                                : "This listing has no photo yet"
                            textFormat: Text.PlainText
                            color: Theme.muted
                            font.pixelSize: Theme.fontSm
                            wrapMode: Text.Wrap
                        }
                        VelmButton {
                            objectName: "retryListing"
                            visible: Detail.entityFailed
                            anchors.horizontalCenter: parent.horizontalCenter
                            variant: "secondary"
                            iconName: "refresh-cw"
                            text: "Try again"
                            implicitHeight: Theme.controlSm
                            font.pixelSize: Theme.fontSm
                            onClicked: Detail.retryEntity()
                        }
                    }
                }

                Flow {
                    objectName: "thumbnails"
                    Layout.fillWidth: true
                    visible: dialog.images.length > 1
                    spacing: Theme.space
                    Repeater {
                        model: dialog.images.length > 1 ? dialog.images : []
                        delegate: Rectangle {
                            id: tile
                            required property int index
                            required property var modelData
                            readonly property bool selected: index === dialog.shown
                            objectName: "thumb:" + index
                            width: 64
                            height: 48
                            radius: Theme.radiusSm
                            color: Theme.panel2
                            border.width: selected ? 2 : 0
                            border.color: Theme.brand
                            opacity: selected ? 1 : 0.7
                            clip: true
                            Image {
                                anchors.fill: parent
                                anchors.margins: Theme.space2xs
                                source: tile.modelData
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                                cache: false
                                sourceSize.width: 128
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: dialog.shot = tile.index
                            }
                        }
                    }
                }

                Flow {
                    objectName: "facts"
                    Layout.fillWidth: true
                    visible: dialog.place !== "" || dialog.businessType !== ""
                    spacing: Theme.spaceLg
                    Chip {
                        visible: dialog.businessType !== ""
                        text: dialog.businessType
                        tone: "gray"
                        dot: false
                    }
                    Row {
                        visible: dialog.place !== ""
                        spacing: Theme.spaceXs
                        height: 24
                        VelmIcon { anchors.verticalCenter: parent.verticalCenter; name: "map-pin"; size: 14; color: Theme.dim }
                        Text {
                            objectName: "place"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, column.width - 18)
                            text: dialog.place
                            textFormat: Text.PlainText
                            color: Theme.muted
                            font.pixelSize: Theme.fontSm
                            elide: Text.ElideRight
                        }
                    }
                    Row {
                        visible: dialog.capacity !== ""
                        spacing: Theme.spaceXs
                        height: 24
                        VelmIcon { anchors.verticalCenter: parent.verticalCenter; name: "users"; size: 14; color: Theme.dim }
                        Text {
                            objectName: "capacity"
                            anchors.verticalCenter: parent.verticalCenter
                            text: "up to " + dialog.capacity
                            textFormat: Text.PlainText
                            color: Theme.muted
                            font.pixelSize: Theme.fontSm
                        }
                    }
                }
            }

            // ---- 2. the booking ----
            ColumnLayout {
                objectName: "booking"
                Layout.fillWidth: true
                spacing: Theme.space
                SectionTitle {
                    objectName: "bookingTitle"
                    text: "The booking"
                    iconName: Number(dialog.r.nights) > 0 ? "moon" : "calendar-clock"
                }
                Repeater {
                    objectName: "bookingRows"
                    model: dialog.rows
                    delegate: DefRow {
                        required property var modelData
                        Layout.fillWidth: true
                        label: Values.field(modelData, "label")
                        value: Values.field(modelData, "value")
                        strong: modelData.strong === true
                    }
                }
            }

            // ---- 3. booked by ----
            ColumnLayout {
                objectName: "bookedBy"
                Layout.fillWidth: true
                spacing: Theme.space
                SectionTitle { text: "Booked by"; iconName: "users" }
                DefRow {
                    objectName: "nameRow"
                    Layout.fillWidth: true
                    label: "Name"
                    strong: true
                    value: Values.field(dialog.r, "contact_name") !== "" ? Values.field(dialog.r, "contact_name")
                         : Values.field(dialog.r, "guest_name") !== "" ? Values.field(dialog.r, "guest_name") : "—"
                }
                DefRow {
                    objectName: "emailRow"
                    Layout.fillWidth: true
                    label: "Email"
                    value: Values.field(dialog.r, "contact_email") !== "" ? Values.field(dialog.r, "contact_email")
                         : Values.field(dialog.r, "guest_email") !== "" ? Values.field(dialog.r, "guest_email") : "—"
                }
                DefRow {
                    objectName: "mobileRow"
                    Layout.fillWidth: true
                    visible: value !== ""
                    label: "Mobile"
                    value: Values.present(dialog.r, "guest_phone")
                }
                Text {
                    objectName: "noAccount"
                    Layout.fillWidth: true
                    visible: Values.present(dialog.r, "customer_id") === ""
                    text: "Booked without an account, so these details are the only record of who is arriving."
                    textFormat: Text.PlainText
                    color: Theme.dim
                    font.pixelSize: Theme.fontXs
                    wrapMode: Text.Wrap
                }
            }

            // ---- 4. customer notes ----
            ColumnLayout {
                objectName: "notes"
                Layout.fillWidth: true
                visible: Values.present(dialog.r, "notes") !== ""
                spacing: Theme.space
                SectionTitle { text: "Customer notes" }
                Text {
                    objectName: "notesText"
                    Layout.fillWidth: true
                    text: Values.present(dialog.r, "notes")
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.family: Theme.bodyFamily
                    font.pixelSize: Theme.fontMd
                    wrapMode: Text.Wrap
                }
            }

            // ---- 5. payment verification ----
            Provenance {
                objectName: "review"
                Layout.fillWidth: true
                visible: dialog.reviewed
                p: dialog.reviewed ? dialog.r._review : ({})
                verb: "Payment verified"
            }
            Rectangle {
                objectName: "noReview"
                Layout.fillWidth: true
                visible: !dialog.reviewed
                implicitHeight: noReviewRow.implicitHeight + 24
                radius: Theme.radius
                color: Theme.panel2
                RowLayout {
                    id: noReviewRow
                    x: Theme.spaceLg
                    y: Theme.spaceLg
                    width: parent.width - 24
                    spacing: Theme.space
                    VelmIcon {
                        Layout.alignment: Qt.AlignTop
                        name: "shield-check"
                        size: Theme.icon
                        color: Theme.dim
                    }
                    Text {
                        objectName: "noReviewText"
                        Layout.fillWidth: true
                        text: dialog.fromPackage
                              ? "Paid for with a multi-session package, so there was no payment to verify here — the package is below."
                              : Values.field(dialog.r, "payment_status") === "paid"
                                ? "This payment was collected online, so nobody at the venue had to accept it — there is no verification record."
                                : "Nobody has verified a payment for this booking yet."
                        textFormat: Text.PlainText
                        color: Theme.muted
                        font.pixelSize: Theme.fontSm
                        wrapMode: Text.Wrap
                    }
                }
            }

            // ---- 6. the history on its way, or failed ----
            RowLayout {
                objectName: "historyLoading"
                visible: Detail.historyLoading
                spacing: Theme.space
                Spinner { size: 16; color: Theme.muted }
                Text {
                    text: "Loading history…"
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                }
            }
            Notice {
                objectName: "historyFailed"
                Layout.fillWidth: true
                tone: "warning"
                iconName: "wifi-off"
                text: Detail.historyFailed
                      ? "This booking's history didn't load, so its package, requests and events aren't shown." : ""
                actionText: "Try again"
                actionIcon: "refresh-cw"
                onActionTriggered: Detail.retryHistory()
            }

            // ---- 7. the package ----
            PackagePanel {
                objectName: "packagePanel"
                Layout.fillWidth: true
                visible: dialog.historyShown && Values.field(Detail.ledger, "package_name") !== ""
                ledger: visible ? Detail.ledger : ({})
            }

            // ---- 8. the customer's requests ----
            ColumnLayout {
                objectName: "requests"
                Layout.fillWidth: true
                visible: dialog.historyShown && Detail.requests.length > 0
                spacing: Theme.spaceMd
                SectionTitle { text: "Customer requests"; iconName: "messages-square" }
                Repeater {
                    model: Detail.requests
                    delegate: Rectangle {
                        id: card
                        required property var modelData
                        required property int index
                        readonly property string proposed: Values.present(modelData, "proposed_label")
                        readonly property string message: Values.present(modelData, "message")
                        readonly property string reply: Values.present(modelData, "response_message")
                        readonly property var responder: modelData._responder ? modelData._responder : null
                        objectName: "request:" + index
                        Layout.fillWidth: true
                        implicitHeight: cardColumn.implicitHeight + 24
                        radius: Theme.radius
                        color: Theme.panel
                        border.width: 1
                        border.color: Theme.line2

                        ColumnLayout {
                            id: cardColumn
                            x: Theme.spaceLg
                            y: Theme.spaceLg
                            width: parent.width - 24
                            spacing: Theme.spaceSm
                            Text {
                                objectName: "requestHead"
                                Layout.fillWidth: true
                                text: "<b>" + Values.styled(card.modelData._kindLabel) + "</b> · "
                                      + Values.styled(card.modelData._statusLabel)
                                textFormat: Text.StyledText
                                color: Theme.text
                                font.pixelSize: Theme.fontSm
                                wrapMode: Text.Wrap
                            }
                            Text {
                                objectName: "askedFor"
                                Layout.fillWidth: true
                                visible: card.proposed !== ""
                                text: "Asked for " + Values.isolate(card.proposed)
                                textFormat: Text.PlainText
                                color: Theme.muted
                                font.pixelSize: Theme.fontSm
                                wrapMode: Text.Wrap
                            }
                            Text {
                                objectName: "requestMessage"
                                Layout.fillWidth: true
                                visible: card.message !== ""
                                text: card.message
                                textFormat: Text.PlainText
                                color: Theme.text
                                font.pixelSize: Theme.fontSm
                                wrapMode: Text.Wrap
                            }
                            Item {
                                Layout.fillWidth: true
                                visible: card.reply !== ""
                                implicitHeight: replyText.implicitHeight
                                Rectangle {
                                    width: 2
                                    height: parent.height
                                    color: Theme.line
                                }
                                Text {
                                    id: replyText
                                    objectName: "reply"
                                    x: Theme.spaceMd
                                    width: parent.width - 10
                                    text: "<b>Reply:</b> " + Values.styled(card.reply)
                                    textFormat: Text.StyledText
                                    color: Theme.muted
                                    font.pixelSize: Theme.fontSm
                                    wrapMode: Text.Wrap
                                }
                            }
                            Provenance {
                                Layout.fillWidth: true
                                visible: card.responder !== null
                                p: card.responder ? card.responder : ({})
                                verb: card.responder ? Values.field(card.responder, "verb") : ""
                            }
                        }
                    }
                }
            }

            // ---- 9. the history ----
            ColumnLayout {
                objectName: "history"
                Layout.fillWidth: true
                visible: dialog.historyShown && Detail.timeline.length > 0
                spacing: Theme.spaceMd
                SectionTitle { text: "History"; iconName: "history" }
                Timeline {
                    objectName: "timeline"
                    Layout.fillWidth: true
                    events: Detail.timeline
                }
            }

            VelmButton {
                objectName: "closeBottom"
                Layout.alignment: Qt.AlignRight
                variant: "ghost"
                text: "Close"
                onClicked: dialog.close()
            }
        }
    }
}
