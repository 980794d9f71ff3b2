#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The console's display texts: dates and stamps in the booking zone, money
// text and UTF-8 byte caps. Namespace brivel::display, of the Display family:
// Display (this), DisplayVocabulary, DisplayProvenance, DisplayPackageFacts.
namespace brivel::display {

// "MMM d, yyyy, h:mm AP" in the booking zone; empty when not an instant.
QString instantMedium(const QString &text);

// An ISO date as "ddd, MMM d, yyyy" (Wed, Mar 5, 2025); any other text is
// returned unchanged. No zone is involved.
QString prettyDate(const QString &text);

// "MMM d, yyyy, h:mm AP GMT+8": the instant in the booking zone with the
// zone suffix; empty when not an instant.
QString eventStamp(const QString &text);

// "MMM d, yyyy, h:mm:ss AP GMT+8"; the text unchanged when not an instant.
QString reviewStamp(const QString &text);

// The instant in the booking zone written with pattern (US English), a
// blank and the zone suffix; the text unchanged when not an instant.
QString stampWith(const QString &text, const QString &pattern);

// "GMT" and the offset in whole hours, truncated toward zero (minutes
// dropped), with "+" for offsets of -3599 seconds or more: 28800 gives
// GMT+8, -1800 gives GMT+0, -18000 gives GMT-5.
QString zoneSuffix(int offsetSeconds);

// The amount rounded to centavos with two decimals in English (Philippines)
// notation, after the peso sign for an empty currency or exactly "PHP",
// else after the currency code as sent and one blank (USD 1,500.50).
QString money(double amount, const QString &currency);

// What stands where a figure (or a reference) cannot be shown: the em dash
// U+2014.
QString noFigure();

// The money text of the amount under `key` (record::amount), in
// `currency` as money() writes it; noFigure() when the member is no figure.
QString moneyAt(const QVariantMap &record, const char *key, const QString &currency);

// The size of the text in UTF-8 bytes.
int utf8Length(const QString &text);

// The longest beginning of the text, in whole characters (a surrogate pair
// is never split), whose UTF-8 size is at most maxBytes; the text itself
// when it fits. A maximum of 0 or less gives empty text for any non-empty
// text.
QString clampUtf8(const QString &text, int maxBytes);

} // namespace brivel::display
