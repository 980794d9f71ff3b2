import QtQuick
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Values.js" as Values

// Shows one privately uploaded proof file: the proof of row `recordId` of
// the list `controller` (Payments, Refunds), whose `proofs` hold each row's
// proof state (loading, error, url, contentType). Links are short-lived:
// every press fetches a new one (`fetchProof`), an inline image is loaded
// with caching off, and a PDF or HEIC/HEIF file opens in the browser once,
// when a fetch the user started ends with its link; "Opened in your browser"
// shows only for a link the viewer handed to the browser.
//
// The proof counts as seen (`markProofSeen`, and `seen()`) once its image
// has loaded or its file was handed to the browser, never merely because a
// link arrived: an expired or refused link shows nothing.
//
// A column: its parts know their width as they are built (`width` is set by
// whoever places the viewer).
Column {
    id: root

    property var controller: null
    property string recordId: ""
    property var proof: {
        const all = controller ? controller.proofs : null
        const p = all && recordId !== "" ? all[recordId] : undefined
        return p === undefined || p === null ? ({}) : p
    }
    property bool purged: false
    property string proofName: ""
    property string viewLabel: "View proof"
    property string caption: "This link expires in a few minutes. Please don't forward it \u2014 it opens a customer's financial document."
    property bool imageFailed: false

    // A fetch was asked (of the controller too, when there is one).
    signal requestProof()
    // The proof showed: its image loaded, or the browser was asked to open it.
    signal seen()

    function markSeen() {
        if (controller && recordId !== "")
            controller.markProofSeen(recordId)
        seen()
    }

    // The four keys the viewer reads, with missing keys as empty or false.
    function readState(p) {
        return {
            loading: p ? p.loading === true : false,
            error: Values.field(p, "error"),
            url: Values.field(p, "url"),
            contentType: Values.field(p, "contentType")
        }
    }

    function isExternal(type) {
        return type === "application/pdf" || type.indexOf("heic") !== -1 || type.indexOf("heif") !== -1
    }

    // Links are used only over https, or plain http to this machine (the
    // local stand-in platform); anything else is neither loaded nor opened.
    function isAllowedLink(link) {
        return App.isSecureLink(link)
    }

    // Everything below derives from this one value, so that no binding ever
    // sees a new link together with an old verdict on it.
    readonly property var current: readState(proof)
    readonly property bool loading: current.loading
    readonly property string error: current.error
    readonly property string url: current.url
    readonly property string contentType: current.contentType
    readonly property bool external: isExternal(current.contentType)
    readonly property bool refused: current.url !== "" && !isAllowedLink(current.url)
    readonly property bool showsInline: current.url !== "" && !isExternal(current.contentType)
                                        && isAllowedLink(current.url)

    // A fetch started by the view button; the browser opens only when it ends.
    // The link the browser was asked to open: the note says so only for it.
    property string _openedUrl: ""
    property bool _awaiting: false
    property bool _sawLoading: false
    property string _lastState: ""

    function signature(st) {
        return JSON.stringify([st.loading, st.error, st.url, st.contentType])
    }

    function view() {
        _awaiting = true
        _sawLoading = false
        if (controller && recordId !== "")
            controller.fetchProof(recordId)
        requestProof()
        if (readState(proof).loading)
            _sawLoading = true
    }

    onProofChanged: {
        // Read the new state here rather than through the bindings above,
        // which may not have caught up yet. The binding also re-evaluates
        // when another record's state changes; only a change of this
        // record's own state counts.
        const st = readState(proof)
        const sig = signature(st)
        if (sig === _lastState)
            return
        _lastState = sig
        imageFailed = false
        if (st.loading) {
            if (_awaiting)
                _sawLoading = true
            return
        }
        if (!_awaiting || !_sawLoading)
            return
        _awaiting = false
        _sawLoading = false
        if (st.error === "" && st.url !== "" && isExternal(st.contentType) && App.openUrl(st.url)) {
            _openedUrl = st.url
            // After this change has been handled: marking it seen changes
            // the list's proofs, which this handler is answering.
            Qt.callLater(root.markSeen)
        }
    }

    Component.onCompleted: _lastState = signature(readState(proof))

    spacing: Theme.space

    // The parts below that few proofs show are made only while they show.
    Loader {
        active: root.purged
        visible: active
        width: parent.width
        sourceComponent: RowLayout {
            spacing: Theme.spaceSm

            VelmIcon {
                name: "triangle-alert"
                size: Theme.iconSm
                color: Theme.warning
                Layout.alignment: Qt.AlignVCenter
            }
            Text {
                Layout.fillWidth: true
                text: "The file was deleted at the end of its retention period."
                wrapMode: Text.Wrap
                color: Theme.muted
                font.pixelSize: Theme.fontSm
            }
        }
    }

    // The view button, and the file's name level with it in the rest of the line.
    Item {
        visible: !root.purged
        width: parent.width
        height: Math.max(viewButton.height, proofName.height)

        VelmButton {
            id: viewButton
            objectName: "viewButton"
            // In whole pixels, as a layout sizes a control: its centred
            // label and the name beside it stay on them.
            width: Math.ceil(implicitWidth)
            variant: "ghost"
            iconName: "eye"
            busy: root.loading
            text: root.url !== "" && !root.external ? "Reload proof" : root.viewLabel
            onClicked: root.view()
        }
        Text {
            id: proofName
            objectName: "proofName"
            x: viewButton.width + Theme.space
            y: Math.round((parent.height - height) / 2)
            width: Math.max(0, parent.width - x)
            text: root.proofName !== "" ? "(" + root.proofName + ")" : ""
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: Theme.dim
            font.pixelSize: Theme.fontSm
        }
    }

    Text {
        objectName: "errorLine"
        visible: root.error !== ""
        width: parent.width
        text: root.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.danger
        font.pixelSize: Theme.fontSm
    }

    // The two notes below hold their text only while they show: a hidden
    // text is laid out all the same, and most proofs show neither.
    readonly property bool _browserNoteShown: root.url !== "" && root.url === root._openedUrl && root.external
                                              && !root.loading
    readonly property bool _captionShown: root.showsInline && !root.imageFailed

    Text {
        objectName: "browserNote"
        visible: root._browserNoteShown
        width: parent.width
        text: root._browserNoteShown ? "Opened in your browser. " + root.caption : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.dim
        font.pixelSize: Theme.fontXs
    }

    Rectangle {
        id: frame
        objectName: "frame"
        visible: root.showsInline
        width: parent.width
        height: root.imageFailed ? 0
            : Math.max(160, Math.min(448, image.implicitHeight * width / Math.max(1, image.implicitWidth)))
        color: Theme.panel2
        border.width: 1
        border.color: Theme.line
        radius: Theme.radius
        clip: true

        Image {
            id: image
            objectName: "image"
            anchors.fill: parent
            anchors.margins: 1
            source: {
                const st = root.current
                return st.url !== "" && !root.isExternal(st.contentType) && root.isAllowedLink(st.url) ? st.url : ""
            }
            asynchronous: true
            cache: false
            fillMode: Image.PreserveAspectFit
            onStatusChanged: {
                if (status === Image.Error)
                    root.imageFailed = true
                else if (status === Image.Ready)
                    root.markSeen()
            }
        }

        Loader {
            objectName: "frameSpinner"
            anchors.centerIn: parent
            active: image.status === Image.Loading
            visible: active
            sourceComponent: Spinner {
                size: 20
                color: Theme.muted
            }
        }
    }

    Loader {
        objectName: "failureRow"
        active: root.imageFailed || root.refused
        visible: active
        width: parent.width
        sourceComponent: RowLayout {
            spacing: Theme.space

            Text {
                text: "This file can't be shown here."
                color: Theme.muted
                font.pixelSize: Theme.fontSm
                Layout.alignment: Qt.AlignVCenter
            }
            VelmButton {
                objectName: "openInBrowser"
                visible: !root.refused
                variant: "secondary"
                implicitHeight: Theme.controlSm
                iconName: "external-link"
                text: "Open in browser"
                Layout.alignment: Qt.AlignVCenter
                onClicked: App.openUrl(root.url)
            }
            Item { Layout.fillWidth: true }
        }
    }

    Text {
        objectName: "caption"
        visible: root._captionShown
        width: parent.width
        text: root._captionShown ? root.caption : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.dim
        font.pixelSize: Theme.fontXs
    }
}
