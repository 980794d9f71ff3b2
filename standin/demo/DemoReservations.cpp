// The demo venue's bookings: several customers with several bookings each,
// stays and slot bookings, package sessions, an overdue unpaid hold, proofs
// waiting for the venue, bookings checked in, completed and cancelled, a
// walk-in without an account, a long name and a booking in US dollars; an
// arrival and a departure today, so that every workflow view has bookings.
// Day 0 is the day the stand-in started in Asia/Manila; what already happened
// on day 0 is dated some minutes before the start (Calendar::ago).
#include "standin/DemoAccounts.h"
#include "standin/demo/Builders.h"

namespace brivel::standin {

using namespace demo;

void seedReservations(DemoData &d)
{
    const Calendar cal(d.startedAt);
    const Account &owner = *d.account(demo::kOwnerEmail);
    const Account &staff = *d.account(demo::kStaffEmail);
    const QString staffBrowser = QStringLiteral(
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0 Safari/537.36");

    const QJsonObject &villaAlon = entity(d, "ent_villa_alon");
    const QJsonObject &villaDalisay = entity(d, "ent_villa_dalisay");
    const QJsonObject &garden = entity(d, "ent_garden_villa");
    const QJsonObject &hall = entity(d, "ent_function_hall");
    const QJsonObject &dayPass = entity(d, "ent_pool_day_pass");
    const QJsonObject &surf = entity(d, "ent_surf_school");
    const QJsonObject &cabana = entity(d, "ent_sunset_cabana");
    const QJsonObject &lessons = package(d, "pkg_3001");

    auto verifiedByOwner = [&](int day, const char *method, const char *reference) {
        return Actor(owner, cal.at(day, 10, 12)).via(method, reference);
    };
    auto verifiedByStaff = [&](int day, const char *method, const char *reference) {
        return Actor(staff, cal.at(day, 15, 47)).from("203.0.113.57", staffBrowser).via(method, reference);
    };

    d.reservations = {
        // Bianca Soriano: a stay next week, a day pass today with a proof to
        // verify, a past stay, and an event cancelled after paying online.
        Booking(cal, "4801").listing(villaAlon).unit("Upper floor").customer(customers::bianca())
            .stay(9, 2).guests(4).total(18500).confirmed().paidToVenue(verifiedByStaff(-3, "GCash", "7013 224 981"))
            .notes("Arriving late, around 9 PM. Could you leave the gate light on?").bookedAt(cal.at(-12, 21, 4)),
        Booking(cal, "4802").listing(dayPass).customer(customers::bianca())
            .slot(0, "09:00", "17:00").guests(2).total(3000).hold(cal.at(0, 8)).proofSubmitted()
            .bookedAt(cal.at(-1, 19, 30)),
        Booking(cal, "4803").listing(villaDalisay).customer(customers::bianca())
            .stay(-40, 3).guests(3).total(24000).paidOnline().completed(cal.at(-37, 11, 30))
            .bookedAt(cal.at(-62, 13, 15)),
        Booking(cal, "4804").listing(hall).customer(customers::bianca())
            .slot(-20, "18:00", "22:00").guests(50).total(21000).paidOnline()
            .cancelled(cal.at(-24, 8, 50), "The venue for the reunion changed.").bookedAt(cal.at(-50, 10, 0)),

        // Carlo Mendoza: three sessions of his surf package (one done, one
        // today, one next week), a day pass of his own next week, and a
        // cabana he cancelled.
        Booking(cal, "4811").listing(surf).customer(customers::carlo())
            .slot(-7, "09:00", "10:00").package(lessons, 1).completed(cal.at(-7, 10, 5)).bookedAt(cal.at(-8, 9, 20)),
        Booking(cal, "4812").listing(surf).customer(customers::carlo())
            .slot(0, "10:00", "11:00").package(lessons, 2).confirmed().bookedAt(cal.at(-6, 19, 2)),
        Booking(cal, "4813").listing(surf).customer(customers::carlo())
            .slot(7, "10:00", "11:00").package(lessons, 3).confirmed().bookedAt(cal.at(-2, 8, 45)),
        Booking(cal, "4815").listing(dayPass).customer(customers::carlo())
            .slot(7, "09:00", "17:00").guests(3).total(4500).confirmed()
            .paidToVenue(verifiedByOwner(-2, "BPI", "BPI-0412-7731")).bookedAt(cal.at(-3, 12, 10)),
        Booking(cal, "4814").listing(cabana).customer(customers::carlo())
            .slot(3, "10:00", "16:00").guests(6).total(4500).paidToVenue(verifiedByOwner(-6, "GCash", "7013 118 402"))
            .cancelled(cal.at(-1, 7, 35), "Typhoon warning for the weekend.").bookedAt(cal.at(-9, 18, 0)),

        // Trisha Gomez: an event next week whose proof waits, and a villa she
        // cancelled five days before arriving.
        Booking(cal, "4821").listing(hall).customer(customers::trisha())
            .slot(8, "18:00", "22:00").guests(80).total(21000).hold(cal.at(1, 18)).proofSubmitted()
            .notes("Debut party. We will bring our own caterer.").bookedAt(cal.at(-4, 14, 22)),
        Booking(cal, "4822").listing(villaDalisay).customer(customers::trisha())
            .stay(5, 2).guests(4).total(12000).paidToVenue(verifiedByOwner(-10, "BDO", "BDO-88213"))
            .cancelled(cal.ago(150), "Work trip came up.").bookedAt(cal.at(-14, 9, 0)),

        // Miguel Santos: an unpaid hold past its deadline, a hold still
        // within it, and a villa he cancelled.
        Booking(cal, "4831").listing(cabana).customer(customers::miguel())
            .slot(1, "10:00", "16:00").guests(6).total(4200).hold(cal.at(-1, 18)).bookedAt(cal.at(-2, 17, 55)),
        Booking(cal, "4833").listing(garden).customer(customers::miguel())
            .stay(3, 2).guests(2).total(6400).hold(cal.at(1, 12)).bookedAt(cal.ago(95)),
        Booking(cal, "4832").listing(villaAlon).customer(customers::miguel())
            .stay(20, 2).guests(6).total(18500).paidToVenue(verifiedByStaff(-15, "GCash", "7013 009 174"))
            .cancelled(cal.at(-2, 13, 5), "Family emergency.").bookedAt(cal.at(-18, 20, 40)),

        // Angela Cruz: staying now, and a day pass last month.
        Booking(cal, "4841").listing(villaDalisay).unit("Garden side").customer(customers::angela())
            .stay(-1, 3).guests(3).total(21600).paidToVenue(verifiedByOwner(-9, "BPI", "BPI-0388-1204"))
            .checkedIn(cal.at(-1, 14, 20)).bookedAt(cal.at(-21, 11, 0)),
        Booking(cal, "4842").listing(dayPass).customer(customers::angela())
            .slot(-30, "09:00", "17:00").guests(2).total(3000).paidOnline().completed(cal.at(-30, 17, 10))
            .bookedAt(cal.at(-33, 9, 30)),

        // Ronaldo Tan: an event last month, and a cabana he cancelled too late.
        Booking(cal, "4851").listing(hall).customer(customers::ronaldo())
            .slot(-28, "18:00", "22:00").guests(80).total(21000).paidToVenue(verifiedByOwner(-40, "BDO", "BDO-77120"))
            .completed(cal.at(-28, 22, 30)).bookedAt(cal.at(-45, 15, 0)),
        Booking(cal, "4852").listing(cabana).customer(customers::ronaldo())
            .slot(-10, "10:00", "16:00").guests(5).total(4500).paidToVenue(verifiedByStaff(-16, "GCash", "7012 664 310"))
            .cancelled(cal.at(-11, 22, 15), "Could not get a ride.").bookedAt(cal.at(-17, 10, 0)),

        // Kristine Yu: a villa cancelled last month, a day pass, a no-show.
        Booking(cal, "4861").listing(villaAlon).customer(customers::kristine())
            .stay(-35, 2).guests(5).total(15000).paidToVenue(verifiedByOwner(-50, "BPI", "BPI-0301-5567"))
            .cancelled(cal.at(-40, 16, 0), "Flight cancelled.").bookedAt(cal.at(-55, 12, 0)),
        Booking(cal, "4862").listing(dayPass).customer(customers::kristine())
            .slot(-8, "09:00", "17:00").guests(2).total(3000).paidOnline().completed(cal.at(-8, 17, 5))
            .bookedAt(cal.at(-10, 7, 40)),
        Booking(cal, "4863").listing(garden).customer(customers::kristine())
            .stay(-31, 1).guests(2).total(3200).paidOnline().noShow().bookedAt(cal.at(-38, 9, 15)),

        // A long name, a stay in US dollars and a walk-in without an account.
        Booking(cal, "4871").listing(villaAlon).customer(customers::teresita())
            .stay(25, 3).guests(6).total(27750).confirmed().paidToVenue(verifiedByOwner(-1, "Maya", "MAYA-55102"))
            .notes("Celebrating our parents' 40th anniversary.\nOne guest uses a wheelchair.")
            .bookedAt(cal.at(-6, 22, 18)),
        Booking(cal, "4881").listing(garden).customer(customers::hannah())
            .stay(30, 2).guests(2).total(230, "USD").confirmed().paidOnline().bookedAt(cal.at(-5, 3, 12)),
        Booking(cal, "4891").listing(cabana).walkIn("Noel Garcia", "+63 917 555 0190")
            .slot(0, "10:00", "16:00").guests(4).total(4200)
            .paidToVenue(Actor(staff, cal.ago(65)).from("203.0.113.57", staffBrowser).via("Cash at the desk", ""))
            .checkedIn(cal.ago(60)).bookedAt(cal.ago(75)),
        Booking(cal, "4892").listing(garden).walkIn("Noel Garcia", "+63 917 555 0190")
            .stay(-5, 1).guests(2).total(3200).holdNotStarted()
            .cancelled(cal.at(-6, 12, 0), "Hold released: no payment received.").bookedAt(cal.at(-7, 11, 0)),
        // Booked by phone; he sent his bank's screenshot on Messenger and the
        // desk uploaded it: a proof to verify for a customer without email.
        Booking(cal, "4893").listing(garden).walkIn("Noel Garcia", "+63 917 555 0190")
            .stay(4, 1).guests(2).total(3200).hold(cal.at(1, 12)).proofSubmitted()
            .notes("Booked by phone.").bookedAt(cal.ago(400)),

        // The bookings the demo's customer requests are about.
        Booking(cal, "4901").listing(garden).customer(customers::marisol())
            .stay(10, 2).guests(4).total(12800).confirmed().paidToVenue(verifiedByOwner(-4, "GCash", "7013 301 556"))
            .bookedAt(cal.at(-11, 8, 30)),
        Booking(cal, "4902").listing(hall).customer(customers::paolo())
            .slot(12, "14:00", "18:00").guests(60).total(18500).confirmed()
            .paidToVenue(verifiedByStaff(-7, "BPI", "BPI-0420-0081")).bookedAt(cal.at(-20, 16, 45)),
        Booking(cal, "4903").listing(dayPass).customer(customers::jasmine())
            .slot(2, "09:00", "17:00").guests(1).total(1500).confirmed().paidOnline().bookedAt(cal.at(-3, 21, 0)),
        Booking(cal, "4904").listing(garden).customer(customers::rafael())
            .stay(16, 2).guests(2).total(12800).confirmed().paidOnline().bookedAt(cal.at(-4, 10, 5)),

        // Today's arrival and departure: Rafael arrives for a night before
        // his stay later this month; Jasmine leaves before her day pass.
        Booking(cal, "4906").listing(villaAlon).unit("Ground floor").customer(customers::jasmine())
            .stay(-2, 2).guests(2).total(18500).paidToVenue(verifiedByOwner(-5, "GCash", "7013 412 770"))
            .checkedIn(cal.at(-2, 14, 35)).bookedAt(cal.at(-9, 20, 10)),
        Booking(cal, "4907").listing(garden).customer(customers::rafael())
            .stay(0, 1).guests(2).total(6400).confirmed().paidOnline().bookedAt(cal.at(-6, 8, 25)),
        Booking(cal, "4905").listing(cabana).customer(customers::lea())
            .slot(-3, "10:00", "16:00").guests(6).total(4200).paidToVenue(verifiedByOwner(-12, "GCash", "7012 990 118"))
            .cancelled(cal.at(-8, 12, 15), "Family emergency, sorry.").bookedAt(cal.at(-15, 9, 10)),
    };

    for (const QJsonObject &purchase : d.packages)
        tallyPackage(d, purchase.value("id").toString());
}

} // namespace brivel::standin
