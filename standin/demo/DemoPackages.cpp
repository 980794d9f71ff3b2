// Multi-session packages the demo's customers bought, with their ledger
// facts; the counts are tallied from the bookings paid from each.
#include "standin/demo/Builders.h"

namespace brivel::standin {

using namespace demo;

void seedPackages(DemoData &d)
{
    const Calendar cal(d.startedAt);
    const QJsonObject &surf = entity(d, "ent_surf_school");
    d.packages = {
        // Carlo's five lessons: one done, one today, one next week.
        PackagePurchase("pkg_3001", "5 Surf Lessons").listing(surf).buyer(customers::carlo())
            .sessions(5, 60).capacity(1).price(7500).purchasedAt(cal.at(-9, 16, 40)).paid(cal.at(-8, 9, 5))
            .validUntil(cal.at(60, 23, 59))
            .event("purchased", "Carlo Mendoza bought 5 Surf Lessons", cal.at(-9, 16, 40))
            .event("paid", "Paid online", cal.at(-8, 9, 5), "PHP 7,500.00 through the platform")
            .event("session_booked", "Session 1 booked", cal.at(-8, 9, 20))
            .event("session_booked", "Session 2 booked", cal.at(-6, 19, 2))
            .event("session_booked", "Session 3 booked", cal.at(-2, 8, 45)),
        // A course still to be paid: its proof of payment waits for the venue.
        PackagePurchase("pkg_3002", "Beginner Surf Course").listing(surf).buyer(customers::teresita())
            .sessions(8, 90).capacity(1).places(4, 10).courseDays({"Tue", "Sat"}).price(9600)
            .purchasedAt(cal.ago(200)).awaitingPayment().validUntil(cal.at(90, 23, 59))
            .event("purchased", "Bought the Beginner Surf Course", cal.ago(200))
            .event("proof_submitted", "Proof of payment uploaded", cal.ago(170), "Maya transfer of PHP 9,600.00"),
        // Private lessons asked for at the desk by a guest without an account
        // (and without email); his bank transfer's proof waits for the venue.
        PackagePurchase("pkg_3003", "3 Private Surf Lessons").listing(surf)
            .buyer(Customer{QString(), QStringLiteral("Noel Garcia"), QString(), QStringLiteral("+63 917 555 0190")})
            .sessions(3, 60).capacity(1).price(5400).purchasedAt(cal.at(-1, 15, 30)).awaitingPayment()
            .validUntil(cal.at(45, 23, 59))
            .event("purchased", "Bought at the front desk", cal.at(-1, 15, 30))
            .event("proof_submitted", "Proof of payment uploaded", cal.at(-1, 16, 10), "BPI transfer of PHP 5,400.00"),
    };
}

void tallyPackage(DemoData &d, const QString &purchaseId)
{
    for (QJsonObject &purchase : d.packages) {
        if (purchase.value("id").toString() != purchaseId)
            continue;
        int used = 0;
        int done = 0;
        for (const QJsonObject &b : d.reservations) {
            if (b.value("package_purchase_id").toString() != purchaseId)
                continue;
            const QString status = b.value("status").toString();
            if (status == QLatin1String("cancelled"))
                continue;   // a cancelled session goes back on the package
            ++used;
            if (status == QLatin1String("completed"))
                ++done;
        }
        const int total = purchase.value("credits_total").toInt();
        purchase["credits_used"] = used;
        purchase["credits_left"] = qMax(0, total - used);
        purchase["sessions_done"] = done;
        return;
    }
}

} // namespace brivel::standin
