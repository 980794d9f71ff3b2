/*
 * Turns ISO text into instants and writes instants and slots as short labels, with one zone object
 * kept for the run.
 */
#include "rules/BookingTime.h"

#include "rules/Locales.h"

namespace brivel::booking_time {

namespace {
constexpr int kFallbackOffsetSeconds = 8 * 3600;
}

QTimeZone zoneFor(const QByteArray &ianaId)
{
    QTimeZone tz(ianaId);
    if (tz.isValid())
        return tz;
    return QTimeZone(kFallbackOffsetSeconds);
}

QTimeZone zone()
{
    // The function-local static runs the database lookup once, on the first call.
    static const QTimeZone cached = zoneFor(QByteArray(kZoneId));
    return cached;
}

QDateTime parseInstant(const QString &text)
{
    if (text.isEmpty())
        return {};
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (dt.isValid())
        return dt;
    return QDateTime::fromString(text, Qt::ISODate);
}

QString clock(const QString &time)
{
    return time.size() > 5 ? time.left(5) : time;
}

QString instantShort(const QString &text)
{
    const QDateTime dt = parseInstant(text);
    if (!dt.isValid())
        return {};
    // The conversion comes before formatting: 2025-03-05T06:30:00Z is written as Mar 5, 2:30 PM.
    return locales::usEnglish().toString(dt.toTimeZone(zone()), QStringLiteral("MMM d, h:mm AP"));
}

QString slotLabel(const QString &date, const QString &time)
{
    if (time.isEmpty())
        return date;
    // "2025-03-05" and "14:30:00" give "2025-03-05 14:30".
    return date + QLatin1Char(' ') + clock(time);
}

} // namespace brivel::booking_time
