// The demo venue's revenue summary. Of what customers have paid (net of
// refunds), most went straight to the venue's own accounts; the rest came
// in online, and the platform has paid out all of it but the last days'.
#include "standin/DemoData.h"

namespace brivel::standin {

void seedRevenue(DemoData &d)
{
    d.revenue.collectedDirect = 142300;
    d.revenue.totalPayouts = 38720.5;
    d.revenue.pendingPayout = 5429.5;
    d.revenue.totalPaid = d.revenue.collectedDirect + d.revenue.totalPayouts + d.revenue.pendingPayout;
}

void recordRefundPaid(DemoData &d, double amount)
{
    d.revenue.totalPaid -= amount;
    d.revenue.collectedDirect -= amount;
}

} // namespace brivel::standin
