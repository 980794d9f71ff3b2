#pragma once

#include <QByteArray>

class QQuickItem;

namespace brivel::bench {

// The least a card's picture can cost in Qt Quick: a QML document of the
// card's drawn parts alone (each visible text, rectangle and image, at its
// place in the card, with its size, font, colours and text written out as
// literals), with none of the bindings, layouts, loaders, controls and
// contexts that make the card. Instances of it draw what the card drew, so
// the memory they hold is the floor under the card's own.
QByteArray flatDocument(QQuickItem *card);

} // namespace brivel::bench
