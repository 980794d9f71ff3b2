// Customers' requests about the demo bookings, newest first, across every
// kind and status: five still waiting on the venue.
#include "standin/DemoAccounts.h"
#include "standin/demo/Builders.h"

namespace brivel::standin {

using namespace demo;

// Replaces the request list with a fixed set, each request tied to a booking found by its short
// number. Accounts and reservations must therefore be seeded before this runs.
void seedRequests(DemoData &d)
{
    const Calendar cal(d.startedAt);
    // Dereferenced without a null check, so the owner and staff accounts must both exist by now.
    const Account &owner = *d.account(demo::kOwnerEmail);
    const Account &staff = *d.account(demo::kStaffEmail);

    // Dates here are tied to those in seedReservations, so change both together. Booking 4902 is
    // on day 12 and its request proposes day 19, the same hours a week later; 4841 starts on day
    // -1 for 3 nights and its request asks for day 6. The approval of rq_1008 on day -8 at 12:15
    // is also the moment booking 4905 is cancelled.
    d.requests = {
        CustomerRequest("rq_1012", "cancellation").on(reservation(d, "4901"))
            .message("Our flight was moved to next month, so we can't make these dates.\nCould we cancel please? We'd like the refund to go back to the same GCash account.\n\nThank you, Marisol")
            .createdAt(cal.ago(35)),
        CustomerRequest("rq_1011", "reschedule").on(reservation(d, "4902")).proposingSlot(cal, 19, "14:00", "18:00")
            .message("The birthday party moved a week later. Is the hall free on that day at the same time?")
            .createdAt(cal.ago(220)),
        CustomerRequest("rq_1010", "enquiry").on(reservation(d, "4903"))
            .message("Is there parking on site, and do we pay for it?").createdAt(cal.at(-1, 8, 5)),
        CustomerRequest("rq_1009", "enquiry").on(reservation(d, "4904"))
            .message("Can we bring our small dog? He is very quiet.").createdAt(cal.at(-1, 20, 31)),
        CustomerRequest("rq_1008", "cancellation").on(reservation(d, "4905")).message("Family emergency, sorry.")
            .createdAt(cal.at(-8, 11, 0))
            .answered("approved", "So sorry to hear that. Your booking is cancelled and the refund is on its way.",
                      Actor(owner, cal.at(-8, 12, 15))),
        CustomerRequest("rq_1007", "reschedule").on(reservation(d, "4841")).proposingStay(cal, 6, 3)
            .message("Could we move one week later?").createdAt(cal.at(-9, 10, 20))
            .answered("declined", "We're fully booked that weekend, sorry. Your original dates stay as they are.",
                      Actor(owner, cal.at(-9, 13, 2))),
        CustomerRequest("rq_1006", "enquiry").on(reservation(d, "4862")).message("Are towels provided?")
            .createdAt(cal.at(-10, 7, 45))
            .answered("answered", "Yes, towels are included with every day pass.", Actor(staff, cal.at(-10, 8, 10))),
        CustomerRequest("rq_1005", "cancellation").on(reservation(d, "4851"))
            .message("Please cancel, the event is off.").createdAt(cal.at(-33, 9, 0)).withdrawn(),
        CustomerRequest("rq_1004", "enquiry").on(reservation(d, "4881"))
            .message("Do you take payment in US dollars?").createdAt(cal.at(-4, 22, 10)),
    };
}

} // namespace brivel::standin
