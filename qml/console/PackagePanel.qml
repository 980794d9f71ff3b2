import QtQuick
import QtQuick.Layouts
import BrivelApp
import "../components/Values.js" as Values

// The multi-session package a booking was paid from: its name and state,
// the sessions left or used with a progress bar, its terms, who bought it,
// and its own history. Every figure and sentence comes from the decorated
// ledger (its `_facts`); the panel only lays them out.
Panel {
    id: panel

    property var ledger: ({})
    readonly property var f: ledger && ledger._facts ? ledger._facts : ({})

    function fact(key) {
        return Values.field(panel.f, key)
    }

    readonly property string buyerEmail: Values.field(ledger, "customer_email")
    readonly property real share: {
        const n = Number(panel.f.pct)
        return isFinite(n) ? Math.max(0, Math.min(100, n)) / 100 : 0
    }

    implicitHeight: column.implicitHeight
    border.color: Theme.brandLine
    clip: true

    ColumnLayout {
        id: column
        width: panel.width
        spacing: 0

        // The band's rounded top follows the panel's corners; its bottom
        // corners are cut off square.
        Item {
            objectName: "packageHeader"
            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 28
            clip: true

            Rectangle {
                x: 1
                y: 1
                width: parent.width - 2
                height: parent.height + radius
                radius: Theme.radiusLg - 1
                color: Theme.brandSoft
            }

            RowLayout {
                id: headerRow
                x: Theme.spaceXl
                y: Theme.spaceXl
                width: parent.width - 28
                spacing: Theme.spaceLg

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.space2xs
                    SectionTitle { text: "Package"; iconName: "boxes" }
                    Text {
                        objectName: "packageName"
                        Layout.fillWidth: true
                        text: Values.field(panel.ledger, "package_name")
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.family: Theme.displayFamily
                        font.pixelSize: Theme.fontLg
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "sessionLine"
                        visible: text !== ""
                        Layout.fillWidth: true
                        text: panel.fact("sessionLine")
                        textFormat: Text.PlainText
                        color: Theme.muted
                        font.pixelSize: Theme.fontSm
                        wrapMode: Text.Wrap
                    }
                }
                Chip {
                    objectName: "statePill"
                    Layout.alignment: Qt.AlignTop
                    text: panel.fact("pillLabel")
                    tone: panel.fact("pillTone") !== "" ? panel.fact("pillTone") : "gray"
                    dot: false
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.spaceXl
            spacing: Theme.spaceMd

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spaceLg
                Text {
                    objectName: "figure"
                    Layout.fillWidth: true
                    textFormat: Text.StyledText
                    text: "<b>" + Values.styled(panel.fact("figureBold")) + "</b>" + Values.styled(panel.fact("figureRest"))
                    color: Theme.text
                    font.pixelSize: Theme.fontMd
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "minutes"
                    Layout.alignment: Qt.AlignVCenter
                    text: panel.fact("minutes")
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSm
                }
            }

            Rectangle {
                objectName: "track"
                Layout.fillWidth: true
                implicitHeight: 6
                radius: 3
                color: Theme.panel2
                Rectangle {
                    objectName: "fill"
                    width: parent.width * panel.share
                    height: parent.height
                    radius: 3
                    color: Theme.brand
                }
            }

            DefRow { objectName: "usedRow"; Layout.fillWidth: true; label: "Sessions booked"; value: panel.fact("used") }
            DefRow {
                objectName: "doneRow"
                Layout.fillWidth: true
                visible: value !== ""
                label: "Sessions attended"
                value: panel.fact("done")
            }
            DefRow {
                objectName: "coversRow"
                Layout.fillWidth: true
                visible: value !== ""
                label: "Covers"
                value: panel.fact("covers")
            }
            DefRow {
                objectName: "placesRow"
                Layout.fillWidth: true
                visible: value !== ""
                label: "Places"
                value: panel.fact("places")
            }
            DefRow {
                objectName: "useByRow"
                Layout.fillWidth: true
                label: "Use by"
                value: panel.fact("useBy")
                valueColor: panel.f.useByExpired === true ? Theme.expired : Theme.text
            }
            DefRow {
                objectName: "boughtByRow"
                Layout.fillWidth: true
                visible: panel.buyerEmail !== ""
                label: "Bought by"
                value: (Values.field(panel.ledger, "customer_name") !== "" ? Values.field(panel.ledger, "customer_name") : "—")
                       + "\n" + panel.buyerEmail
            }

            Notice {
                objectName: "allUsed"
                Layout.fillWidth: true
                tone: "info"
                text: panel.f.allUsedNote === true
                      ? "Every session on this package has been used. A new one can be bought at any time." : ""
            }

            SectionTitle {
                Layout.topMargin: Theme.spaceSm
                text: "Package activity"
                iconName: "history"
            }
            Timeline {
                objectName: "packageTimeline"
                Layout.fillWidth: true
                events: panel.ledger && panel.ledger._events ? panel.ledger._events : []
                emptyText: "Nothing has happened to this package yet."
            }
        }
    }
}
