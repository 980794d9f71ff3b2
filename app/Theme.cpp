/*
 * Turns tone words into colours through small tables that byTone() searches, one table per method.
 * The tone methods take colour words and the marker methods take "good", "warn" and "bad"; the two
 * vocabularies do not mix. An unknown word falls back to a neutral token: panel2 for a fill, line
 * for a ring, muted for text.
 */
#include "app/Theme.h"

#include <initializer_list>

namespace brivel {

namespace {

struct ToneColour {
    const char *tone;
    QColor colour;
};

// The colour of `tone` in `table`, else `otherwise`; tone words are matched exactly.
QColor byTone(const QString &tone, std::initializer_list<ToneColour> table, const QColor &otherwise)
{
    // The first match wins, and an empty tone matches no entry, so it gets the fallback.
    for (const ToneColour &entry : table) {
        if (tone == QLatin1String(entry.tone))
            return entry.colour;
    }
    return otherwise;
}

} // namespace

QColor Theme::toneBg(const QString &tone) const
{
    return byTone(tone,
                  {{"green", QColor(0xf0fdf4)}, {"blue", QColor(0xf0f9ff)}, {"amber", QColor(0xfffbeb)},
                   {"red", QColor(0xfef2f2)}, {"purple", QColor(0xfaf5ff)}, {"brand", brandSoft}},
                  panel2);
}

// "danger" and "dim" are known only here: toneBg() and toneRing() give them the neutral fill and
// ring.
QColor Theme::toneText(const QString &tone) const
{
    return byTone(tone,
                  {{"green", QColor(0x15803d)}, {"blue", QColor(0x0369a1)}, {"amber", QColor(0xb45309)},
                   {"red", QColor(0xb91c1c)}, {"purple", QColor(0x7e22ce)}, {"brand", brand600},
                   {"danger", QColor(0xdc2626)}, {"dim", dim}},
                  muted);
}

// The rings are translucent, so the surface beneath shows through; those of markerRing() are
// opaque, apart from its fallback.
QColor Theme::toneRing(const QString &tone) const
{
    return byTone(tone,
                  {{"green", rgba(22, 163, 74, 0.2)}, {"blue", rgba(2, 132, 199, 0.2)},
                   {"amber", rgba(217, 119, 6, 0.2)}, {"red", rgba(220, 38, 38, 0.2)},
                   {"purple", rgba(147, 51, 234, 0.2)}, {"brand", brandLine}},
                  line);
}

// "green" is not a word of this table and would give panel2, though "good" has the same fill as
// toneBg("green").
QColor Theme::markerFill(const QString &tone) const
{
    return byTone(tone, {{"good", QColor(0xf0fdf4)}, {"warn", QColor(0xfffbeb)}, {"bad", QColor(0xfef2f2)}}, panel2);
}

QColor Theme::markerRing(const QString &tone) const
{
    return byTone(tone, {{"good", QColor(0xbbf7d0)}, {"warn", QColor(0xfde68a)}, {"bad", QColor(0xfecaca)}}, line);
}

QColor Theme::markerInk(const QString &tone) const
{
    return byTone(tone, {{"good", QColor(0x15803d)}, {"warn", QColor(0xb45309)}, {"bad", QColor(0xb91c1c)}}, muted);
}

} // namespace brivel
