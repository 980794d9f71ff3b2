// Proofs of payment the demo's customers uploaded: two bookings and a
// package waiting for the venue (one sent short), one verified, one
// rejected. Each proof's file is served by the file route.
#include "standin/DemoAccounts.h"
#include "standin/demo/Builders.h"

namespace brivel::standin {

using namespace demo;

void seedSubmissions(DemoData &d)
{
    const Calendar cal(d.startedAt);
    const Account &owner = *d.account(demo::kOwnerEmail);
    const Account &staff = *d.account(demo::kStaffEmail);

    d.submissions = {
        Submission("sub_2005").forBooking(reservation(d, "4802"))
            .sent(3000, "GCash", "7013 447 120", cal.date(-1), "Bianca Soriano")
            .proof("gcash-receipt.jpg").uploadedAt(cal.ago(40)),
        Submission("sub_2004").forPackage(package(d, "pkg_3002"))
            .sent(9600, "Maya", "MAYA-77410", cal.date(0), "Ma. Teresita Dela Rosa")
            .proof("maya-screenshot.png").uploadedAt(cal.ago(170)),
        Submission("sub_2003").forBooking(reservation(d, "4821"))
            .sent(20000, "BDO", "BDO-91807", cal.date(-1), "Trisha Gomez")
            .proof("bdo-transfer-confirmation.pdf").uploadedAt(cal.at(-1, 21, 3)),
        Submission("sub_2002").forBooking(reservation(d, "4801"))
            .sent(18500, "GCash", "7013 224 981", cal.date(-4), "Bianca Soriano")
            .proof("gcash-receipt.jpg").uploadedAt(cal.at(-4, 22, 30))
            .approved(Actor(staff, cal.at(-3, 15, 47)).via("GCash", "7013 224 981")),
        Submission("sub_2001").forBooking(reservation(d, "4831"))
            .sent(2000, "GCash", "7012 000 517", cal.date(-2), "Miguel Santos")
            .proof("screenshot.png").uploadedAt(cal.at(-2, 18, 20))
            .rejected(Actor(owner, cal.at(-2, 19, 2)),
                      "The amount is PHP 2,000.00 but the booking is PHP 4,200.00. Please send the rest."),
    };
}

} // namespace brivel::standin
