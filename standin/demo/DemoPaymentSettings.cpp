// The demo venue's payment terms: a 12-hour hold, its instructions and its
// own cancellation policy (the one its refunds follow), beside the
// platform's default wording.
#include "standin/DemoData.h"

namespace brivel::standin {

void seedPaymentSettings(DemoData &d)
{
    d.paymentSettings = QJsonObject{
        {"payment_window_hours", 12},
        {"payment_instructions",
         "Send the exact amount in one transfer, then upload the screenshot on your payment page. "
         "Put your booking reference (VLM-…) in the transfer note."},
        {"cancellation_policy",
         "Cancel 7 or more days before your booking date for a full refund, or 2 to 6 days before for half "
         "of what you paid. Cancellations less than 2 days before are not refunded.\n"
         "Refunds go back to the account you paid from within 5 banking days."},
        {"default_cancellation_policy",
         "Cancellations are refunded in line with the venue's policy shown at booking. If the venue cancels, "
         "you get everything you paid back."},
    };
}

} // namespace brivel::standin
