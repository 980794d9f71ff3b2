/*
 * Flattens a live card into the text of a QML document. flatDocument() starts collect() at the
 * card itself; collect() walks the visible items depth first and appends one element for each
 * text, rectangle or image to a shared buffer. The elements become siblings under a single root,
 * so their positions are all relative to the card, and their order in the buffer decides which is
 * painted over which. Values are read through the property system and written as literals, leaving
 * no bindings in the result.
 */
#include "bench/CardFloor.h"

#include <QColor>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QQuickItem>
#include <QSize>
#include <QUrl>

#include <algorithm>
#include <climits>

namespace brivel::bench {

namespace {

// A JavaScript string literal of `text`.
QByteArray quoted(const QString &text)
{
    // The text goes into a one-element array so that the JSON writer does the escaping; cutting
    // the first and last byte turns ["a"] into "a", with quotes and line breaks inside the text
    // still escaped.
    QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray number(qreal value)
{
    return QByteArray::number(value, 'g', 10);
}

QByteArray colour(const QVariant &value)
{
    // HexArgb keeps the alpha, so a translucent colour stays translucent; half-transparent red is
    // written as "#80ff0000".
    return quoted(value.value<QColor>().name(QColor::HexArgb));
}

// An enumerated property's value as QML names it (`Text.Wrap`), by its
// C++ key under the type `qmlType`.
QByteArray enumerated(const QObject *o, const char *name, const char *qmlType)
{
    const QMetaProperty property = o->metaObject()->property(o->metaObject()->indexOfProperty(name));
    // The key is null when the enumerator has no name for the value; the check keeps a null
    // pointer out of the concatenation.
    const char *key = property.enumerator().valueToKey(o->property(name).toInt());
    return QByteArray(qmlType) + '.' + (key ? key : "");
}

bool is(const QObject *o, const char *className)
{
    // Matches by class name along the whole inheritance chain, so a QML type built on Rectangle
    // counts as one.
    return o->inherits(className);
}

QByteArray placed(QQuickItem *item, QQuickItem *card)
{
    // Folds the offsets of all the parents in between into one: an item at x 5 inside a parent at
    // x 10 of the card gets x: 15.
    const QPointF at = item->mapToItem(card, QPointF(0, 0));
    return "x: " + number(at.x()) + "; y: " + number(at.y()) + "; width: " + number(item->width())
           + "; height: " + number(item->height());
}

QByteArray text(QQuickItem *item, QQuickItem *card)
{
    const QFont font = item->property("font").value<QFont>();
    QByteArray out = "Text { " + placed(item, card) + "; text: " + quoted(item->property("text").toString())
                     + "; textFormat: " + enumerated(item, "textFormat", "Text") + "; wrapMode: " + enumerated(item, "wrapMode", "Text")
                     + "; elide: " + enumerated(item, "elide", "Text") + "; horizontalAlignment: "
                     + enumerated(item, "horizontalAlignment", "Text") + "; verticalAlignment: "
                     + enumerated(item, "verticalAlignment", "Text") + "; color: " + colour(item->property("color"))
                     + "; lineHeight: " + number(item->property("lineHeight").toReal())
                     + "; font.family: " + quoted(font.family()) + "; font.pixelSize: "
                     + QByteArray::number(font.pixelSize()) + "; font.weight: " + QByteArray::number(font.weight())
                     + "; font.italic: " + (font.italic() ? "true" : "false")
                     + "; font.letterSpacing: " + number(font.letterSpacing());
    const int lines = item->property("maximumLineCount").toInt();
    // INT_MAX is Text's own default and means no limit, so only a real limit is written.
    if (lines != INT_MAX)
        out += "; maximumLineCount: " + QByteArray::number(lines);
    return out + " }\n";
}

QByteArray rectangle(QQuickItem *item, QQuickItem *card)
{
    QByteArray out = "Rectangle { " + placed(item, card) + "; color: " + colour(item->property("color"))
                     + "; radius: " + number(item->property("radius").toReal());
    // A border that was never set reads as 1 px of opaque black and draws
    // nothing; none of the console's borders is opaque black.
    if (const QObject *border = item->property("border").value<QObject *>()) {
        const qreal width = border->property("width").toReal();
        if (width > 0 && border->property("color").value<QColor>() != QColor(Qt::black))
            out += "; border.width: " + number(width) + "; border.color: " + colour(border->property("color"));
    }
    return out + " }\n";
}

QByteArray image(QQuickItem *item, QQuickItem *card)
{
    const QSize size = item->property("sourceSize").toSize();
    return "Image { " + placed(item, card) + "; source: " + quoted(item->property("source").toUrl().toString())
           + "; sourceSize.width: " + QByteArray::number(size.width()) + "; sourceSize.height: "
           + QByteArray::number(size.height()) + "; fillMode: " + enumerated(item, "fillMode", "Image") + " }\n";
}

void collect(QQuickItem *item, QQuickItem *card, QByteArray &out)
{
    // Visibility is inherited from the parent, so leaving here skips nothing visible below.
    if (!item->isVisible())
        return;
    // An item of another type writes nothing itself, but its children are still visited below.
    if (is(item, "QQuickText"))
        out += text(item, card);
    else if (is(item, "QQuickRectangle"))
        out += rectangle(item, card);
    else if (is(item, "QQuickImage"))
        out += image(item, card);
    // In the order they are drawn: by z, then as they stand.
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    for (QQuickItem *child : std::as_const(children))
        collect(child, card, out);
}

} // namespace

QByteArray flatDocument(QQuickItem *card)
{
    QByteArray parts;
    collect(card, card, parts);
    return "import QtQuick\nItem {\nwidth: " + number(card->width()) + "; height: " + number(card->height()) + "\n"
           + parts + "}\n";
}

} // namespace brivel::bench
