pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrivelApp
import BrivelApp.Backend
import "../components/Press.js" as Press
import "../components/Scroll.js" as Scroll
import "../components/Values.js" as Values

// The console's navigation panel: the venue's name, the sections the signed-in
// role may see (with the request and refund counts), the venue's site link and
// who is signed in, with sign-out. It switches nothing itself: a chosen entry
// is reported through `navigate` and the shell does the rest.
Rectangle {
    id: root

    // The href of the section shown; no entry is selected while it matches none.
    property string current: ""

    signal navigate(string href)

    // Which of the console's counts an entry's badge shows.
    function countFor(badge) {
        if (badge === "requests")
            return Console.openRequests
        if (badge === "refunds")
            return Console.owedRefunds
        return 0
    }

    color: Theme.panel

    // Hairline along the edge that faces the content.
    Rectangle {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: 1
        color: Theme.line2
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: Theme.space4xl
        anchors.bottomMargin: Theme.space2xl
        spacing: 0

        BrandLockup {
            objectName: "brand"
            name: Values.text(Console.businessName) || "Brivel"
            markSize: 32
            Layout.leftMargin: 22
            Layout.rightMargin: Theme.space2xl
            Layout.bottomMargin: Theme.space3xl
            Layout.fillWidth: false
            Layout.preferredWidth: implicitWidth
            Layout.maximumWidth: Math.max(0, root.width - 38)
        }

        Flickable {
            id: sectionList
            objectName: "sectionList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: sections.height
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick
            // While the entries do not fit, the bar stays in sight to say
            // that there is more below (or above).
            ScrollBar.vertical: ScrollBar {
                objectName: "sectionScrollBar"
                policy: sectionList.contentHeight > sectionList.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }

            Column {
                id: sections
                width: sectionList.width
                spacing: Theme.space2xs

                Repeater {
                    model: Nav.visibleFor(Auth.role)

                    delegate: Column {
                        id: section
                        required property var modelData

                        x: Theme.spaceLg
                        width: sections.width - 24
                        spacing: Theme.space2xs

                        Text {
                            text: String(section.modelData.title ?? "").toUpperCase()
                            textFormat: Text.PlainText
                            topPadding: Theme.spaceXl
                            leftPadding: Theme.spaceLg
                            bottomPadding: Theme.space2xs
                            color: Theme.dim
                            font.family: Theme.bodyFamily
                            font.pixelSize: 11
                            font.bold: true
                            font.letterSpacing: 0.8
                        }

                        Repeater {
                            model: section.modelData.items ?? []

                            delegate: NavItem {
                                required property var modelData

                                objectName: "nav:" + (modelData.href ?? "")
                                width: section.width
                                text: modelData.label ?? ""
                                iconName: modelData.icon ?? ""
                                active: root.current === modelData.href
                                count: root.countFor(modelData.badge)
                                onClicked: root.navigate(modelData.href)
                                // Tabbing onto an entry out of view scrolls it in.
                                onActiveFocusChanged: {
                                    if (activeFocus)
                                        Scroll.revealItem(sectionList, this, 4)
                                }
                            }
                        }
                    }
                }
            }
        }

        NavItem {
            objectName: "siteLink"
            visible: Console.siteUrl !== ""
            text: Values.text(Console.siteLabel)
            iconName: "arrow-up-right"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spaceLg
            Layout.rightMargin: Theme.spaceLg
            Layout.topMargin: Theme.space
            onClicked: App.openUrl(Console.siteUrl)
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            Layout.topMargin: Theme.spaceMd
            Layout.bottomMargin: Theme.spaceLg
            color: Theme.line2
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.space4xl
            Layout.rightMargin: Theme.spaceLg
            spacing: Theme.spaceLg

            Rectangle {
                Layout.preferredWidth: 38
                Layout.preferredHeight: 38
                Layout.alignment: Qt.AlignVCenter
                radius: 19
                color: Theme.brandSoft

                Text {
                    objectName: "initials"
                    anchors.centerIn: parent
                    text: Auth.initials
                    textFormat: Text.PlainText
                    color: Theme.brand600
                    font.family: Theme.bodyFamily
                    font.bold: true
                    font.pixelSize: Theme.fontSm
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 1

                Text {
                    objectName: "userName"
                    Layout.fillWidth: true
                    text: Values.text(Auth.fullName) || Values.text(Auth.email)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.text
                    font.family: Theme.bodyFamily
                    font.weight: Font.DemiBold
                    font.pixelSize: Theme.fontSm
                }

                Text {
                    objectName: "userRole"
                    Layout.fillWidth: true
                    text: Auth.roleLabel
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.dim
                    font.family: Theme.bodyFamily
                    font.pixelSize: Theme.fontXs
                }
            }

            AbstractButton {
                id: signOut
                objectName: "signOut"
                implicitWidth: Theme.touch
                implicitHeight: Theme.touch
                Layout.alignment: Qt.AlignVCenter
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Sign out"
                Keys.onReturnPressed: (event) => Press.key(signOut, event)
                Keys.onEnterPressed: (event) => Press.key(signOut, event)

                VelmToolTip {
                    visible: signOut.hovered || signOut.visualFocus
                    text: "Sign out"
                }

                contentItem: Item {
                    VelmIcon {
                        anchors.centerIn: parent
                        name: "log-out"
                        size: Theme.iconMd
                        color: signOut.hovered ? Theme.danger : Theme.muted
                    }
                }
                background: Rectangle {
                    radius: Theme.radiusSm
                    color: signOut.hovered ? Theme.panel2 : "transparent"

                    FocusRing {
                        controlRadius: Theme.radiusSm
                        shown: signOut.visualFocus
                    }
                }
                onClicked: Auth.signOut()
            }
        }
    }
}
