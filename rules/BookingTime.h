#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The booking zone and the basic reading and writing of booking times.
// Every instant is shown in the booking zone, whatever zone the computer
// itself is set to. Nothing here reads the clock. Namespace
// brivel::booking_time, of this header alone.
namespace brivel::booking_time {

// The identifier of the booking zone in the system's time-zone database.
inline constexpr const char kZoneId[] = "Asia/Manila";

// The booking zone: "Asia/Manila", or a fixed UTC+08:00 zone when the
// system's database does not know it. Chosen once per run; returns a copy.
QTimeZone zone();

// The zone made from an identifier, or the fixed UTC+08:00 zone when the
// identifier is not valid on this system. zone() is zoneFor(kZoneId).
QTimeZone zoneFor(const QByteArray &ianaId);

// An ISO 8601 instant, with or without milliseconds and offset. Invalid for
// empty or unreadable text. A text without "Z" or an offset is local time.
QDateTime parseInstant(const QString &text);

// "14:30:00" gives "14:30": the first five characters of a longer text,
// otherwise the text unchanged.
QString clock(const QString &time);

// "MMM d, h:mm AP" in the booking zone (Mar 5, 2:30 PM); empty when the
// text is not an instant.
QString instantShort(const QString &text);

// The date as sent, a blank and clock(time); the date alone when the time
// is empty.
QString slotLabel(const QString &date, const QString &time);

} // namespace brivel::booking_time
