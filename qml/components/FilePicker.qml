pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Qt.labs.folderlistmodel
import BrivelApp
import "Values.js" as Values

// The console's file picker: a dialog of the console's own (the dimmed
// window, its corners, its header and footer) over the dialog that asked for
// a file, at least as large as that one. It lists one folder, folders first,
// with the files the chosen filter names; the name endings match in any
// case, so that "IMG_0001.JPG" is listed under "*.jpg". A folder opens by a
// double click or Enter, Backspace and "Up" go to the folder above, and a
// file is taken by a double click, Enter or the accept button: `picked`
// gives its file URL and the picker closes. What a picked file holds is for
// the caller to judge.
RowActionDialog {
    id: picker

    // The filters, each "Label (*.a *.b)"; the first is chosen at each opening.
    property var nameFilters: ["All files (*)"]
    property int filterIndex: 0
    // The folder listed (a file URL); the caller sets where it opens. While
    // none is set, the root of the file system: never the program's
    // working folder, which the folder model would list for an empty one.
    property url folder
    property string acceptText: "Choose"
    readonly property alias files: files
    // The folder on show has been read.
    readonly property bool listed: files.status === FolderListModel.Ready
    readonly property alias list: list

    signal picked(url fileUrl)

    // The patterns inside a filter's brackets.
    function patternsOf(filter) {
        const text = Values.text(filter)
        const open = text.lastIndexOf("(")
        const close = text.lastIndexOf(")")
        if (open < 0 || close <= open)
            return ["*"]
        return text.substring(open + 1, close).split(" ").filter((p) => p !== "")
    }
    // The label before the brackets.
    function labelOf(filter) {
        const text = Values.text(filter)
        const open = text.lastIndexOf("(")
        return open > 0 ? text.substring(0, open).trim() : text
    }
    // A file's size in words: "820 bytes", "14 KB", "2.4 MB".
    function sizeText(bytes) {
        const n = Number(bytes)
        if (!isFinite(n) || n < 0)
            return ""
        if (n < 1024)
            return n + " bytes"
        if (n < 1024 * 1024)
            return Math.round(n / 1024) + " KB"
        return (n / (1024 * 1024)).toFixed(1) + " MB"
    }
    // The folder listed, as a path.
    function pathOf(folderUrl) {
        const text = Values.text(folderUrl.toString()).replace(/^file:\/\//, "")
        try {
            return decodeURIComponent(text) || "/"
        } catch (e) {
            return text || "/"
        }
    }
    function goUp() {
        if (files.parentFolder.toString() !== "")
            folder = files.parentFolder
    }
    // The row at `index`: a folder is opened, a file taken.
    function activate(index) {
        if (index < 0 || index >= files.count)
            return
        if (files.get(index, "fileIsDir") === true) {
            folder = files.get(index, "fileUrl")
            return
        }
        picked(files.get(index, "fileUrl"))
        close()
    }

    // Read from the current row, which knows its own entry.
    readonly property bool _currentIsFile: list.currentItem !== null && list.currentItem.fileIsDir === false
    // The folder listed, the root of the file system while none is set.
    readonly property url _listedFolder: picker.folder.toString() !== "" ? picker.folder : "file:///"

    parent: T.Overlay.overlay
    // Wider than the dialogs that ask for a file (the widest is 640).
    maxWidth: 640 + 2 * Theme.space4xl
    height: 0.92 * parentHeight
    iconName: "folder-open"
    subtitle: pathOf(picker._listedFolder)

    onAboutToShow: {
        filterIndex = 0
        list.currentIndex = -1
    }
    onOpened: list.forceActiveFocus()
    onFolderChanged: list.currentIndex = -1

    FolderListModel {
        id: files
        folder: picker._listedFolder
        nameFilters: picker.patternsOf(picker.nameFilters[picker.filterIndex])
        caseSensitive: false
        showDirsFirst: true
        showDotAndDotDot: false
        showHidden: false
        sortCaseSensitive: false
    }

    RowLayout {
        id: placeRow
        Layout.fillWidth: true
        spacing: Theme.space
        VelmButton {
            objectName: "upButton"
            variant: "secondary"
            iconName: "corner-left-up"
            text: "Up"
            implicitHeight: Theme.controlMd
            enabled: files.parentFolder.toString() !== ""
            onClicked: picker.goUp()
        }
        Text {
            objectName: "filterLabel"
            Layout.leftMargin: Theme.space
            text: "Show"
            textFormat: Text.PlainText
            color: Theme.muted
            font.pixelSize: Theme.fontSm
        }
        VelmComboBox {
            objectName: "filterBox"
            Layout.fillWidth: true
            model: (picker.nameFilters || []).map((f) => picker.labelOf(f))
            currentIndex: picker.filterIndex
            onActivated: function (index) { picker.filterIndex = index }
        }
    }

    Rectangle {
        objectName: "listPanel"
        Layout.fillWidth: true
        // The rest of the dialog: less its header and footer, the body's
        // margins above and below, the place row and the spacing under it.
        // (Whole pixels: a layout rounds, and a fraction more would scroll.)
        Layout.preferredHeight: Math.max(Theme.touch * 3, Math.floor(picker.availableHeight - picker.header.height - picker.footer.height - placeRow.height
                                                                     - 2 * Theme.space4xl - Theme.space2xl))
        radius: Theme.radius
        color: Theme.panel
        border.width: 1
        border.color: list.activeFocus ? Theme.brandLine : Theme.line
        clip: true

        ListView {
            id: list
            objectName: "fileList"
            anchors.fill: parent
            anchors.margins: 1
            model: files
            currentIndex: -1
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            highlightMoveDuration: 0
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: "Files"
            Keys.onReturnPressed: picker.activate(currentIndex)
            Keys.onEnterPressed: picker.activate(currentIndex)
            Keys.onPressed: function (event) {
                if (event.key === Qt.Key_Backspace) {
                    picker.goUp()
                    event.accepted = true
                } else if ((event.key === Qt.Key_Down || event.key === Qt.Key_Up) && currentIndex < 0 && count > 0) {
                    currentIndex = 0
                    event.accepted = true
                }
            }

            delegate: ItemDelegate {
                id: row
                required property int index
                required property string fileName
                required property bool fileIsDir
                required property url fileUrl
                required property var fileSize
                objectName: "file_" + fileName
                width: ListView.view.width
                implicitHeight: Theme.controlMd
                focusPolicy: Qt.NoFocus
                highlighted: ListView.isCurrentItem
                onClicked: list.currentIndex = index
                onDoubleClicked: picker.activate(index)
                background: Rectangle {
                    color: row.highlighted ? Theme.brandSoft : row.hovered ? Theme.panel2 : "transparent"
                }
                contentItem: RowLayout {
                    spacing: Theme.spaceMd
                    VelmIcon {
                        name: row.fileIsDir ? "folder" : "file"
                        size: Theme.iconMd
                        color: row.fileIsDir ? Theme.brand600 : Theme.muted
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.fileName
                        textFormat: Text.PlainText
                        color: Theme.text
                        elide: Text.ElideMiddle
                    }
                    Text {
                        visible: !row.fileIsDir
                        text: picker.sizeText(row.fileSize)
                        textFormat: Text.PlainText
                        color: Theme.dim
                        font.pixelSize: Theme.fontXs
                    }
                }
            }
        }

        Text {
            objectName: "emptyFolder"
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.space2xl
            visible: picker.listed && files.count === 0
            horizontalAlignment: Text.AlignHCenter
            text: picker.filterIndex < picker.nameFilters.length - 1
                  ? "Nothing of these kinds here. Choose another folder, or show all files."
                  : "This folder is empty."
            textFormat: Text.PlainText
            color: Theme.muted
            wrapMode: Text.Wrap
        }
    }

    buttons: [
        VelmButton {
            objectName: "acceptButton"
            text: picker.acceptText
            enabled: picker._currentIsFile
            onClicked: picker.activate(list.currentIndex)
        },
        VelmButton {
            objectName: "cancelButton"
            variant: "secondary"
            text: "Cancel"
            onClicked: picker.close()
        }
    ]
}
