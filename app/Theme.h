#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brivel {

// The console's design tokens, offered to QML as the singleton `Theme` of
// BrivelApp: one fixed palette, type scale and set of shapes for every
// venue. Nothing here changes at run time, and every token is a constant
// property: a binding that reads only tokens is computed once and kept by no
// one, where a token that could change would keep a binding and a watch on
// it in every item that reads it. Tone words become colours only through
// toneBg/toneText/toneRing, which Chip alone calls, and markerFill/Ring/Ink,
// which the history's markers call.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor bg MEMBER bg CONSTANT FINAL)
    Q_PROPERTY(QColor bg2 MEMBER bg2 CONSTANT FINAL)
    Q_PROPERTY(QColor panel MEMBER panel CONSTANT FINAL)
    Q_PROPERTY(QColor panel2 MEMBER panel2 CONSTANT FINAL)
    Q_PROPERTY(QColor line MEMBER line CONSTANT FINAL)
    Q_PROPERTY(QColor line2 MEMBER line2 CONSTANT FINAL)
    Q_PROPERTY(QColor scrim MEMBER scrim CONSTANT FINAL)
    Q_PROPERTY(QColor text MEMBER text CONSTANT FINAL)
    Q_PROPERTY(QColor muted MEMBER muted CONSTANT FINAL)
    Q_PROPERTY(QColor dim MEMBER dim CONSTANT FINAL)
    Q_PROPERTY(QString mutedName MEMBER mutedName CONSTANT FINAL)
    Q_PROPERTY(QString dimName MEMBER dimName CONSTANT FINAL)
    Q_PROPERTY(QColor brand MEMBER brand CONSTANT FINAL)
    Q_PROPERTY(QColor brandLight MEMBER brandLight CONSTANT FINAL)
    Q_PROPERTY(QColor brand600 MEMBER brand600 CONSTANT FINAL)
    Q_PROPERTY(QColor brandInk MEMBER brandInk CONSTANT FINAL)
    Q_PROPERTY(QColor brandSoft MEMBER brandSoft CONSTANT FINAL)
    Q_PROPERTY(QColor brandLine MEMBER brandLine CONSTANT FINAL)
    Q_PROPERTY(QColor focusRing MEMBER focusRing CONSTANT FINAL)
    Q_PROPERTY(QColor glow MEMBER glow CONSTANT FINAL)
    Q_PROPERTY(QColor success MEMBER success CONSTANT FINAL)
    Q_PROPERTY(QColor warning MEMBER warning CONSTANT FINAL)
    Q_PROPERTY(QColor danger MEMBER danger CONSTANT FINAL)
    Q_PROPERTY(QColor info MEMBER info CONSTANT FINAL)
    Q_PROPERTY(QColor dangerInk MEMBER dangerInk CONSTANT FINAL)
    Q_PROPERTY(QColor dangerDown MEMBER dangerDown CONSTANT FINAL)
    Q_PROPERTY(QColor urgent MEMBER urgent CONSTANT FINAL)
    Q_PROPERTY(QColor expired MEMBER expired CONSTANT FINAL)
    Q_PROPERTY(QColor dangerSoft MEMBER dangerSoft CONSTANT FINAL)
    Q_PROPERTY(QColor dangerLine MEMBER dangerLine CONSTANT FINAL)
    Q_PROPERTY(QColor warningSoft MEMBER warningSoft CONSTANT FINAL)
    Q_PROPERTY(QColor warningLine MEMBER warningLine CONSTANT FINAL)
    Q_PROPERTY(QColor successSoft MEMBER successSoft CONSTANT FINAL)
    Q_PROPERTY(QColor successLine MEMBER successLine CONSTANT FINAL)
    Q_PROPERTY(QColor infoSoft MEMBER infoSoft CONSTANT FINAL)
    Q_PROPERTY(QColor infoLine MEMBER infoLine CONSTANT FINAL)
    Q_PROPERTY(QColor cautionFill MEMBER cautionFill CONSTANT FINAL)
    Q_PROPERTY(QColor cautionLine MEMBER cautionLine CONSTANT FINAL)
    Q_PROPERTY(QColor cautionInk MEMBER cautionInk CONSTANT FINAL)
    Q_PROPERTY(QColor attachedFill MEMBER attachedFill CONSTANT FINAL)
    Q_PROPERTY(QColor attachedLine MEMBER attachedLine CONSTANT FINAL)
    Q_PROPERTY(QColor track MEMBER track CONSTANT FINAL)
    Q_PROPERTY(QColor doneFill MEMBER doneFill CONSTANT FINAL)
    Q_PROPERTY(QColor doneInk MEMBER doneInk CONSTANT FINAL)
    Q_PROPERTY(QColor doneRow MEMBER doneRow CONSTANT FINAL)
    Q_PROPERTY(QColor readyFill MEMBER readyFill CONSTANT FINAL)
    Q_PROPERTY(QString displayFamily MEMBER displayFamily CONSTANT FINAL)
    Q_PROPERTY(QString bodyFamily MEMBER bodyFamily CONSTANT FINAL)
    Q_PROPERTY(int fontXs MEMBER fontXs CONSTANT FINAL)
    Q_PROPERTY(int fontSm MEMBER fontSm CONSTANT FINAL)
    Q_PROPERTY(int fontMd MEMBER fontMd CONSTANT FINAL)
    Q_PROPERTY(int fontLg MEMBER fontLg CONSTANT FINAL)
    Q_PROPERTY(int fontXl MEMBER fontXl CONSTANT FINAL)
    Q_PROPERTY(int fontHero MEMBER fontHero CONSTANT FINAL)
    Q_PROPERTY(int radiusSm MEMBER radiusSm CONSTANT FINAL)
    Q_PROPERTY(int radius MEMBER radius CONSTANT FINAL)
    Q_PROPERTY(int radiusLg MEMBER radiusLg CONSTANT FINAL)
    Q_PROPERTY(int space2xs MEMBER space2xs CONSTANT FINAL)
    Q_PROPERTY(int spaceXs MEMBER spaceXs CONSTANT FINAL)
    Q_PROPERTY(int spaceSm MEMBER spaceSm CONSTANT FINAL)
    Q_PROPERTY(int space MEMBER space CONSTANT FINAL)
    Q_PROPERTY(int spaceMd MEMBER spaceMd CONSTANT FINAL)
    Q_PROPERTY(int spaceLg MEMBER spaceLg CONSTANT FINAL)
    Q_PROPERTY(int spaceXl MEMBER spaceXl CONSTANT FINAL)
    Q_PROPERTY(int space2xl MEMBER space2xl CONSTANT FINAL)
    Q_PROPERTY(int space3xl MEMBER space3xl CONSTANT FINAL)
    Q_PROPERTY(int space4xl MEMBER space4xl CONSTANT FINAL)
    Q_PROPERTY(int space5xl MEMBER space5xl CONSTANT FINAL)
    Q_PROPERTY(int pageRoomyWidth MEMBER pageRoomyWidth CONSTANT FINAL)
    Q_PROPERTY(int pageMargin MEMBER pageMargin CONSTANT FINAL)
    Q_PROPERTY(int pageMarginNarrow MEMBER pageMarginNarrow CONSTANT FINAL)
    Q_PROPERTY(int pageTopMargin MEMBER pageTopMargin CONSTANT FINAL)
    Q_PROPERTY(int pageBottom MEMBER pageBottom CONSTANT FINAL)
    Q_PROPERTY(int pageMaxWidth MEMBER pageMaxWidth CONSTANT FINAL)
    Q_PROPERTY(int listMaxWidth MEMBER listMaxWidth CONSTANT FINAL)
    Q_PROPERTY(int panelPadding MEMBER panelPadding CONSTANT FINAL)
    Q_PROPERTY(int touch MEMBER touch CONSTANT FINAL)
    Q_PROPERTY(int controlLg MEMBER controlLg CONSTANT FINAL)
    Q_PROPERTY(int controlMd MEMBER controlMd CONSTANT FINAL)
    Q_PROPERTY(int controlSm MEMBER controlSm CONSTANT FINAL)
    Q_PROPERTY(int controlXs MEMBER controlXs CONSTANT FINAL)
    Q_PROPERTY(int iconXs MEMBER iconXs CONSTANT FINAL)
    Q_PROPERTY(int iconSm MEMBER iconSm CONSTANT FINAL)
    Q_PROPERTY(int icon MEMBER icon CONSTANT FINAL)
    Q_PROPERTY(int iconMd MEMBER iconMd CONSTANT FINAL)
    Q_PROPERTY(int iconLg MEMBER iconLg CONSTANT FINAL)
    Q_PROPERTY(int iconXl MEMBER iconXl CONSTANT FINAL)
    Q_PROPERTY(int iconInlineSm MEMBER iconInlineSm CONSTANT FINAL)
    Q_PROPERTY(int iconInlineMd MEMBER iconInlineMd CONSTANT FINAL)
    Q_PROPERTY(int sidebarWidth MEMBER sidebarWidth CONSTANT FINAL)
    Q_PROPERTY(int headerHeight MEMBER headerHeight CONSTANT FINAL)
    Q_PROPERTY(int bpTwoPane MEMBER bpTwoPane CONSTANT FINAL)
    Q_PROPERTY(int bpThreePane MEMBER bpThreePane CONSTANT FINAL)

