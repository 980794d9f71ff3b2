// Bookings: "/tenant/reservations" by workflow view, the count of every view
// ("/tenant/reservations/summary", counted with the same filters), and the
// venue's three row actions: check-in, release of an unpaid hold, complete.
//
// The views, judged at the moment of the call, with today in Asia/Manila:
//   needs_action  a proof of payment to review, or an unpaid hold past its
//                 deadline; soonest first
//   today         arriving or departing today (a slot today is an arrival);
//                 by the hour of the day
//   upcoming      pending or confirmed, starting after today; soonest first
//   staying       checked in; the first to leave first
//   past          completed or no-show, or over before today; latest first
//   cancelled     cancelled; most recently cancelled first
//   all           every booking; newest booked first
// Within a view one customer's bookings come together, at the place of the
// first of them. Without a view the list is every booking, newest booked
// first, as it was booked.
//
// "/tenant/reservations/:id/timeline" is a booking's history: its events so
// far, oldest first, the customer's requests on it (oldest first), and the
// ledger of the package it was paid from (empty for any other booking).
#include "standin/Routing.h"
#include "standin/demo/Builders.h"

#include <QJsonArray>

#include <algorithm>
#include <functional>

namespace brivel::standin {

namespace {

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

QDate dateOf(const QJsonObject &o, const char *key)
{
    return QDate::fromString(text(o, key), Qt::ISODate);
}

QDateTime instantOf(const QJsonObject &o, const char *key)
{
    return QDateTime::fromString(text(o, key), Qt::ISODate);
}

bool isStay(const QJsonObject &b)
{
    return b.value("nights").toInt() > 0;
}

// The day the booking is over: the departure of a stay, the day of a slot.
QDate lastDay(const QJsonObject &b)
{
    return isStay(b) ? dateOf(b, "end_date") : dateOf(b, "slot_date");
}

bool isOverdueHold(const QJsonObject &b, const QDateTime &now)
{
    const QString payment = text(b, "payment_status");
    const QDateTime deadline = instantOf(b, "payment_deadline");
    return text(b, "status") == QLatin1String("pending_payment") && payment != QLatin1String("paid")
        && payment != QLatin1String("awaiting_verification") && deadline.isValid() && deadline < now;
}

// The moment of the call: the instant, and the day it is in Asia/Manila.
struct Moment {
    QDateTime now = QDateTime::currentDateTimeUtc();
    QDate today = now.toTimeZone(demo::Calendar::zone()).date();
};

using Keep = std::function<bool(const QJsonObject &)>;
using Before = std::function<bool(const QJsonObject &, const QJsonObject &)>;

struct View {
    const char *id;
    Keep keep;
    Before before;
};

// Sort keys: a date and a time of day, as the records write them.
QString startKey(const QJsonObject &b)
{
    return text(b, "slot_date") + text(b, "start_time");
}

QList<View> views(const Moment &m)
{
    const auto cancelled = [](const QJsonObject &b) { return text(b, "status") == QLatin1String("cancelled"); };
    const auto soonest = [](const QJsonObject &a, const QJsonObject &b) { return startKey(a) < startKey(b); };
    const auto newestBooked = [](const QJsonObject &a, const QJsonObject &b) {
        return instantOf(a, "created_at") > instantOf(b, "created_at");
    };
    // A booking's hour today: its start for an arrival, its end for a departure.
    const auto hourToday = [m](const QJsonObject &b) {
        return dateOf(b, "slot_date") == m.today ? text(b, "start_time") : text(b, "end_time");
    };
    return {
        {"needs_action",
         [=](const QJsonObject &b) {
             return !cancelled(b)
                 && (text(b, "payment_status") == QLatin1String("awaiting_verification") || isOverdueHold(b, m.now));
         },
         soonest},
        {"today",
         [=](const QJsonObject &b) {
             return !cancelled(b)
                 && (dateOf(b, "slot_date") == m.today || (isStay(b) && dateOf(b, "end_date") == m.today));
         },
         [=](const QJsonObject &a, const QJsonObject &b) { return hourToday(a) < hourToday(b); }},
        {"upcoming",
         [=](const QJsonObject &b) {
             const QString status = text(b, "status");
             return (status == QLatin1String("pending_payment") || status == QLatin1String("confirmed"))
                 && dateOf(b, "slot_date") > m.today;
         },
         soonest},
        {"staying", [](const QJsonObject &b) { return text(b, "status") == QLatin1String("checked_in"); },
         [](const QJsonObject &a, const QJsonObject &b) { return lastDay(a) < lastDay(b); }},
        {"past",
         [=](const QJsonObject &b) {
             const QString status = text(b, "status");
             return !cancelled(b)
                 && (status == QLatin1String("completed") || status == QLatin1String("no_show") || lastDay(b) < m.today);
         },
         [](const QJsonObject &a, const QJsonObject &b) { return startKey(a) > startKey(b); }},
        {"cancelled", cancelled,
         [](const QJsonObject &a, const QJsonObject &b) {
             return instantOf(a, "cancelled_at") > instantOf(b, "cancelled_at");
         }},
        {"all", [](const QJsonObject &) { return true; }, newestBooked},
    };
}

// Who a booking is for, as the console groups them: the e-mail, else the
// booking itself.
QString customerKey(const QJsonObject &b)
{
    const QString email = text(b, "contact_email").trimmed().toLower();
    return email.isEmpty() ? text(b, "id") : email;
}

// The view's bookings in its order, each customer's together.
QList<QJsonObject> listed(const QList<QJsonObject> &bookings, const View &view)
{
    QList<QJsonObject> kept;
    std::copy_if(bookings.cbegin(), bookings.cend(), std::back_inserter(kept), view.keep);
    std::stable_sort(kept.begin(), kept.end(), view.before);
    QStringList order;
    QHash<QString, QList<QJsonObject>> byCustomer;
    for (const QJsonObject &b : std::as_const(kept)) {
        const QString key = customerKey(b);
        if (!byCustomer.contains(key))
            order << key;
        byCustomer[key].append(b);
    }
    QList<QJsonObject> out;
    for (const QString &key : std::as_const(order))
        out += byCustomer.value(key);
    return out;
}

Response list(const Call &call)
{
    const QString wanted = call.query(QStringLiteral("view"));
    QList<QJsonObject> bookings = call.data().reservations;
    if (wanted.isEmpty()) {
        std::stable_sort(bookings.begin(), bookings.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return instantOf(a, "created_at") > instantOf(b, "created_at");
        });
        return pagedList(bookings, call.request.query);
    }
    for (const View &view : views(Moment())) {
        if (wanted == QLatin1String(view.id))
            return pagedList(listed(bookings, view), call.request.query);
    }
    return Response::fail(422, QStringLiteral("Unknown view \"%1\".").arg(wanted), QStringLiteral("validation_error"));
}

Response summary(const Call &call)
{
    QJsonObject counts;
    const QList<QJsonObject> &bookings = call.data().reservations;
    for (const View &view : views(Moment()))
        counts.insert(QLatin1String(view.id), int(std::count_if(bookings.cbegin(), bookings.cend(), view.keep)));
    return Response::ok(counts);
}

// Who acted, in the "by" form of a history event.
QJsonObject actor(const Call &call)
{
    return QJsonObject{{"name", call.account.name}, {"ip", QStringLiteral("127.0.0.1")},
                       {"user_agent", QString::fromUtf8(call.request.header("User-Agent"))}};
}

Response refuse(const QString &error, const char *code)
{
    return Response::fail(409, error, QLatin1String(code));
}

Response checkIn(const Call &call)
{
    DemoData &data = call.data();
    QJsonObject *b = findById(data.reservations, call.param("id"));
    if (!b)
        return notFound(QStringLiteral("Booking"));
    if (text(*b, "status") != QLatin1String("confirmed"))
        return refuse(QStringLiteral("Only a confirmed booking can be checked in."), "invalid_status");
    (*b)["status"] = "checked_in";
    (*b)["checked_in_at"] = demo::Calendar::now();
    recordEvent(data, text(*b, "id"), QStringLiteral("checked_in"), QStringLiteral("Checked in"), actor(call));
    return Response::ok(*b, QStringLiteral("Checked in."));
}

Response release(const Call &call)
{
    DemoData &data = call.data();
    QJsonObject *b = findById(data.reservations, call.param("id"));
    if (!b)
        return notFound(QStringLiteral("Booking"));
    const QString payment = text(*b, "payment_status");
    if (payment == QLatin1String("awaiting_verification"))
        return refuse(QStringLiteral("A proof of payment is waiting for your review. Approve or reject it instead."),
                      "proof_pending");
    if (text(*b, "status") != QLatin1String("pending_payment") || payment == QLatin1String("paid"))
        return refuse(QStringLiteral("Only an unpaid hold can be released."), "invalid_status");
    if (!isOverdueHold(*b, QDateTime::currentDateTimeUtc()))
        return refuse(QStringLiteral("The customer still has time to pay: the deadline hasn't passed."),
                      "deadline_not_passed");
    const QString note = call.json().value("note").toString().trimmed();
    (*b)["status"] = "cancelled";
    (*b)["cancelled_at"] = demo::Calendar::now();
    (*b)["cancel_reason"] = note.isEmpty() ? QStringLiteral("Hold released: no payment received.") : note;
    const QString package = text(*b, "package_purchase_id");
    if (!package.isEmpty())
        tallyPackage(data, package);
    recordEvent(data, text(*b, "id"), QStringLiteral("slot_released"), QStringLiteral("Slot released"), actor(call),
                note.isEmpty() ? QStringLiteral("No payment was received by the deadline.") : note);
    return Response::ok(*b, QStringLiteral("Slot released."));
}

Response complete(const Call &call)
{
    DemoData &data = call.data();
    QJsonObject *b = findById(data.reservations, call.param("id"));
    if (!b)
        return notFound(QStringLiteral("Booking"));
    if (text(*b, "status") != QLatin1String("checked_in"))
        return refuse(QStringLiteral("Only a checked-in booking can be marked completed."), "invalid_status");
    (*b)["status"] = "completed";
    (*b)["completed_at"] = demo::Calendar::now();
    const QString package = text(*b, "package_purchase_id");
    if (!package.isEmpty())
        tallyPackage(data, package);
    recordEvent(data, text(*b, "id"), QStringLiteral("completed"), QStringLiteral("Marked completed"), actor(call));
    return Response::ok(*b, QStringLiteral("Marked completed."));
}

// The ledger of the package a booking was paid from, with the booking's own
// place in it; empty for a booking paid any other way.
QJsonObject ledgerOf(const DemoData &data, const QJsonObject &b)
{
    const QJsonObject *purchase = findById(data.packages, text(b, "package_purchase_id"));
    if (!purchase)
        return {};
    QJsonObject ledger = *purchase;
    ledger.insert("session_index", b.value("session_index"));
    return ledger;
}

Response timeline(const Call &call)
{
    const DemoData &data = call.data();
    const QJsonObject *b = findById(data.reservations, call.param("id"));
    if (!b)
        return notFound(QStringLiteral("Booking"));
    const QString id = text(*b, "id");
    QJsonArray events;
    for (const QJsonObject &e : data.history.value(id))
        events.append(e);
    QList<QJsonObject> asked;
    for (const QJsonObject &r : data.requests) {
        if (text(r, "reservation_id") == id)
            asked.prepend(r);   // the list is newest first
    }
    QJsonArray requests;
    for (const QJsonObject &r : std::as_const(asked))
        requests.append(r);
    return Response::ok(QJsonObject{{"timeline", events}, {"requests", requests}, {"package", ledgerOf(data, *b)}});
}

} // namespace

void installReservationsRoutes(Platform &platform)
{
    Routes(platform)
        .member("GET", "/tenant/reservations", list)
        .member("GET", "/tenant/reservations/summary", summary)
        .member("GET", "/tenant/reservations/:id/timeline", timeline)
        .member("POST", "/tenant/reservations/:id/check-in", checkIn)
        .member("POST", "/tenant/reservations/:id/release", release)
        .member("POST", "/tenant/reservations/:id/complete", complete);
}

} // namespace brivel::standin
