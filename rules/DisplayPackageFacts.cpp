/*
 * Builds the package panel's texts from one ledger map, which it reads without changing. Counts
 * are read first, then the pill and the headline figure are chosen from them, and the small
 * helpers supply the places, percentage and expiry texts. The status and the expired flag are
 * taken from the ledger as sent; the expiry date is not compared with the current time here.
 */
#include "rules/DisplayPackageFacts.h"

#include "rules/BookingTime.h"
#include "rules/Display.h"
#include "rules/Locales.h"
#include "rules/Record.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brivel::display {

namespace {

// A missing key or a value that does not convert gives 0, so a caller that must tell absent from
// zero asks hasValue first.
int intOf(const QVariantMap &ledger, const char *key)
{
    return ledger.value(QString::fromLatin1(key)).toInt();
}

// A key that is present and not a JSON null.
bool hasValue(const QVariantMap &ledger, const char *key)
{
    const auto it = ledger.constFind(QString::fromLatin1(key));
    return it != ledger.constEnd() && !it->isNull();
}

QString placesText(const QVariantMap &ledger)
{
    // Without this check a missing places_left would read as 0 and the package would be shown as
    // full.
    if (!hasValue(ledger, "places_left") || !hasValue(ledger, "max_purchases"))
        return {};
    const int freePlaces = intOf(ledger, "places_left");
    const int maxPlaces = intOf(ledger, "max_purchases");
    // Widened before subtracting, since a large maximum less a negative count could overflow int.
    const qint64 taken = qint64(maxPlaces) - freePlaces;
    // A non-empty list of session days marks the package as a course, which changes the wording
    // but not the numbers.
    const bool course = !record::list(ledger, "session_days").isEmpty();

    if (freePlaces < 1)
        return course ? QStringLiteral("This course is full") : QStringLiteral("Fully subscribed");
    if (course) {
        if (taken < 1)
            return QStringLiteral("%1 on this course").arg(maxPlaces);
        // With 10 places of which 4 are free, a course reads "10 on this course · 6 taken";
        // another package reads "4 of 10 left".
        return QStringLiteral("%1 on this course \u00B7 %2 taken").arg(maxPlaces).arg(taken);
    }
    if (taken < 1)
        return QStringLiteral("%1 available").arg(maxPlaces);
    return QStringLiteral("%1 of %2 left").arg(freePlaces).arg(maxPlaces);
}

// used x 100 / total, rounded half away from zero. Not capped at 100; only
// kept inside the int range for absurd counts.
int percentOf(int used, int total)
{
    // The double factor prevents integer division and int overflow: 3 of 8 is 37.5 and gives 38.
    // The total must not be 0, which the caller ensures.
    const double pct = std::round(used * 100.0 / total);
    // Clamped while still a double, because converting a double outside int's range is undefined.
    return int(std::clamp(pct, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

QString useByText(const QVariantMap &ledger)
{
    const QDateTime until = booking_time::parseInstant(record::text(ledger, "valid_until"));
    if (!until.isValid())
        return QStringLiteral("No expiry");
    // The date is taken after the conversion, as the day may differ: 2025-03-05T20:00:00Z is
    // already March 6 in the booking zone.
    return locales::usEnglish().toString(until.toTimeZone(booking_time::zone()).date(),
                                         QStringLiteral("MMMM d, yyyy"));
}

} // namespace

QVariantMap packageFacts(const QVariantMap &ledger)
{
    const int creditsTotal = intOf(ledger, "credits_total");
    // When no credit total of at least 1 is given, the number of sessions stands in for it in
    // every "of" text and in the percentage.
    const int total = creditsTotal < 1 ? intOf(ledger, "session_count") : creditsTotal;
    const int used = intOf(ledger, "credits_used");
    const int left = intOf(ledger, "credits_left");
    const int done = intOf(ledger, "sessions_done");
    const bool expired = ledger.value(QStringLiteral("expired")).toBool();
    const QString status = record::text(ledger, "status");

    QString pillLabel;
    QString pillTone;
    // The order decides which label wins: a pending or cancelled package keeps that label even
    // when it is expired or has nothing left, and an expired one does not show its remaining
    // credits.
    if (status == QLatin1String("pending")) {
        pillLabel = QStringLiteral("Awaiting payment");
        pillTone = QStringLiteral("amber");
    } else if (status == QLatin1String("cancelled")) {
        pillLabel = QStringLiteral("Cancelled");
        pillTone = QStringLiteral("gray");
    } else if (expired) {
        pillLabel = QStringLiteral("Expired");
        pillTone = QStringLiteral("red");
    } else if (left == 0) {
        pillLabel = QStringLiteral("All used");
        pillTone = QStringLiteral("gray");
    } else {
        pillLabel = QStringLiteral("%1 to book").arg(left);
        pillTone = QStringLiteral("brand");
    }

    QString figureBold;
    QString figureRest;
    // With 10 in total and 6 left the figure reads "6 of 10 left to book". With none left it reads
    // "10 sessions booked" while fewer than 10 are done, then "10 sessions used".
    if (left >= 1) {
        figureBold = QString::number(left);
        figureRest = QStringLiteral(" of %1 left to book").arg(total);
    } else {
        figureBold = QString::number(total);
        figureRest = done < total ? QStringLiteral(" sessions booked") : QStringLiteral(" sessions used");
    }

    const int pct = total < 1 ? 0 : percentOf(used, total);
    const int capacity = intOf(ledger, "capacity");
    const int sessionIndex = intOf(ledger, "session_index");

    return QVariantMap{
        {QStringLiteral("pillLabel"), pillLabel},
        {QStringLiteral("pillTone"), pillTone},
        {QStringLiteral("figureBold"), figureBold},
        {QStringLiteral("figureRest"), figureRest},
        {QStringLiteral("minutes"), QStringLiteral("%1 min each").arg(intOf(ledger, "session_minutes"))},
        {QStringLiteral("used"), QStringLiteral("%1 of %2").arg(used).arg(total)},
        {QStringLiteral("pct"), pct},
        {QStringLiteral("done"), done > 0 ? QStringLiteral("%1 of %2").arg(done).arg(total) : QString()},
        {QStringLiteral("covers"), capacity > 0 ? QStringLiteral("%1 pax per booking").arg(capacity) : QString()},
        {QStringLiteral("places"), placesText(ledger)},
        {QStringLiteral("useBy"), useByText(ledger)},
        {QStringLiteral("useByExpired"), expired},
        {QStringLiteral("allUsedNote"), left == 0 && !expired},
        {QStringLiteral("sessionLine"),
         sessionIndex > 0 ? QStringLiteral("This booking was session %1 of %2").arg(sessionIndex).arg(total)
                          : QString()},
    };
}

} // namespace brivel::display
