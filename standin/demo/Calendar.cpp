// The demo's clock, the labels of a booking's time, and its customers.
#include "standin/demo/Builders.h"

#include <QLocale>

namespace brivel::standin::demo {

namespace {

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

} // namespace

// ---------------------------------------------------------------- Calendar

Calendar::Calendar(const QDateTime &startedAt)
    : m_startedAt(startedAt), m_today(startedAt.toTimeZone(zone()).date())
{
}

// The lookup runs once, inside the static initialiser on the first call, and each later conversion
// reuses its result. The constructor already depends on this function to work out which day
// "today" is, so it must not read any Calendar member.
QTimeZone Calendar::zone()
{
    static const QTimeZone manila = [] {
        const QTimeZone z("Asia/Manila");
        // 28800 is the offset in seconds: 8 hours × 3600.
        return z.isValid() ? z : QTimeZone(28800);
    }();
    return manila;
}

// The texts of now(), at() and ago() all pass through here, so their format and offset cannot
// drift apart.
QString Calendar::instant(const QDateTime &t)
{
    QDateTime local = t.toTimeZone(zone());
    const QTime clock = local.time();
    // Rebuilding the time from hour, minute and second sets the milliseconds to zero: 14:30:00.734
    // becomes 14:30:00.000.
    local.setTime(QTime(clock.hour(), clock.minute(), clock.second()));
    return local.toString(Qt::ISODate);
}

QString Calendar::now()
{
    return instant(QDateTime::currentDateTimeUtc());
}

QString Calendar::date(int offset) const
{
    return day(offset).toString(Qt::ISODate);
}

// With today at 2025-03-05, at(-12, 21, 4) gives "2025-02-21T21:04:00+08:00". The hour runs from 0
// to 23; midnight at the end of a day has to be written as hour 0 of the next day.
QString Calendar::at(int dayOffset, int hour, int minute) const
{
    return instant(QDateTime(day(dayOffset), QTime(hour, minute), zone()));
}

// Counts back from the start of the program, not from the current instant, so the same argument
// gives the same text for the whole run. The seconds are cut off: started at 14:30:45, ago(20)
// gives 14:10:00.
QString Calendar::ago(int minutes) const
{
    // The minutes are widened to 64 bits before the multiplication, so a large count cannot
    // overflow an int.
    QDateTime t = m_startedAt.addSecs(-60 * qint64(minutes)).toTimeZone(zone());
    t.setTime(QTime(t.time().hour(), t.time().minute()));
    return instant(t);
}

// The number of nights decides the form: one or more is a stay, while zero or a missing "nights"
// is a slot. Both forms read their first day from "slot_date". The fixed US locale keeps day and
// month names in English on any machine.
QString whenLabel(const QJsonObject &booking)
{
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QDate from = QDate::fromString(text(booking, "slot_date"), Qt::ISODate);
    const int nights = booking.value(QLatin1String("nights")).toInt();
    if (nights >= 1) {
        const QDate to = QDate::fromString(text(booking, "end_date"), Qt::ISODate);
        // The first date carries its year only when the stay crosses into another one: "Tue, Dec
        // 30, 2025 – Fri, Jan 2, 2026 · 3 nights".
        const QString first = us.toString(from, to.year() == from.year() ? QStringLiteral("ddd, MMM d")
                                                                         : QStringLiteral("ddd, MMM d, yyyy"));
        return QStringLiteral("%1 \u2013 %2 \u00b7 %3 %4")
            .arg(first, us.toString(to, QStringLiteral("ddd, MMM d, yyyy")))
            .arg(nights)
            .arg(nights == 1 ? QStringLiteral("night") : QStringLiteral("nights"));
    }
    // Five characters keep hours and minutes, so "14:00:00" becomes "14:00". An absent time stays
    // empty and its part of the label is left out.
    const QString start = text(booking, "start_time").left(5);
    const QString end = text(booking, "end_time").left(5);
    QString label = us.toString(from, QStringLiteral("ddd, MMM d, yyyy"));
    if (!start.isEmpty())
        label += QStringLiteral(" \u00b7 ") + start;
    if (!end.isEmpty())
        label += QStringLiteral("\u2013") + end;
    return label;
}

// ---------------------------------------------------------------- customers

namespace customers {

// The four values fill id, name, email and phone in that order. All are strings, so the compiler
// would not notice two of them swapped.
Customer bianca() { return {"cus_bianca", "Bianca Soriano", "bianca.soriano@example.ph", "+63 917 555 0142"}; }
Customer carlo() { return {"cus_carlo", "Carlo Mendoza", "carlo.mendoza@example.ph", "+63 917 555 0177"}; }
Customer trisha() { return {"cus_trisha", "Trisha Gomez", "trisha.gomez@example.ph", "+63 918 555 0123"}; }
Customer miguel() { return {"cus_miguel", "Miguel Santos", "miguel.santos@example.ph", "+63 919 555 0188"}; }
Customer angela() { return {"cus_angela", "Angela Cruz", "angela.cruz@example.ph", "+63 917 555 0109"}; }
Customer ronaldo() { return {"cus_ronaldo", "Ronaldo Tan", "ronaldo.tan@example.ph", "+63 920 555 0164"}; }
Customer kristine() { return {"cus_kristine", "Kristine Yu", "kristine.yu@example.ph", "+63 917 555 0131"}; }
Customer teresita()
{
    return {"cus_teresita", QStringLiteral("Maria Teresita Concepción Villaluz-Dela Rosa y Santibañez"),
            "teresita.delarosa@example.ph", "+63 927 555 0150"};
}
Customer hannah() { return {"cus_hannah", "Hannah Lee", "hannah.lee@example.com", "+1 415 555 0198"}; }
Customer marisol() { return {"cus_marisol", "Marisol Dizon", "marisol.dizon@example.ph", "+63 917 555 0012"}; }
Customer paolo() { return {"cus_paolo", "Paolo Santos", "paolo.santos@example.ph", "+63 917 555 0011"}; }
Customer jasmine() { return {"cus_jasmine", "Jasmine Cruz", "jasmine.cruz@example.ph", "+63 917 555 0010"}; }
Customer rafael() { return {"cus_rafael", "Rafael Mendoza", "rafael.mendoza@example.ph", "+63 917 555 0009"}; }
Customer lea() { return {"cus_lea", "Lea Villanueva", "lea.villanueva@example.ph", "+63 917 555 0008"}; }

} // namespace customers

} // namespace brivel::standin::demo
