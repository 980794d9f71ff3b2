// The platform's weekly payouts of what customers paid online, the latest
// period first, over a little more than a year: the week that just ended waits, the
// one before is on its way, one transfer failed, one is on hold, the rest are
// paid with their bank references. Some records carry their amounts as text
// and a few carry text that is no amount at all, as the platform's older
// records do; one is a one-day fee correction whose fee is written negative.
#include "standin/demo/Builders.h"

#include <QLocale>

namespace brivel::standin {

using namespace demo;

namespace {

constexpr int kWeeks = 56;
constexpr double kFeeRate = 0.05;

// Monday to Sunday; week 0 is the last one that has ended.
struct Week {
    int from = 0;
    int to = 0;
};

Week weekAgo(const Calendar &cal, int k)
{
    const int lastSunday = -cal.today().dayOfWeek();   // Sunday itself is 7: the week before
    const int to = lastSunday - 7 * k;
    return {to - 6, to};
}

double cents(double amount)
{
    return qRound64(amount * 100.0) / 100.0;
}

// The week's takings: a few thousand pesos to about fifty thousand, some
// with centavos.
double grossOf(int k)
{
    return 8000 + ((k * 37 + 11) % 23) * 1850 + (k % 3) * 125.5;
}

QString dayText(const Calendar &cal, int offset)
{
    return cal.day(offset).toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

void seedPayouts(DemoData &d)
{
    const Calendar cal(d.startedAt);
    d.payouts.clear();

    for (int k = 0; k < kWeeks; ++k) {
        const Week w = weekAgo(cal, k);
        const double gross = grossOf(k);
        const double fee = cents(gross * kFeeRate);
        const double net = cents(gross - fee);

        Payout p(QStringLiteral("po_%1").arg(2000 + kWeeks - k));
        p.period(cal, w.from, w.to).bookings(3 + (k * 5) % 9);
        if (k % 3 == 1) {
            // As text, the way the platform's ledger export writes them.
            p.amounts(QString::number(gross, 'f', 2), QString::number(fee, 'f', 2), QString::number(net, 'f', 2));
        } else {
            p.amounts(gross, fee, net);
        }
        if (k == 3)   // with a thousands separator: not an amount the console can read
            p.set("gross_amount", QLocale(QLocale::English, QLocale::UnitedStates).toString(gross, 'f', 2));
        if (k == 12)
            p.set("platform_fee", QString());

        const int paidDay = w.to + 3;
        if (k == 0) {
            // Waits for the settlement run.
        } else if (k == 1) {
            p.processing(cal.at(w.to + 2, 9, 0));
        } else if (k == 4) {
            p.failed(cal.at(paidDay, 10, 40),
                     QStringLiteral("The receiving bank refused the transfer: the account name does not match."));
        } else if (k == 9) {
            p.held(QStringLiteral("Held while the venue's bank details are reviewed."));
        } else if (k == 6) {
            p.paid(cal.at(paidDay, 10, 15),
                   QStringLiteral("INSTAPAY-BDO-%1-000000044119283-CASA-ALON-RESORT-WEEKLY-SETTLEMENT")
                       .arg(dayText(cal, paidDay)));
        } else {
            p.paid(cal.at(paidDay, 10, 15), QStringLiteral("VPO-%1-%2").arg(dayText(cal, paidDay)).arg(4400 + kWeeks - k));
        }
        d.payouts.append(p);

        if (k == 7) {
            // A one-day correction of a fee charged twice, paid ten days
            // later; the fee is sent as the negative number of the ledger.
            const int day = w.from + 2;
            Payout fix(QStringLiteral("po_1999"));
            fix.period(cal, day, day).bookings(1).amounts(4200, -210, 3990);
            fix.paid(cal.at(day + 10, 16, 5), QStringLiteral("VPO-%1-ADJ").arg(dayText(cal, day + 10)));
            d.payouts.append(fix);
        }
    }
}

} // namespace brivel::standin
