pragma Singleton
import QtQuick

// The console's design tokens: one fixed palette, type scale and set of shapes
// for every venue. Nothing here changes at run time. Tone words become colours
// only through toneBg/toneText/toneRing, which Chip alone calls.
QtObject {
    // Surfaces
    readonly property color bg: "#f6f7f9"
    readonly property color bg2: "#eef0f4"
    readonly property color panel: "#ffffff"
    readonly property color panel2: "#f1f3f7"
    readonly property color line: Qt.rgba(12 / 255, 16 / 255, 26 / 255, 0.10)
    readonly property color line2: Qt.rgba(12 / 255, 16 / 255, 26 / 255, 0.06)
    // What a modal dialog lays over the rest of the window.
    readonly property color scrim: Qt.rgba(15 / 255, 19 / 255, 32 / 255, 0.45)

    // Text. Each reads at 4.5:1 or more on every surface it is drawn on
    // (panel, bg, panel2 and brandSoft over panel); dim is the lightest grey
    // of its hue that does.
    readonly property color text: "#0f1320"
    readonly property color muted: "#586074"
    readonly property color dim: "#656e83"

    // Accent: orange at this lightness needs near-black ink, never white.
    readonly property color brand: "#f97316"
    readonly property color brandLight: "#ff9d54"
    readonly property color brand600: "#ea6a0c"
    readonly property color brandInk: "#0a0d16"
    readonly property color brandSoft: Qt.rgba(249 / 255, 115 / 255, 22 / 255, 0.12)
    readonly property color brandLine: Qt.rgba(249 / 255, 115 / 255, 22 / 255, 0.42)
    // The keyboard focus ring: near-black, so that it stands at 3:1 or more
    // against every surface and every button fill it is drawn beside (the
    // orange accent and the danger red included).
    readonly property color focusRing: "#06080e"
    readonly property color glow: Qt.rgba(249 / 255, 115 / 255, 22 / 255, 0.32)

    // Status
    readonly property color success: "#15803d"
    readonly property color warning: "#b45309"
    readonly property color danger: "#b91c1c"
    readonly property color info: "#1d4ed8"
    // White ink on the danger fill, and that fill while pressed.
    readonly property color dangerInk: "#ffffff"
    readonly property color dangerDown: "#991b1b"
    // The dot on a tab pill whose items are waiting on the venue.
    readonly property color urgent: "#f59e0b"
    // A date that has passed (a package's use-by date).
    readonly property color expired: "#dc2626"

    // Tints of notices and boxes. A Notice in each tone draws its ink over a
    // fill of that ink at 8 % with a border of it at 25 %. A caution box
    // spells out what an action does before the user commits to it (approving
    // a cancellation, a proof not yet opened): amber fill and border, with a
    // darker amber ink for its text.
    readonly property color dangerSoft: Qt.rgba(danger.r, danger.g, danger.b, 0.08)
    readonly property color dangerLine: Qt.rgba(danger.r, danger.g, danger.b, 0.25)
    readonly property color warningSoft: Qt.rgba(warning.r, warning.g, warning.b, 0.08)
    readonly property color warningLine: Qt.rgba(warning.r, warning.g, warning.b, 0.25)
    readonly property color successSoft: Qt.rgba(success.r, success.g, success.b, 0.08)
    readonly property color successLine: Qt.rgba(success.r, success.g, success.b, 0.25)
    readonly property color infoSoft: Qt.rgba(info.r, info.g, info.b, 0.08)
    readonly property color infoLine: Qt.rgba(info.r, info.g, info.b, 0.25)
    readonly property color cautionFill: "#fffbeb"
    readonly property color cautionLine: "#fde68a"
    readonly property color cautionInk: "#92400e"
    // A file box holding an accepted file: green fill and border, its icon in
    // the success ink.
    readonly property color attachedFill: "#f0fdf4"
    readonly property color attachedLine: "#86efac"
    // Progress: the track of a bar, the fill of a finished bar and of a done
    // step's disc with its white check, a done step's faded row, and the tile
    // behind the icon of a venue that is ready.
    readonly property color track: Qt.rgba(12 / 255, 16 / 255, 26 / 255, 0.08)
    readonly property color doneFill: "#16a34a"
    readonly property color doneInk: "#ffffff"
    readonly property color doneRow: Qt.rgba(1, 1, 1, 0.5)
    readonly property color readyFill: "#f0fdf4"

    // Type
    readonly property string displayFamily: "Sora"
    readonly property string bodyFamily: "Plus Jakarta Sans"
    readonly property int fontXs: 12
    readonly property int fontSm: 13
    readonly property int fontMd: 15
    readonly property int fontLg: 18
    readonly property int fontXl: 24
    readonly property int fontHero: 32

    // Shape
    readonly property int radiusSm: 8
    readonly property int radius: 12
    readonly property int radiusLg: 18

    // Spacing: every gap, margin and padding of a document is one of these
    // steps (a hairline border's 1 and a plain 0 excepted).
    readonly property int space2xs: 2
    readonly property int spaceXs: 4
    readonly property int spaceSm: 6
    readonly property int space: 8
    readonly property int spaceMd: 10
    readonly property int spaceLg: 12
    readonly property int spaceXl: 14
    readonly property int space2xl: 16
    readonly property int space3xl: 18
    readonly property int space4xl: 20
    readonly property int space5xl: 24

    // Page metrics. The page area (beside the sidebar, under the header) is
    // roomy from `pageRoomyWidth`: its pages and the shell's header then
    // start `pageMargin` in from its left edge, else `pageMarginNarrow`; the
    // one rule for both is `pageInset(width)` of the page area's width. A
    // page column starts `pageTop(width)` down, leaves `pageBottom` under its
    // last item, and stops growing at `pageMaxWidth` (a list's at
    // `listMaxWidth`). A panel pads its content by `panelPadding`.
    readonly property int pageRoomyWidth: 900
    readonly property int pageMargin: 28
    readonly property int pageMarginNarrow: 16
    readonly property int pageTopMargin: 24
    readonly property int pageBottom: 32
    readonly property int pageMaxWidth: 1100
    readonly property int listMaxWidth: 980
    readonly property int panelPadding: 20
    function pageInset(width) {
        return width >= pageRoomyWidth ? pageMargin : pageMarginNarrow
    }
    function pageTop(width) {
        return width >= pageRoomyWidth ? pageTopMargin : pageMarginNarrow
    }

    // Sizes of the shell and of controls: a control's height (a full-size
    // control is `touch` tall; the smaller ones sit in rows and bars), and
    // an icon's size (an icon in a line of text takes that text's size).
    readonly property int touch: 48
    readonly property int controlLg: 44
    readonly property int controlMd: 40
    readonly property int controlSm: 36
    readonly property int controlXs: 32
    readonly property int iconXs: 12
    readonly property int iconSm: 14
    readonly property int icon: 16
    readonly property int iconMd: 18
    readonly property int iconLg: 22
    readonly property int iconXl: 32
    readonly property int iconInlineSm: 13
    readonly property int iconInlineMd: 15
    readonly property int sidebarWidth: 264
    readonly property int headerHeight: 64
    readonly property int bpTwoPane: 840
    readonly property int bpThreePane: 1200

    // Tone words are matched exactly (case-sensitive); any other value,
    // "gray" included, gets the default row.
    function toneBg(t) {
        switch (t) {
        case "green": return Qt.color("#f0fdf4")
        case "blue": return Qt.color("#f0f9ff")
        case "amber": return Qt.color("#fffbeb")
        case "red": return Qt.color("#fef2f2")
        case "purple": return Qt.color("#faf5ff")
        case "brand": return brandSoft
        default: return panel2
        }
    }

    function toneText(t) {
        switch (t) {
        case "green": return Qt.color("#15803d")
        case "blue": return Qt.color("#0369a1")
        case "amber": return Qt.color("#b45309")
        case "red": return Qt.color("#b91c1c")
        case "purple": return Qt.color("#7e22ce")
        case "brand": return brand600
        case "danger": return Qt.color("#dc2626")
        case "dim": return dim
        default: return muted
        }
    }

    // The marker of a history event: fill, ring and icon colour of its tone
    // ("good", "warn", "bad"; any other word is neutral).
    function markerFill(t) {
        switch (t) {
        case "good": return Qt.color("#f0fdf4")
        case "warn": return Qt.color("#fffbeb")
        case "bad": return Qt.color("#fef2f2")
        default: return panel2
        }
    }

    function markerRing(t) {
        switch (t) {
        case "good": return Qt.color("#bbf7d0")
        case "warn": return Qt.color("#fde68a")
        case "bad": return Qt.color("#fecaca")
        default: return line
        }
    }

    function markerInk(t) {
        switch (t) {
        case "good": return Qt.color("#15803d")
        case "warn": return Qt.color("#b45309")
        case "bad": return Qt.color("#b91c1c")
        default: return muted
        }
    }

    function toneRing(t) {
        switch (t) {
        case "green": return Qt.rgba(22 / 255, 163 / 255, 74 / 255, 0.2)
        case "blue": return Qt.rgba(2 / 255, 132 / 255, 199 / 255, 0.2)
        case "amber": return Qt.rgba(217 / 255, 119 / 255, 6 / 255, 0.2)
        case "red": return Qt.rgba(220 / 255, 38 / 255, 38 / 255, 0.2)
        case "purple": return Qt.rgba(147 / 255, 51 / 255, 234 / 255, 0.2)
        case "brand": return brandLine
        default: return line
        }
    }
}
