#pragma once

#include <QVariantMap>

// Every word and figure of the package panel, from the numbers, flags and
// dates of a package ledger. Namespace brivel::display, of the Display
// family (see Display.h).
namespace brivel::display {

// The package facts: always the fourteen keys pillLabel, pillTone,
// figureBold, figureRest, minutes, used, pct (int), done, covers, places,
// useBy, useByExpired (bool), allUsedNote (bool) and sessionLine.
QVariantMap packageFacts(const QVariantMap &ledger);

} // namespace brivel::display
