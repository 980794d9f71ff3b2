#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// The money side's rules: refund and payment-channel vocabularies, payout
// periods, today's date in the booking zone, the client-side check of a
// refund settlement and the content type of a proof file. Namespace
// brivel::money_rules, of this header alone.
namespace brivel::money_rules {

// A refund's status as a badge {label, tone}; any other code gives itself
// as label and "gray".
QVariantMap refundStatus(const QString &status);

// A payment channel's kind as words; any other kind unchanged.
QString methodKindLabel(const QString &kind);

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
QVariantMap settleCheck(double policyAmount, double amountPaid, const QString &amountText,
                        const QString &methodId, const QString &reference, const QString &sentOn,
                        bool hasProof, const QString &varianceNote, bool acknowledged);

// The content type of a proof file from its name's ending (case-insensitive):
// JPEG, PNG, WebP, HEIC/HEIF or PDF; empty text for anything else.
QString proofContentType(const QString &fileName);

} // namespace brivel::money_rules
