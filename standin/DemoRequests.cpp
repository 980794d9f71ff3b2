/*
 * Builds a fixed set of customer requests as JSON records, with literal dates that do not move
 * with the start day. request() writes the full record with its defaults, and answered() turns
 * such a record into one the venue has replied to. The list is never sorted: its order is the
 * order of the appends.
 */
#include "standin/DemoData.h"

namespace brivel::standin {

namespace {

// Derives the contact details from the other arguments: "Marisol Dizon" gives an email beginning
// with "marisol", and "rq_1012" gives a phone number ending in 0012. Ids therefore need three
// final digits, and two customers with the same first name would share an email. The currency
// starts as PHP and the reply as empty; a caller that needs other values overwrites them
// afterwards.
QJsonObject request(const QString &id, const QString &kind, const QString &status, const QString &name,
                    const QString &entity, const QString &ref, const QString &current, const QString &proposed,
                    double total, int guests, const QString &message, const QString &created)
{
    return QJsonObject{
        {"id", id}, {"kind", kind}, {"status", status}, {"currency", "PHP"}, {"total_amount", total},
        {"num_guests", guests}, {"contact_name", name},
        {"contact_email", name.section(' ', 0, 0).toLower() + "@example.ph"},
        {"contact_phone", "+63 917 555 0" + id.right(3)}, {"entity_name", entity}, {"reservation_ref", ref},
        {"current_label", current}, {"proposed_label", proposed}, {"message", message},
        {"response_message", ""}, {"created_at", created}};
}

// Takes the record by value and returns the changed copy. The status given to request() is
// replaced here, so the "open" in the nested calls below does not survive. `at` is the time of the
// reply and stays apart from "created_at": rq_1008 was made at 11:00:00 and answered at 12:15:30.
QJsonObject answered(QJsonObject r, const QString &status, const QString &reply, const QString &who, const QString &at)
{
    r["status"] = status;
    r["response_message"] = reply;
    r["responder"] = QJsonObject{{"name", who}, {"role", "tenant_admin"}, {"at", at}, {"ip", "203.0.113.24"},
                                 {"user_agent", "Brivel/" BRIVEL_VERSION " (linux; Debian GNU/Linux 12 (bookworm))"}};
    return r;
}

} // namespace

// Customers' requests of the demo venue, newest first, across every kind and status.
QList<QJsonObject> demoRequests()
{
    // New entries belong where their creation time puts them, newest at the top. The times share
    // the +08:00 offset, so comparing them as text gives the same order as comparing them as
    // times.
    QList<QJsonObject> list;
    // Only the reschedule requests fill the proposed label; the other kinds pass it empty. Garden
    // Villa totals in pesos follow 6400 a night: 12800 for the two nights of rq_1012 and 6400 for
    // the single night of rq_1007.
    list << request("rq_1012", "cancellation", "open", "Marisol Dizon", "Garden Villa", "VLM-24817",
                    "Fri, Jan 24 – Sun, Jan 26, 2025 · 2 nights", "", 12800, 4,
                    "Our flight was moved to February, so we can't make these dates. Could we cancel please?",
                    "2025-01-14T09:12:00+08:00")
         << request("rq_1011", "reschedule", "open", "Paolo Santos", "Function Hall", "VLM-24790",
                    "Sat, Feb 1, 2025 · 14:00–18:00", "Sat, Feb 8, 2025 · 14:00–18:00", 18500, 60,
                    "The birthday party moved a week later. Is the hall free on the 8th at the same time?",
                    "2025-01-13T16:40:00+08:00")
         << request("rq_1010", "enquiry", "open", "Jasmine Cruz", "Infinity Pool Day Pass", "VLM-24776",
                    "Sun, Jan 19, 2025 · 09:00", "", 1500, 1, "Is there parking on site, and do we pay for it?",
                    "2025-01-13T08:05:00+08:00")
         << request("rq_1009", "enquiry", "open", "Rafael Mendoza", "Garden Villa", "VLM-24731", "Thu, Jan 30 – Sat, Feb 1, 2025 · 2 nights",
                    "", 12800, 2, "Can we bring our small dog? He is very quiet.", "2025-01-12T20:31:00+08:00")
         << answered(request("rq_1008", "cancellation", "open", "Lea Villanueva", "Sunset Cabana", "VLM-24702",
                             "Sat, Jan 18, 2025 · 10:00–16:00", "", 4200, 6, "Family emergency, sorry.",
                             "2025-01-11T11:00:00+08:00"),
                     "approved", "So sorry to hear that. Your booking is cancelled and the refund is on its way.",
                     "Andrea Reyes", "2025-01-11T12:15:30+08:00")
         << answered(request("rq_1007", "reschedule", "open", "Miguel Tan", "Garden Villa", "VLM-24688",
                             "Fri, Jan 17 – Sat, Jan 18, 2025 · 1 night", "Fri, Jan 24 – Sat, Jan 25, 2025 · 1 night",
                             6400, 2, "Could we move one week later?", "2025-01-10T10:20:00+08:00"),
                     "declined", "We're fully booked that weekend, sorry. Your original dates stay as they are.",
                     "Andrea Reyes", "2025-01-10T13:02:11+08:00")
         << answered(request("rq_1006", "enquiry", "open", "Carla Bautista", "Infinity Pool Day Pass", "VLM-24650",
                             "Sat, Jan 11, 2025 · 09:00", "", 3000, 2, "Are towels provided?",
                             "2025-01-09T07:45:00+08:00"),
                     "answered", "Yes, towels are included with every day pass.", "Ben Aquino", "2025-01-09T08:10:02+08:00");
    // Gets its final status directly from request() rather than through answered(), because the
    // venue never replied: the record has no "responder" and its reply stays empty.
    QJsonObject withdrawn = request("rq_1005", "cancellation", "withdrawn", "Noel Garcia", "Function Hall", "VLM-24601",
                                    "Sat, Jan 4, 2025 · 18:00–22:00", "", 21000, 80, "Please cancel, the event is off.",
                                    "2025-01-02T09:00:00+08:00");
    list << withdrawn;
    QJsonObject usd = request("rq_1004", "enquiry", "open", "Hannah Lee", "Garden Villa", "VLM-24590",
                              "Mon, Feb 10 – Wed, Feb 12, 2025 · 2 nights", "", 230, 2,
                              "Do you take payment in US dollars?", "2025-01-01T22:10:00+08:00");
    // request() has written PHP, so the 230 would read as pesos without this. It has to come
    // before the append, because the list keeps a copy of the record as it is at that moment.
    usd["currency"] = "USD";
    list << usd;
    return list;
}

} // namespace brivel::standin
