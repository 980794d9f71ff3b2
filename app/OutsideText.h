#pragma once

#include <QString>

// Text that comes from outside the console (the server, the environment, the
// user) made safe to show. Every reader of such text in the user interface
// goes through one of these, so that no record value can blank a line or turn
// the console's own words around it.
namespace brivel::outside_text {

// The text without control characters: the C0 controls but tab, line feed
// and carriage return, DEL, and the C1 controls are dropped. A NUL would
// otherwise end a styled line where it stands, and an escape sequence is
// never meant for the screen.
QString plain(const QString &text);

// plain(text) set apart by FIRST STRONG ISOLATE (U+2068) ... POP DIRECTIONAL
// ISOLATE (U+2069), for a value inside a line the console composes: a
// right-to-left name or an override character in it then orders only
// itself, never the text around it. Isolates the value opens are closed, and
// isolate ends it did not open are dropped, so it cannot end its own
// isolation early. Empty text stays empty.
QString isolated(const QString &text);

// isolated(text) with every character that styled text reads as markup (&,
// <, >, " and ') escaped: an outside value ready to be joined into the
// console's own styled text.
QString styled(const QString &text);

} // namespace brivel::outside_text
