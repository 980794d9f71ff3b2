#pragma once

#include <QString>
#include <QVariantMap>

// The words, tones and icons of the codes on proofs of payment, customer
// requests and history events. Codes are compared whole and case-sensitively;
// a code outside a table gets the fallback named with each function.
// Namespace brivel::display, of the Display family (see Display.h).
namespace brivel::display {

// A proof of payment's review status as a badge {label, tone}; any other
// code gives itself as label and "gray".
QVariantMap submissionStatus(const QString &status);

// A customer request's status as a badge {label, tone}; any other code
// gives itself with every "_" made a blank as label (as a booking's unknown
// status does), and "gray".
QVariantMap requestStatus(const QString &status);

// The heading above the person who answered a request: "Approved by",
// "Declined by", "Withdrawn by", and "Answered by" for an answered or open
// request and for any status outside the table.
QString requestResponderVerb(const QString &status);

// A customer request's kind as words; any other kind with every "_" made a
// blank.
QString requestKindLabel(const QString &kind);

// A customer request's kind as an icon name; "message-square" for any kind
// but cancellation and reschedule.
QString requestKindIcon(const QString &kind);

// A history event's kind as a marker {icon, tone}, tone one of "good",
// "warn", "bad", "neutral"; any other kind gives "circle-dot", "neutral".
QVariantMap eventMarker(const QString &kind);

} // namespace brivel::display
