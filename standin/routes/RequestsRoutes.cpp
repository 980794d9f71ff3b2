// Customers' requests: "/tenant/reservation-requests" and the venue's
// answer, "/tenant/reservation-requests/:id/respond". Approving a
// cancellation cancels the booking and opens its refund; approving a move
// moves the booking to the dates asked for.
#include "standin/Routing.h"
#include "standin/demo/Builders.h"

namespace brivel::standin {

namespace {

// Measured in UTF-8 bytes on the message as sent, before any trimming. The refusal in respond
// repeats the number.
constexpr int kMaxMessageBytes = 2000;

// Cancels the request's booking and opens its refund; the sentence for the
// venue says what that left it to do.
QString cancelBooking(DemoData &data, const QJsonObject &request)
{
    QJsonObject *booking = findById(data.reservations, request.value("reservation_id").toString());
    // With no booking to change, or one cancelled earlier, it stops here, so the first
    // cancellation's time and reason stay and no second refund is opened.
    if (!booking || booking->value("status").toString() == QLatin1String("cancelled"))
        return QStringLiteral("Booking cancelled.");
    (*booking)["status"] = "cancelled";
    (*booking)["cancelled_at"] = demo::Calendar::now();
    (*booking)["cancel_reason"] = QStringLiteral("Cancelled at the customer's request.");
    const QString package = booking->value("package_purchase_id").toString();
    // Called once the status is written, so the tally is taken from data in which this booking is
    // already cancelled.
    if (!package.isEmpty())
        tallyPackage(data, package);
    // The returned refund decides the sentence: anything but "pending" means nothing is due, and a
    // pending one is told apart by who owes it.
    const QJsonObject refund = openRefund(data, *booking);
    if (refund.value("status").toString() != QLatin1String("pending"))
        return QStringLiteral("Booking cancelled. Under your policy no refund is due.");
    if (refund.value("owed_by").toString() == QLatin1String("platform"))
        return QStringLiteral("Booking cancelled. Velmora returns the customer's online payment.");
    return QStringLiteral("Booking cancelled. A refund you owe is now open under Refunds.");
}

// Copies the proposed values over the booking's own and leaves its status alone.
void moveBooking(DemoData &data, const QJsonObject &request)
{
    QJsonObject *booking = findById(data.reservations, request.value("reservation_id").toString());
    if (!booking)
        return;
    const QList<QPair<const char *, const char *>> moves{
        {"proposed_slot_date", "slot_date"}, {"proposed_end_date", "end_date"},
        {"proposed_start_time", "start_time"}, {"proposed_end_time", "end_time"}, {"proposed_nights", "nights"}};
    for (const auto &[from, to] : moves) {
        // Only fields the request carries are copied. One with just "proposed_slot_date" changes
        // the day and keeps the times. The test is for presence, so a field that is there but null
        // is copied as null.
        if (request.contains(QLatin1String(from)))
            (*booking)[QLatin1String(to)] = request.value(QLatin1String(from));
    }
}

// Checks the request's state, then the outcome, then the message, and writes nothing until all
// have passed. The answer is recorded on the request before the booking is touched.
Response respond(const Call &call)
{
    DemoData &data = call.data();
    QJsonObject *row = findById(data.requests, call.param("id"));
    if (!row)
        return notFound(QStringLiteral("Request"));
    const QJsonObject body = call.json();
    const QString outcome = body.value("outcome").toString();
    const QString message = body.value("message").toString();
    // The outcome replaces this status further down, and no allowed outcome is "open", so a
    // request can be answered once.
    if (row->value("status").toString() != QLatin1String("open"))
        return Response::fail(409, "This request has already been answered.", "request_closed");
    const QString kind = row->value("kind").toString();
    const bool enquiry = kind == QLatin1String("enquiry");
    // An enquiry can only be "answered"; every other kind takes "approved" or "declined". An
    // outcome missing from the body reads as empty and fits neither.
    const bool allowed = enquiry ? outcome == QLatin1String("answered")
                                 : (outcome == QLatin1String("approved") || outcome == QLatin1String("declined"));
    if (!allowed)
        return Response::fail(422, "That answer doesn't fit this kind of request.", "invalid_outcome");
    if (message.toUtf8().size() > kMaxMessageBytes)
        return Response::fail(422, "Your message is too long (2000 bytes at most).", "message_too_long");
    // An approval may go without a message. Trimming serves this test only: the message is stored
    // with its spaces.
    if ((enquiry || outcome == QLatin1String("declined")) && message.trimmed().isEmpty())
        return Response::fail(422, enquiry ? "Write a reply before sending." : "Say why you are declining.",
                              "message_required");

    (*row)["status"] = outcome;
    (*row)["response_message"] = message;
    (*row)["responder"] = QJsonObject{
        {"name", call.account.name}, {"role", call.account.role}, {"at", demo::Calendar::now()},
        {"ip", "127.0.0.1"}, {"user_agent", QString::fromUtf8(call.request.header("User-Agent"))}};
    QJsonObject reply;
    if (outcome == QLatin1String("approved") && kind == QLatin1String("cancellation")) {
        reply["message"] = cancelBooking(data, *row);
    } else if (outcome == QLatin1String("approved")) {
        moveBooking(data, *row);
        reply["message"] = "Booking moved. Collect or return any price difference directly.";
    }
    reply["request"] = *row;
    const QString sent = outcome == QLatin1String("declined") ? "Request declined. The customer has been told."
                                                              : "Reply sent to the customer.";
    return Response::ok(reply, sent);
}

} // namespace

void installRequestsRoutes(Platform &platform)
{
    Routes(platform)
        .member("GET", "/tenant/reservation-requests", [](const Call &call) {
            const QString status = call.query(QStringLiteral("status"));
            return pagedList(call.data().requests, call.request.query, [&](const QJsonObject &row) {
                // An empty status lists every request; an unknown one matches none.
                return status.isEmpty() || row.value("status").toString() == status;
            });
        })
        .member("POST", "/tenant/reservation-requests/:id/respond", respond);
}

} // namespace brivel::standin