public:
    explicit Theme(QObject *parent = nullptr) : QObject(parent) {}

    // A page area's left inset, and its column's top margin, by its width.
    Q_INVOKABLE int pageInset(qreal width) const { return width >= pageRoomyWidth ? pageMargin : pageMarginNarrow; }
    Q_INVOKABLE int pageTop(qreal width) const { return width >= pageRoomyWidth ? pageTopMargin : pageMarginNarrow; }

    // Tone words are matched exactly (case-sensitive); any other value,
    // "gray" included, gets the default colour.
    Q_INVOKABLE QColor toneBg(const QString &tone) const;
    Q_INVOKABLE QColor toneText(const QString &tone) const;
    Q_INVOKABLE QColor toneRing(const QString &tone) const;
    // The marker of a history event: fill, ring and icon colour of its tone
    // ("good", "warn", "bad"; any other word is neutral).
    Q_INVOKABLE QColor markerFill(const QString &tone) const;
    Q_INVOKABLE QColor markerRing(const QString &tone) const;
    Q_INVOKABLE QColor markerInk(const QString &tone) const;

private:
    // An opaque colour of 8-bit channels at `alpha` (0 to 1), as QML's Qt.rgba(r / 255, ...).
    static QColor rgba(int r, int g, int b, qreal alpha) { return QColor::fromRgbF(r / 255.0, g / 255.0, b / 255.0, alpha); }
    static QColor withAlpha(QColor c, qreal alpha)
    {
        c.setAlphaF(alpha);
        return c;
    }

