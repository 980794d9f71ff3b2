#pragma once

// Named-field builders of the demo's records, one setter per fact, so that
// every seed file reads as what the record says:
//
//   d.reservations << Booking(cal, "4801")
//                         .listing(villaAlon).customer(customers::bianca())
//                         .stay(9, 2).guests(4).total(18500)
//                         .confirmed().paidToVenue(Review(owner, cal.at(-3, 10, 12)).via("GCash", "7013 224 981"))
//                         .bookedAt(cal.at(-12, 21, 4));
//
// A builder converts to the QJsonObject the API sends. Dates are counted in
// days from the demo's today (Calendar): 0 is today, -30 a month ago.

#include "standin/DemoData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTimeZone>

namespace brivel::standin::demo {

// The demo's clock: the day the stand-in started, in Asia/Manila (a fixed
// UTC+08:00 where the zone database lacks it), and the texts of the dates
// and instants counted from it.
class Calendar {
public:
    explicit Calendar(const QDateTime &startedAt);

    static QTimeZone zone();
    // An instant as the API writes it, in Asia/Manila with its offset,
    // whole seconds: "2025-03-05T14:30:00+08:00".
    static QString instant(const QDateTime &t);
    static QString now();   // the current instant, for records changed by a route

    QDate today() const { return m_today; }
    QDate day(int offset) const { return m_today.addDays(offset); }
    QString date(int offset) const;                              // "2025-03-05"
    QString at(int dayOffset, int hour, int minute = 0) const;   // that day at that time in Manila
    QString ago(int minutes) const;                              // before the stand-in started

private:
    QDateTime m_startedAt;
    QDate m_today;
};

// The base of the builders: the record under construction, with its "id".
template<typename Self>
class Record {
public:
    Self &set(const QString &key, const QJsonValue &value)
    {
        m_record.insert(key, value);
        return static_cast<Self &>(*this);
    }
    QString id() const { return m_record.value(QLatin1String("id")).toString(); }
    QJsonObject build() const { return m_record; }
    operator QJsonObject() const { return m_record; }

protected:
    explicit Record(const QString &id) { m_record.insert(QStringLiteral("id"), id); }
    QJsonObject m_record;
};

// A customer with an account on the platform.
struct Customer {
    QString id;
    QString name;
    QString email;
    QString phone;
};

// Who acted on a record, and from where: a payment review, a request's
// responder, a refund's settler.
class Actor {
public:
    Actor(const QString &name, const QString &role, const QString &at);
    Actor(const Account &account, const QString &at);
    Actor &from(const QString &ip, const QString &userAgent);
    Actor &via(const QString &methodLabel, const QString &referenceNo);   // a payment's method and reference

    QJsonObject reviewForm() const;   // "reviewed_by_name", "reviewed_at", ... (payment reviews)
    QJsonObject plainForm() const;    // "name", "at", "ip", ... (responders, settlers)

private:
    QString m_name, m_role, m_at, m_ip, m_userAgent, m_method, m_reference;
};

// A listing ("entity").
class Listing : public Record<Listing> {
public:
    Listing(const QString &id, const QString &name);
    Listing &type(const QString &businessType);                  // "business_type"
    Listing &address(const QString &address, const QString &city);
    Listing &capacity(int people);
    Listing &description(const QString &text);
    Listing &photos(int count);   // "listings/<id>/photo-<n>.jpg" in the file store
};

// A multi-session package bought by a customer, with its ledger facts.
class PackagePurchase : public Record<PackagePurchase> {
public:
    PackagePurchase(const QString &id, const QString &packageName);
    PackagePurchase &buyer(const Customer &c);
    PackagePurchase &listing(const QJsonObject &entity);
    PackagePurchase &sessions(int count, int minutes);           // "credits_total", "session_count", "session_minutes"
    PackagePurchase &capacity(int people);                       // persons per booking
    PackagePurchase &places(int left, int maxPurchases);         // "places_left", "max_purchases"
    PackagePurchase &courseDays(const QStringList &days);        // "session_days": a course
    PackagePurchase &validUntil(const QString &instant);
    PackagePurchase &price(double amount, const QString &currency = QStringLiteral("PHP"));
    PackagePurchase &paid(const QString &at);                    // status "paid"
    PackagePurchase &awaitingPayment();                          // status "pending"
    PackagePurchase &purchasedAt(const QString &instant);
    // One entry of the package's own history ("events", oldest first).
    PackagePurchase &event(const QString &kind, const QString &summary, const QString &at,
                           const QString &detail = {});
};

// A booking. Its id is bookingId(number); the console shows its first eight
// characters as the reference ("VLM-4801").
class Booking : public Record<Booking> {
public:
    Booking(const Calendar &cal, const QString &number);

