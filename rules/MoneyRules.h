#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The money side's rules: refund and payment-channel vocabularies, payout
// periods, today's date in the booking zone, the client-side check of a
// refund settlement, the content type of a proof file and the reading of
// whole numbers typed into the money forms. Namespace
// brivel::money_rules, of this header alone.
namespace brivel::money_rules {

// A refund's status as a badge {label, tone}; any other code gives itself
// as label and "gray".
QVariantMap refundStatus(const QString &status);

// A payment channel's kind as words; any other kind unchanged.
QString methodKindLabel(const QString &kind);

// Whether a payment channel (a record of the channel list) is shown to
// customers: exactly when its is_active is the boolean true. A channel
// without is_active, or with null, false, text or a number there, is not:
// the setup page calls it hidden, the refunds' "Sent from" list marks it
// hidden, and it does not count as an active channel.
bool channelActive(const QVariantMap &method);

// The calendar date of now in the booking zone, as an ISO date
// (2025-03-06 at 17:00 UTC on 2025-03-05).
QString todayInBookingZone(const QDateTime &now);

// The same for the current time: the one rule that reads the clock, for
// the default sent-on date of the settlement form.
QString todayInBookingZone();

// The period between two ISO dates in British English, in the order given:
// "3 Mar 2025", "3–9 Mar 2025", "24 Feb – 2 Mar 2025",
// "30 Dec 2024 – 5 Jan 2025"; the two texts joined by " – " when either is
// not a date.
QString payoutPeriod(const QString &start, const QString &end);

// The settle check of the refund settlement form: exactly valid (bool),
// amount (double, 0 when not valid), variance, overpaid and canSend (bool).
// An amount is valid when the trimmed text reads as a finite number in the
// C locale and is at least 0.01 once written as it is sent
// (settlementAmountText): "0.004" is sent as "0.00" and is no amount.
QVariantMap settleCheck(double policyAmount, double amountPaid, const QString &amountText,
                        const QString &methodId, const QString &reference, const QString &sentOn,
                        bool hasProof, const QString &varianceNote, bool acknowledged);

// A settled amount as the settlement sends it: two decimals, C notation,
// no grouping ("1500.00", "0.01").
QString settlementAmountText(double amount);

// The content type of a proof file from its name's ending (case-insensitive):
// JPEG, PNG, WebP, HEIC/HEIF or PDF; empty text for anything else.
QString proofContentType(const QString &fileName);

// The name endings proofContentType() knows, lower case, without the dot
// ("jpg", "jpeg", "png", "webp", "heic", "heif", "pdf").
QStringList proofExtensions();

// The whole number at the start of a typed text, read in base 10: leading
// white space is skipped, one "+" or "-" may come first, and the decimal
// digits (ASCII) up to the first other character give the number, so
// "48 hours" reads 48, " -3" reads -3, "2.5" reads 2 and "0x10" reads 0.
// No digit (empty text, letters, a lone sign) reads 0. A number beyond the
// range of int reads as the nearest bound, never as a wrapped value.
int leadingWholeNumber(const QString &text);

} // namespace brivel::money_rules