public:
    // Surfaces
    const QColor bg = QColor(0xf6f7f9);
    const QColor bg2 = QColor(0xeef0f4);
    const QColor panel = QColor(0xffffff);
    const QColor panel2 = QColor(0xf1f3f7);
    const QColor line = rgba(12, 16, 26, 0.10);
    const QColor line2 = rgba(12, 16, 26, 0.06);
    // What a modal dialog lays over the rest of the window.
    const QColor scrim = rgba(15, 19, 32, 0.45);

    // Text. Each reads at 4.5:1 or more on every surface it is drawn on
    // (panel, bg, panel2 and brandSoft over panel); dim is the lightest grey
    // of its hue that does.
    const QColor text = QColor(0x0f1320);
    const QColor muted = QColor(0x586074);
    const QColor dim = QColor(0x656e83);
    // The same two as "#rrggbb", for a styled text's <font color>. A colour
    // joined to a string in a compiled binding becomes a script object that
    // Qt 6.4 leaves unguarded while it reads its text: a garbage collection
    // falling there crashed the program.
    const QString mutedName = muted.name();
    const QString dimName = dim.name();

    // Accent: orange at this lightness needs near-black ink, never white.
    const QColor brand = QColor(0xf97316);
    const QColor brandLight = QColor(0xff9d54);
    const QColor brand600 = QColor(0xea6a0c);
    const QColor brandInk = QColor(0x0a0d16);
    const QColor brandSoft = rgba(249, 115, 22, 0.12);
    const QColor brandLine = rgba(249, 115, 22, 0.42);
    // The keyboard focus ring: near-black, so that it stands at 3:1 or more
    // against every surface and every button fill it is drawn beside (the
    // orange accent and the danger red included).
    const QColor focusRing = QColor(0x06080e);
    const QColor glow = rgba(249, 115, 22, 0.32);

    // Status
    const QColor success = QColor(0x15803d);
    const QColor warning = QColor(0xb45309);
    const QColor danger = QColor(0xb91c1c);
    const QColor info = QColor(0x1d4ed8);
    // White ink on the danger fill, and that fill while pressed.
    const QColor dangerInk = QColor(0xffffff);
    const QColor dangerDown = QColor(0x991b1b);
    // The dot on a tab pill whose items are waiting on the venue.
    const QColor urgent = QColor(0xf59e0b);
    // A date that has passed (a package's use-by date).
    const QColor expired = QColor(0xdc2626);

    // Tints of notices and boxes. A Notice in each tone draws its ink over a
    // fill of that ink at 8 % with a border of it at 25 %. A caution box
    // spells out what an action does before the user commits to it (approving
    // a cancellation, a proof not yet opened): amber fill and border, with a
    // darker amber ink for its text.
    const QColor dangerSoft = withAlpha(danger, 0.08);
    const QColor dangerLine = withAlpha(danger, 0.25);
    const QColor warningSoft = withAlpha(warning, 0.08);
    const QColor warningLine = withAlpha(warning, 0.25);
    const QColor successSoft = withAlpha(success, 0.08);
    const QColor successLine = withAlpha(success, 0.25);
    const QColor infoSoft = withAlpha(info, 0.08);
    const QColor infoLine = withAlpha(info, 0.25);
    const QColor cautionFill = QColor(0xfffbeb);
    const QColor cautionLine = QColor(0xfde68a);
    const QColor cautionInk = QColor(0x92400e);
    // A file box holding an accepted file: green fill and border, its icon in
    // the success ink.
    const QColor attachedFill = QColor(0xf0fdf4);
    const QColor attachedLine = QColor(0x86efac);
    // Progress: the track of a bar, the fill of a finished bar and of a done
    // step's disc with its white check, a done step's faded row, and the tile
    // behind the icon of a venue that is ready.
    const QColor track = rgba(12, 16, 26, 0.08);
    const QColor doneFill = QColor(0x16a34a);
    const QColor doneInk = QColor(0xffffff);
    const QColor doneRow = QColor::fromRgbF(1, 1, 1, 0.5);
    const QColor readyFill = QColor(0xf0fdf4);

    // Type
    const QString displayFamily = QStringLiteral("Sora");
    const QString bodyFamily = QStringLiteral("Plus Jakarta Sans");
    const int fontXs = 12;
    const int fontSm = 13;
    const int fontMd = 15;
    const int fontLg = 18;
    const int fontXl = 24;
    const int fontHero = 32;

    // Shape
    const int radiusSm = 8;
    const int radius = 12;
    const int radiusLg = 18;

    // Spacing: every gap, margin and padding of a document is one of these
    // steps (a hairline border's 1 and a plain 0 excepted).
    const int space2xs = 2;
    const int spaceXs = 4;
    const int spaceSm = 6;
    const int space = 8;
    const int spaceMd = 10;
    const int spaceLg = 12;
    const int spaceXl = 14;
    const int space2xl = 16;
    const int space3xl = 18;
    const int space4xl = 20;
    const int space5xl = 24;

    // Page metrics. The page area (beside the sidebar, under the header) is
    // roomy from `pageRoomyWidth`: its pages and the shell's header then
    // start `pageMargin` in from its left edge, else `pageMarginNarrow`; the
    // one rule for both is `pageInset(width)` of the page area's width. A
    // page column starts `pageTop(width)` down, leaves `pageBottom` under its
    // last item, and stops growing at `pageMaxWidth` (a list's at
    // `listMaxWidth`). A panel pads its content by `panelPadding`.
    const int pageRoomyWidth = 900;
    const int pageMargin = 28;
    const int pageMarginNarrow = 16;
    const int pageTopMargin = 24;
    const int pageBottom = 32;
    const int pageMaxWidth = 1100;
    const int listMaxWidth = 980;
    const int panelPadding = 20;

    // Sizes of the shell and of controls: a control's height (a full-size
    // control is `touch` tall; the smaller ones sit in rows and bars), and
    // an icon's size (an icon in a line of text takes that text's size).
    const int touch = 48;
    const int controlLg = 44;
    const int controlMd = 40;
    const int controlSm = 36;
    const int controlXs = 32;
    const int iconXs = 12;
    const int iconSm = 14;
    const int icon = 16;
    const int iconMd = 18;
    const int iconLg = 22;
    const int iconXl = 32;
    const int iconInlineSm = 13;
    const int iconInlineMd = 15;
    const int sidebarWidth = 264;
    const int headerHeight = 64;
    const int bpTwoPane = 840;
    const int bpThreePane = 1200;
};

} // namespace brivel
