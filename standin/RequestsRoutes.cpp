/*
 * Lists the customers' reservation requests and records the venue's answer to one of them. Both
 * routes pass Platform::authorize first and work directly on the request rows in DemoData. An
 * answer is checked against the row's status and kind and for its message before anything is
 * written, so a refused answer leaves the row unchanged. Once written, the outcome replaces the
 * "open" status, which closes the request to further answers.
 */
#include "standin/Platform.h"

#include <QDateTime>

namespace brivel::standin {

void installRequestsRoutes(Platform &platform)
{
    // The handlers copy this pointer, so the Platform must outlive its routes.
    Platform *p = &platform;

    platform.route("GET", "/tenant/reservation-requests", [p](const Request &r) {
        Response refusal;
        if (!p->authorize(r, &refusal))
            return refusal;
        DemoData &data = p->data();
        const QString status = r.query.queryItemValue("status");
        QList<QJsonObject> rows;
        // The filter runs before paging, so the totals count just the matching rows. An empty
        // status lists everything.
        for (const QJsonObject &row : data.requests) {
            if (status.isEmpty() || row.value("status").toString() == status)
                rows << row;
        }
        return pagedList(rows, r.query);
    });

    platform.route("POST", "/tenant/reservation-requests/:id/respond", [p](const Request &r) {
        Response refusal;
        // Kept beyond the check, because the caller's name and role go into the row as the
        // responder.
        const auto who = p->authorize(r, &refusal);
        if (!who)
            return refusal;
        DemoData &data = p->data();
        const QString id = r.params.value("id").toString();
        const QJsonObject body = r.json();
        const QString outcome = body.value("outcome").toString();
        const QString message = body.value("message").toString();
        // A non-const reference, so that the writes below reach the stored row and not a copy.
        for (QJsonObject &row : data.requests) {
            if (row.value("id").toString() != id)
                continue;
            if (row.value("status").toString() != QLatin1String("open"))
                return Response::fail(409, "This request has already been answered.", "request_closed");
            const bool enquiry = row.value("kind").toString() == QLatin1String("enquiry");
            // An enquiry can only be "answered"; any other kind takes "approved" or "declined".
            const bool allowed = enquiry ? outcome == QLatin1String("answered")
                                         : (outcome == QLatin1String("approved") || outcome == QLatin1String("declined"));
            if (!allowed)
                return Response::fail(422, "That answer doesn't fit this kind of request.", "invalid_outcome");
            // The limit counts UTF-8 bytes, not characters: 1000 letters "é" take 2000 bytes and
            // pass, 1001 take 2002 and are refused.
            if (message.toUtf8().size() > 2000)
                return Response::fail(422, "Your message is too long (2000 bytes at most).", "message_too_long");
            // Approving needs no message. Trimming is for this test only; the message is stored as
            // it was sent.
            if ((enquiry || outcome == QLatin1String("declined")) && message.trimmed().isEmpty())
                return Response::fail(422, enquiry ? "Write a reply before sending." : "Say why you are declining.",
                                      "message_required");
            // Writing starts here, after the last check that can refuse.
            row["status"] = outcome;
            row["response_message"] = message;
            row["responder"] = QJsonObject{
                {"name", who->name}, {"role", who->role},
                {"at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}, {"ip", "127.0.0.1"},
                {"user_agent", QString::fromUtf8(r.header("User-Agent"))}};
            // The row is copied into the reply, so this has to follow the writes for the console
            // to see the new status and responder.
            QJsonObject reply{{"request", row}};
            const QString kind = row.value("kind").toString();
            // Only approvals add a "message" field; declined requests and answered enquiries carry
            // just the row.
            if (outcome == QLatin1String("approved") && kind == QLatin1String("cancellation"))
                reply["message"] = "Booking cancelled. A refund you owe is now open under Refunds.";
            else if (outcome == QLatin1String("approved"))
                reply["message"] = "Booking moved. Collect or return any price difference directly.";
            const QString sent = outcome == QLatin1String("declined") ? "Request declined. The customer has been told."
                                                                      : "Reply sent to the customer.";
            return Response::ok(reply, sent);
        }
        return Response::fail(404, "Request not found.", "not_found");
    });
}

} // namespace brivel::standin