    Booking &listing(const QJsonObject &entity);                 // "entity_id", "entity_name"
    Booking &unit(const QString &name);
    Booking &customer(const Customer &c);                        // who booked, with an account
    Booking &walkIn(const QString &name, const QString &phone);  // booked at the desk, no account
    Booking &stay(int fromDay, int nights, const QString &checkIn = QStringLiteral("14:00"),
                  const QString &checkOut = QStringLiteral("12:00"));
    Booking &slot(int day, const QString &start, const QString &end);
    Booking &guests(int count);
    Booking &total(double amount, const QString &currency = QStringLiteral("PHP"));
    Booking &notes(const QString &text);
    Booking &bookedAt(const QString &instant);
    Booking &package(const QJsonObject &purchase, int sessionIndex);   // paid from a package

    // Status and payment.
    Booking &hold(const QString &deadline);      // "pending_payment", payment "pending" until the deadline
    Booking &holdNotStarted();                   // "pending_payment", no payment started
    Booking &proofSubmitted();                   // a proof of payment waits for the venue
    Booking &confirmed();
    Booking &checkedIn(const QString &at);
    Booking &completed(const QString &at);
    Booking &noShow();
    Booking &cancelled(const QString &at, const QString &reason);
    Booking &paidOnline();                       // through the platform; "payment_review" {}
    Booking &paidToVenue(const Actor &review);   // into the venue's account, verified by `review`

private:
    const Calendar &m_cal;
};

// A proof of payment uploaded by a customer.
class Submission : public Record<Submission> {
public:
    explicit Submission(const QString &id);
    Submission &forBooking(const QJsonObject &booking);
    Submission &forPackage(const QJsonObject &purchase);
    Submission &sent(double amount, const QString &methodLabel, const QString &referenceNo,
                     const QString &paidOn, const QString &payerName);
    Submission &proof(const QString &fileName);                  // "proof_name"
    Submission &uploadedAt(const QString &instant);
    Submission &approved(const Actor &review, const QString &note = {});
    Submission &approved(const QJsonObject &reviewForm, const QString &note = {});   // a review already recorded
    Submission &rejected(const Actor &review, const QString &note);
    Submission &purged();                                        // the file is gone after its retention period
};

// A customer's request about a booking.
class CustomerRequest : public Record<CustomerRequest> {
public:
    CustomerRequest(const QString &id, const QString &kind);    // "cancellation", "reschedule", "enquiry"
    CustomerRequest &on(const QJsonObject &booking);
    // A move to other dates: the label shown, and the dates the booking
    // takes when the move is approved.
    CustomerRequest &proposingStay(const Calendar &cal, int fromDay, int nights);
    CustomerRequest &proposingSlot(const Calendar &cal, int day, const QString &start, const QString &end);
    CustomerRequest &message(const QString &text);
    CustomerRequest &createdAt(const QString &instant);
    CustomerRequest &answered(const QString &outcome, const QString &reply, const Actor &responder);
    CustomerRequest &withdrawn();
};

// A refund owed on a cancelled booking.
class Refund : public Record<Refund> {
public:
    explicit Refund(const QString &id);
    Refund &on(const QJsonObject &booking);                      // the booking, what was paid and how
    Refund &policy(double amount, const QString &note);
    Refund &pending();
    Refund &sent(double amount, const Actor &settler, const QString &methodLabel, const QString &referenceNo,
                 const QString &sentOn, const QString &proofName);
    Refund &declined(const Actor &settler, const QString &reason);
    Refund &notRequired();
    Refund &failed();                                            // the platform's refund did not go through
};

// A payment channel customers pay the venue into, with every member the
// API sends: "id", "kind", "label", "account_name", "account_number",
// "bank_name" (empty but for a bank transfer), "instructions", "is_active"
// (true until hidden()) and "sort_order" (0 until order()).
class PaymentChannel : public Record<PaymentChannel> {
public:
    PaymentChannel(const QString &id, const QString &kind, const QString &label);   // demo/DemoPaymentMethods.cpp
    PaymentChannel &account(const QString &name, const QString &number);
    PaymentChannel &bank(const QString &name);
    PaymentChannel &instructions(const QString &text);
    PaymentChannel &order(int sortOrder);
    PaymentChannel &hidden();
};

// A transfer from the platform to the venue's bank account, settling what
// customers paid online over a period. Amounts go out as given: a number, or
// text as some of the platform's records carry them.
class Payout : public Record<Payout> {
public:
    explicit Payout(const QString &id);                          // "pending", PHP, the venue's bank account
    Payout &period(const Calendar &cal, int fromDay, int toDay); // "period_start", "period_end"
    Payout &amounts(const QJsonValue &gross, const QJsonValue &fee, const QJsonValue &net);
    Payout &bookings(int count);                                 // "booking_count"
    Payout &processing(const QString &since);                    // "processing_since"
    Payout &paid(const QString &at, const QString &referenceNo);  // "paid_at", "reference_no"
    Payout &failed(const QString &at, const QString &reason);    // "failed_at", "failure_reason"
    Payout &held(const QString &reason);                         // "on_hold", "hold_reason"
};

// A step of the venue's go-live checklist, with every member the API sends:
// "key", "title", "body", "done" (false until done()), "required" (true
// until optional()), "action_label" and "action_url" (a console path).
class SetupStep : public Record<SetupStep> {
public:
    SetupStep(const QString &key, const QString &title);   // demo/DemoSetup.cpp
    SetupStep &body(const QString &text);
    SetupStep &action(const QString &label, const QString &url);
    SetupStep &optional();
    SetupStep &done();
};

// Lookups for the seed files; a missing record is a fault of the seed and
// stops the program.
QString bookingId(const QString &number);                      // "vlm-4801-3c59dc04"
const QJsonObject &reservation(const DemoData &d, const QString &number);
const QJsonObject &entity(const DemoData &d, const QString &id);
const QJsonObject &package(const DemoData &d, const QString &id);

// The booking's reference as the console shows it (the first eight
// characters of its id in capitals: "VLM-4801"), and its customer's name
// (the account's, else the guest's).
QString referenceOf(const QJsonObject &booking);
QString customerName(const QJsonObject &booking);

// An amount as the demo's documents and histories write it: "₱1,500.00",
// or "USD 230.00" in another currency.
QString moneyText(double amount, const QString &currency);

// How a booking's time reads in a request: "Fri, Mar 14 – Sun, Mar 16, 2025 ·
// 2 nights" for a stay, "Sat, Mar 15, 2025 · 14:00–18:00" for a slot.
QString whenLabel(const QJsonObject &booking);

// The demo's customers.
namespace customers {
Customer bianca();
Customer carlo();
Customer trisha();
Customer miguel();
Customer angela();
Customer ronaldo();
Customer kristine();
Customer teresita();   // the long name
Customer hannah();     // pays in US dollars
Customer marisol();
Customer paolo();
Customer jasmine();
Customer rafael();
Customer lea();
} // namespace customers

} // namespace brivel::standin::demo
