/*
 * Writes instants, dates and amounts as display text, and cuts text to a byte limit. Instants are
 * parsed, moved to the booking zone and then formatted, with stampOf adding the zone suffix for
 * the stamps that carry one. Unreadable input gives either empty text or the input itself,
 * depending on the function, so callers must pick the one whose fallback suits them.
 */
#include "rules/Display.h"

#include "rules/BookingTime.h"
#include "rules/Locales.h"
#include "rules/Peso.h"
#include "rules/Record.h"

namespace brivel::display {

QString instantMedium(const QString &text)
{
    const QDateTime dt = booking_time::parseInstant(text);
    if (!dt.isValid())
        return {};
    return locales::usEnglish().toString(dt.toTimeZone(booking_time::zone()),
                                         QStringLiteral("MMM d, yyyy, h:mm AP"));
}

QString prettyDate(const QString &text)
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        return text;
    return locales::usEnglish().toString(date, QStringLiteral("ddd, MMM d, yyyy"));
}

QString zoneSuffix(int offsetSeconds)
{
    const int hours = offsetSeconds / 3600; // truncates toward zero
    // From -3599 to -1 the hours truncate to 0, which has no sign of its own, so the plus is added
    // here too. From -3600 down the number brings its own minus.
    const QString sign = offsetSeconds >= -3599 ? QStringLiteral("+") : QString();
    return QStringLiteral("GMT%1%2").arg(sign).arg(hours);
}

namespace {

// The suffix is taken from the converted time, not from the offset the instant was sent with, so
// clock and suffix describe the same zone.
QString stampOf(const QDateTime &instant, const QString &pattern)
{
    const QDateTime local = instant.toTimeZone(booking_time::zone());
    return locales::usEnglish().toString(local, pattern) + QLatin1Char(' ')
        + zoneSuffix(local.offsetFromUtc());
}

} // namespace

QString stampWith(const QString &text, const QString &pattern)
{
    const QDateTime dt = booking_time::parseInstant(text);
    return dt.isValid() ? stampOf(dt, pattern) : text;
}

QString eventStamp(const QString &text)
{
    const QDateTime dt = booking_time::parseInstant(text);
    return dt.isValid() ? stampOf(dt, QStringLiteral("MMM d, yyyy, h:mm AP")) : QString();
}

QString reviewStamp(const QString &text)
{
    return stampWith(text, QStringLiteral("MMM d, yyyy, h:mm:ss AP"));
}

QString money(double amount, const QString &currency)
{
    const QString number = locales::phEnglish().toString(roundToCentavos(amount), 'f', 2);
    if (currency.isEmpty() || currency == QLatin1String("PHP"))
        return QChar(kPesoSign) + number;
    return currency + QLatin1Char(' ') + number;
}

QString noFigure()
{
    return QStringLiteral("\u2014");
}

QString moneyAt(const QVariantMap &record, const char *key, const QString &currency)
{
    // The test is on the optional, not on the number: an amount of 0 is written as money, and an
    // empty optional gives the dash.
    const std::optional<double> amount = record::amount(record, key);
    return amount ? money(*amount, currency) : noFigure();
}

int utf8Length(const QString &text)
{
    return int(text.toUtf8().size());
}

namespace {

// The UTF-8 size of one character of the walk (one code unit, or a high
// surrogate and the unit after it). Well-formed characters are sized
// directly; anything else is measured with the same conversion as
// utf8Length, so the walk and the total always agree.
int characterBytes(QStringView ch)
{
    if (ch.size() == 1) {
        const char16_t u = ch.front().unicode();
        if (u < 0x80)
            return 1;
        if (u < 0x800)
            return 2;
        // A lone surrogate is no valid character, so it falls through to the measured conversion
        // below.
        if (!QChar::isSurrogate(u))
            return 3;
    } else if (QChar::isHighSurrogate(ch[0].unicode()) && QChar::isLowSurrogate(ch[1].unicode())) {
        return 4;
    }
    return int(ch.toUtf8().size());
}

} // namespace

// Adds up whole characters until the next one would pass the limit. "aé€" takes 1, 2 and 3 bytes;
// with a limit of 4 the total runs 1, 3, 6, so the cut falls after "é".
QString clampUtf8(const QString &text, int maxBytes)
{
    if (utf8Length(text) <= maxBytes)
        return text;
    qsizetype pos = 0;
    int total = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        // A high surrogate at the very end is taken alone, so that pos cannot run past the text.
        const qsizetype len = (text.at(pos).isHighSurrogate() && pos + 1 < n) ? 2 : 1;
        total += characterBytes(QStringView(text).mid(pos, len));
        if (total > maxBytes)
            break;
        pos += len;
    }
    return text.left(pos);
}

} // namespace brivel::display
