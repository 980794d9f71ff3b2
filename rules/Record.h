#pragma once

#include <optional>

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The one reader of the members of a server record (a JSON object read into
// a QVariantMap): every rule and controller reads a member as text, a list,
// a map or a count here, so that a member of an unexpected type reads the
// same everywhere, as nothing:
//
//     const QString status = record::text(row, "status");            // "" unless text or a number
//     const QVariantMap review = record::map(row, "payment_review");  // {} unless an object
//     const int nights = record::count(row, "nights");                // 0 unless a whole number
//     const auto paid = record::amount(row, "amount");                 // a figure, or none
//
// Keys are given as a Latin-1 literal or, in rules that run for every row
// of a page, as a QStringLiteral (no allocation). Namespace brivel::record.
namespace brivel::record {

// A value as text: text as it is (blanks kept), a number as its shortest
// decimal text (12345, 1500.5); empty text for anything else: missing,
// null, a boolean (never "true" or "false"), a list or an object (never a
// stand-in such as "[object Object]").
QString text(const QVariant &value);
QString text(const QVariantMap &record, const QString &key);
QString text(const QVariantMap &record, const char *key);

// A value as a list: the list when it is one, else empty (a text is no list
// of one).
QVariantList list(const QVariant &value);
QVariantList list(const QVariantMap &record, const QString &key);
QVariantList list(const QVariantMap &record, const char *key);

// A value as a map: the object when it is one, else empty.
QVariantMap map(const QVariant &value);
QVariantMap map(const QVariantMap &record, const QString &key);
QVariantMap map(const QVariantMap &record, const char *key);

// A value as a count: a number without a fraction that fits an int, else
// `fallback`: missing, null, a fraction (2.5), text (even "10"), a boolean.
int count(const QVariant &value, int fallback = 0);
int count(const QVariantMap &record, const QString &key, int fallback = 0);
int count(const QVariantMap &record, const char *key, int fallback = 0);

// A value as an amount of money, the one reading of every money member in
// every section: a finite number is itself; text that is a plain decimal
// number in C notation (an optional "+" or "-", digits with at most one
// point: "625.5", "-20", "+3", ".5", "7.") is that number; a member the
// record does not carry (missing or null) is 0. Anything else is no figure
// and reads as nothing, never as a made-up zero: other text ("1,500",
// "625 ", "1e3", "", "nan"), a boolean, a list, an object, or a number or
// text too large to be finite.
std::optional<double> amount(const QVariant &value);
std::optional<double> amount(const QVariantMap &record, const QString &key);
std::optional<double> amount(const QVariantMap &record, const char *key);

} // namespace brivel::record
