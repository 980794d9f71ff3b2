import QtQuick
import QtQuick.Layouts
import QtTest
import BrivelApp
import BrivelApp.Backend
import BrivelTest

// The proof viewer inside a container that is its list controller: it keeps
// proof states the way the list controllers do (each fetch merges into the
// record's entry) and is told when a proof was seen, with real image loads
// from a file store on loopback and the browser captured.
Item {
    id: root
    width: 640
    height: 900

    Component {
        id: containerComponent

        Item {
            id: container
            width: 600
            height: 880

            property var proofs: ({})
            property int requested: 0
            property int seenMarks: 0
            property alias viewer: viewer

            // What a list controller answers to the viewer.
            function fetchProof(id) {
                requested += 1
                merge(id, { loading: true, error: "" })
            }
            function markProofSeen(id) {
                seenMarks += 1
                merge(id, { seen: true })
            }

            // Merge a patch into one record's proof state, as the engine does.
            function merge(id, patch) {
                const all = Object.assign({}, proofs)
                all[id] = Object.assign({}, all[id] ?? {}, patch)
                proofs = all
            }
            function finish(id, url, contentType) {
                merge(id, { loading: false, viewed: true, url: url, contentType: contentType,
                            fileName: "proof" })
            }
            function failFetch(id, error) {
                merge(id, { loading: false, error: error })
            }

            ProofViewer {
                id: viewer
                width: container.width
                controller: container
                recordId: "p1"
            }
        }
    }

    Component {
        id: bareComponent
        ProofViewer { width: 600 }
    }

    TestCase {
        name: "ProofViewer"
        when: windowShown

        function init() {
            TestPlatform.clearOpened()
        }

        function child(item, name) {
            const found = findChild(item, name)
            verify(found !== null, "no child " + name)
            return found
        }

        function make(initialProofs) {
            const c = createTemporaryObject(containerComponent, root)
            verify(c !== null)
            if (initialProofs !== undefined)
                c.proofs = initialProofs
            return c
        }

        function press(c) {
            const button = child(c.viewer, "viewButton")
            verify(button.enabled, "view button enabled")
            mouseClick(button)
        }

        function test_defaults() {
            failOnWarning(/./)
            const v = createTemporaryObject(bareComponent, root)
            verify(v !== null)
            const spy = createTemporaryObject(signalSpyComponent, root, { target: v, signalName: "requestProof" })
            const button = child(v, "viewButton")
            compare(button.text, "View proof")
            compare(child(v, "proofName").text, "")
            verify(!child(v, "errorLine").visible)
            verify(!child(v, "browserNote").visible)
            verify(!child(v, "frame").visible)
            verify(!child(v, "failureRow").visible)
            verify(!child(v, "caption").visible)
            // Hidden, the notes hold no text to lay out.
            compare(child(v, "browserNote").text, "")
            compare(child(v, "caption").text, "")
            mouseClick(button)
            compare(spy.count, 1)
            compare(TestPlatform.opened.length, 0)
        }

        Component { id: signalSpyComponent; SignalSpy {} }

        function test_external_types_data() {
            return [
                { tag: "pdf", type: "application/pdf", external: true },
                { tag: "heic", type: "image/heic", external: true },
                { tag: "heif", type: "image/heif", external: true },
                { tag: "heic sequence", type: "image/heic-sequence", external: true },
                { tag: "pdf in capitals", type: "APPLICATION/PDF", external: false },
                { tag: "heic in capitals", type: "image/HEIC", external: false },
                { tag: "pdf with parameter", type: "application/pdf; charset=binary", external: false },
                { tag: "png", type: "image/png", external: false },
                { tag: "empty", type: "", external: false },
            ]
        }

        function test_external_types(data) {
            const c = make({ p1: { loading: false, url: "", contentType: data.type } })
            compare(c.viewer.external, data.external)
        }

        function test_pdf_opens_once_per_fetch() {
            const c = make()
            const pdf1 = "https://files.velmora.test/proofs/a.pdf?sig=1"
            const pdf2 = "https://files.velmora.test/proofs/a.pdf?sig=2"
            const button = child(c.viewer, "viewButton")

            press(c)
            compare(c.requested, 1)
            verify(button.busy)
            verify(!button.enabled, "a fetch in flight cannot be started twice")
            compare(button.text, "View proof")

            c.finish("p1", pdf1, "application/pdf")
            compare(TestPlatform.opened, [pdf1])
            verify(!button.busy)
            compare(button.text, "View proof", "an external file keeps the view label")
            const note = child(c.viewer, "browserNote")
            verify(note.visible)
            compare(note.text, "Opened in your browser. " + c.viewer.caption)
            verify(!child(c.viewer, "frame").visible)

            // Another record's state changing re-evaluates the binding; it opens nothing.
            c.merge("p2", { loading: true, error: "" })
            c.merge("p2", { loading: false, url: "https://files.velmora.test/other.pdf", contentType: "application/pdf" })
            compare(TestPlatform.opened, [pdf1])

            // Each press fetches and opens the new link.
            press(c)
            compare(c.requested, 2)
            verify(!note.visible, "the note hides while the new link loads")
            c.finish("p1", pdf2, "application/pdf")
            compare(TestPlatform.opened, [pdf1, pdf2])

            // A failed re-fetch keeps the old link: the note stays, the error
            // shows, and the browser is not opened again.
            press(c)
            c.failFetch("p1", "That file is no longer available.")
            compare(TestPlatform.opened, [pdf1, pdf2])
            verify(note.visible)
            const error = child(c.viewer, "errorLine")
            verify(error.visible)
            compare(error.text, "That file is no longer available.")
            verify(button.enabled, "the button can be pressed again")
        }

        function test_state_already_in_place_opens_nothing() {
            const c = make({ p1: { loading: false, error: "", viewed: true,
                                   url: "https://files.velmora.test/a.pdf", contentType: "application/pdf" } })
            verify(!child(c.viewer, "browserNote").visible, "nothing was opened, so no note says so")
            // A change that is no fetch of this viewer's own opens nothing either.
            c.finish("p1", "https://files.velmora.test/b.pdf", "application/pdf")
            compare(TestPlatform.opened.length, 0)
            verify(!child(c.viewer, "browserNote").visible)
            compare(child(c.viewer, "viewButton").text, "View proof")
        }

        function test_failed_fetch_shows_error_and_opens_nothing() {
            const c = make()
            press(c)
            c.failFetch("p1", "Could not open the file.")
            compare(TestPlatform.opened.length, 0)
            compare(child(c.viewer, "errorLine").text, "Could not open the file.")
            verify(!child(c.viewer, "frame").visible)
            compare(child(c.viewer, "viewButton").text, "View proof")
        }

        function test_inline_image_takes_its_proportions() {
            const c = make()
            const frame = child(c.viewer, "frame")
            const image = child(c.viewer, "image")
            press(c)
            c.finish("p1", ProofFiles.url("wide.png"), "image/png")
            verify(frame.visible)
            compare(child(c.viewer, "viewButton").text, "Reload proof")
            if (image.status === Image.Loading) {
                compare(frame.height, 160, "the frame is 160 px while the image loads")
                verify(findChild(frame, "frameSpinner").visible)
            }
            tryCompare(image, "status", Image.Ready)
            verify(!findChild(frame, "frameSpinner").visible)
            // 640 x 480 at the frame's 600 px width is 450, above the 448 cap.
            tryCompare(frame, "height", 448)
            verify(child(c.viewer, "caption").visible)
            verify(!child(c.viewer, "failureRow").visible)
            compare(TestPlatform.opened.length, 0, "an inline image opens nothing")
        }

        function test_frame_height_limits_data() {
            return [
                { tag: "tall image is capped", file: "tall.png", width: 300, height: 448 },
                { tag: "square image follows the width", file: "second.png", width: 300, height: 300 },
                { tag: "wide image below the cap", file: "wide.png", width: 400, height: 300 },
                { tag: "never below 160", file: "wide.png", width: 180, height: 160 },
            ]
        }

        function test_frame_height_limits(data) {
            const c = make()
            c.width = data.width
            press(c)
            c.finish("p1", ProofFiles.url(data.file), "image/png")
            const image = child(c.viewer, "image")
            tryCompare(image, "status", Image.Ready)
            tryCompare(child(c.viewer, "frame"), "height", data.height)
        }

        function test_reload_keeps_old_image_until_new_link() {
            const c = make()
            const image = child(c.viewer, "image")
            press(c)
            c.finish("p1", ProofFiles.url("wide.png"), "image/png")
            tryCompare(image, "status", Image.Ready)

            press(c)
            verify(child(c.viewer, "viewButton").busy)
            compare(image.status, Image.Ready, "the old image stays while the link reloads")
            verify(child(c.viewer, "frame").visible)

            const before = ProofFiles.requestCount("second.png")
            const second = ProofFiles.url("second.png")
            c.finish("p1", second, "image/png")
            tryCompare(image, "status", Image.Ready)
            compare(ProofFiles.requestCount("second.png"), before + 1, "the new link is loaded from the server")
            compare(String(image.source), second)
        }

        function test_unloadable_inline_file_data() {
            return [
                { tag: "expired link", file: "expired.png", type: "image/png" },
                { tag: "damaged image", file: "damaged.png", type: "image/png" },
                { tag: "pdf in capitals tried inline", file: "document.pdf", type: "APPLICATION/PDF" },
            ]
        }

        function test_unloadable_inline_file(data) {
            const c = make()
            press(c)
            c.finish("p1", ProofFiles.url(data.file), data.type)
            tryCompare(c.viewer, "imageFailed", true)
            compare(child(c.viewer, "frame").height, 0)
            verify(!child(c.viewer, "caption").visible)
            verify(child(c.viewer, "failureRow").visible)
            verify(child(c.viewer, "openInBrowser").visible)
            compare(child(c.viewer, "viewButton").text, "Reload proof")
            compare(TestPlatform.opened.length, 0)

            // A fresh link clears the failure and is tried inline again.
            press(c)
            compare(c.viewer.imageFailed, false)
            c.finish("p1", ProofFiles.url("wide.png"), "image/png")
            tryCompare(child(c.viewer, "image"), "status", Image.Ready)
            verify(!c.viewer.imageFailed)
            verify(child(c.viewer, "caption").visible)
        }

        // The proof counts as seen once it showed: an image once it has
        // loaded, a PDF once it was handed to the browser; a link alone never.
        function test_seen_only_once_shown_data() {
            return [
                { tag: "image loaded", file: "wide.png", type: "image/png", seen: true },
                { tag: "expired image link", file: "expired.png", type: "image/png", seen: false },
                { tag: "damaged image", file: "damaged.png", type: "image/png", seen: false },
                { tag: "pdf handed to the browser", link: "https://files.velmora.test/proofs/a.pdf?sig=1",
                  type: "application/pdf", seen: true },
                { tag: "pdf at a refused address", link: "http://203.0.113.9/a.pdf", type: "application/pdf", seen: false },
                { tag: "image at a refused address", link: "http://203.0.113.9/a.png", type: "image/png", seen: false },
                { tag: "no address", link: "", type: "image/png", seen: false },
            ]
        }
        function test_seen_only_once_shown(data) {
            const c = make()
            press(c)
            c.finish("p1", data.file ? ProofFiles.url(data.file) : data.link, data.type)
            const image = child(c.viewer, "image")
            if (data.file)
                tryVerify(() => image.status === Image.Ready || c.viewer.imageFailed, 5000)
            else
                wait(50)
            if (data.seen)
                tryCompare(c, "seenMarks", 1)
            compare(c.seenMarks, data.seen ? 1 : 0)
            compare(c.proofs.p1.seen === true, data.seen)
        }

        function test_open_in_browser_hands_over_the_link() {
            const c = make()
            // Nothing listens there, so the inline load fails.
            const link = "https://127.0.0.1:9/proofs/receipt.png?sig=9"
            press(c)
            c.finish("p1", link, "image/png")
            tryCompare(c.viewer, "imageFailed", true)
            mouseClick(child(c.viewer, "openInBrowser"))
            compare(TestPlatform.opened, [link])
        }

        function test_refused_links_data() {
            return [
                { tag: "javascript", url: "javascript:alert(1)", type: "image/png" },
                { tag: "file", url: "file:///etc/passwd", type: "image/png" },
                { tag: "plain http elsewhere", url: "http://files.example.com/p.png", type: "image/png" },
                { tag: "loopback look-alike", url: "http://127.0.0.1.example.com/p.png", type: "image/png" },
                { tag: "userinfo trick", url: "http://localhost@example.com/p.png", type: "image/png" },
                { tag: "data", url: "data:image/png;base64,iVBORw0KGgo=", type: "image/png" },
                { tag: "ftp pdf", url: "ftp://files.example.com/p.pdf", type: "application/pdf" },
                { tag: "plain http pdf", url: "http://files.example.com/p.pdf", type: "application/pdf" },
            ]
        }

        function test_refused_links(data) {
            const c = make()
            const image = child(c.viewer, "image")
            const sources = []
            image.sourceChanged.connect(() => sources.push(String(image.source)))
            press(c)
            c.finish("p1", data.url, data.type)
            compare(sources.indexOf(data.url), -1, "the link never reaches the image, not even for a moment")
            verify(c.viewer.refused)
            compare(String(child(c.viewer, "image").source), "", "nothing is loaded")
            compare(TestPlatform.opened.length, 0, "nothing is opened")
            verify(!child(c.viewer, "frame").visible)
            verify(!child(c.viewer, "browserNote").visible)
            verify(child(c.viewer, "failureRow").visible)
            verify(!child(c.viewer, "openInBrowser").visible)
        }

        function test_allowed_links_data() {
            return [
                { tag: "https", url: "https://127.0.0.1:9/p.png" },
                { tag: "https in capitals", url: "HTTPS://127.0.0.1:9/p.png" },
                { tag: "loopback", url: "http://127.0.0.1:8080/p.png" },
                { tag: "localhost", url: "http://localhost:9/p.png" },
                { tag: "ipv6 loopback", url: "http://[::1]:9000/p.png" },
            ]
        }

        // Every link the viewer accepts is one the browser is asked to open,
        // and the note appears only then.
        function test_allowed_links(data) {
            // As a PDF, so that nothing is fetched from these addresses.
            const c = make()
            press(c)
            c.finish("p1", data.url, "application/pdf")
            verify(!c.viewer.refused)
            compare(TestPlatform.opened.length, 1, "the browser was asked to open it")
            verify(child(c.viewer, "browserNote").visible)
        }

        function test_purged_file_cannot_be_fetched() {
            const c = make()
            c.viewer.purged = true
            verify(!child(c.viewer, "viewButton").visible)
            verify(!child(c.viewer, "proofName").visible)
        }

        function test_proof_name() {
            const c = make()
            const label = child(c.viewer, "proofName")
            compare(label.text, "")
            c.viewer.proofName = "receipt.jpg"
            compare(label.text, "(receipt.jpg)")
            c.viewer.proofName = "a-very-long-file-name-".repeat(20) + "end.jpg"
            verify(label.truncated, "a long name is shortened")
            compare(label.elide, Text.ElideMiddle)
        }
    }
}
