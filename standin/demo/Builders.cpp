// The builders of the listings, package purchases and bookings, the
// people who act on them, and the seed files' lookups.
#include "standin/demo/Builders.h"

#include <QCryptographicHash>
#include <QLocale>

namespace brivel::standin::demo {

namespace {

// BRIVEL_VERSION must be a string literal, because it is joined to its neighbours at compile time.
const QString kDemoAgent = QStringLiteral("Brivel/" BRIVEL_VERSION " (linux; Debian GNU/Linux 12 (bookworm))");

// Adds seconds to a five-character clock: "14:00" becomes "14:00:00". Anything of another length,
// such as an empty string, passes unchanged.
QString seconds(const QString &clock)
{
    return clock.size() == 5 ? clock + QStringLiteral(":00") : clock;
}

// A missing key or a value that isn't a string gives an empty string.
QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// Returns a reference into `rows`, so it must not be kept across changes to that list.
const QJsonObject &find(const QList<QJsonObject> &rows, const QString &id, const char *what)
{
    for (const QJsonObject &row : rows) {
        if (row.value(QLatin1String("id")).toString() == id)
            return row;
    }
    // A wrong id in the seed data stops the program here with the kind and id in the message.
    // qFatal() does not return, so no value is needed after it.
    qFatal("demo data: no %s \"%s\"", what, qPrintable(id));
}

} // namespace

// ---------------------------------------------------------------- Actor

Actor::Actor(const QString &name, const QString &role, const QString &at)
    : m_name(name), m_role(role), m_at(at), m_ip(QStringLiteral("203.0.113.24")), m_userAgent(kDemoAgent)
{
}

// Copies the name and role, so later changes to the account don't reach the record.
Actor::Actor(const Account &account, const QString &at) : Actor(account.name, account.role, at) {}

// Replaces the address and user agent that the constructor filled in.
Actor &Actor::from(const QString &ip, const QString &userAgent)
{
    m_ip = ip;
    m_userAgent = userAgent;
    return *this;
}

// Both values are optional; an empty one is left out of the JSON by reviewForm() and plainForm().
Actor &Actor::via(const QString &methodLabel, const QString &referenceNo)
{
    m_method = methodLabel;
    m_reference = referenceNo;
    return *this;
}

// The shape stored as a booking's "payment_review", with keys that name the reviewer. plainForm()
// writes the same facts under short keys, so a new field usually belongs in both.
QJsonObject Actor::reviewForm() const
{
    QJsonObject o{{"reviewed_by_name", m_name}, {"reviewed_by_role", m_role}, {"reviewed_at", m_at},
                  {"reviewer_ip", m_ip}, {"reviewer_user_agent", m_userAgent}};
    // Left out rather than written empty, so a reader can test for the key.
    if (!m_method.isEmpty())
        o.insert("method_label", m_method);
    if (!m_reference.isEmpty())
        o.insert("reference_no", m_reference);
    return o;
}

// The short-key form of the same actor, with the same optional fields as reviewForm().
QJsonObject Actor::plainForm() const
{
    QJsonObject o{{"name", m_name}, {"role", m_role}, {"at", m_at}, {"ip", m_ip}, {"user_agent", m_userAgent}};
    if (!m_method.isEmpty())
        o.insert("method_label", m_method);
    if (!m_reference.isEmpty())
        o.insert("reference_no", m_reference);
    return o;
}

// ---------------------------------------------------------------- Listing

Listing::Listing(const QString &id, const QString &name) : Record(id)
{
    set("name", name);
    set("status", "active");
    set("images", QJsonArray());
}

// Like the other setters, returns the record so that calls can be chained.
Listing &Listing::type(const QString &businessType) { return set("business_type", businessType); }

Listing &Listing::address(const QString &address, const QString &city)
{
    set("address", address);
    return set("city", city);
}

Listing &Listing::capacity(int people) { return set("capacity", people); }

Listing &Listing::description(const QString &text) { return set("description", text); }

// Replaces the list of images. Numbering starts at 1, so a count of 2 gives "photo-1.jpg" and
// "photo-2.jpg" under the listing's id; 0 gives an empty list.
Listing &Listing::photos(int count)
{
    QJsonArray names;
    for (int i = 1; i <= count; ++i)
        names.append(QStringLiteral("listings/%1/photo-%2.jpg").arg(id()).arg(i));
    return set("images", names);
}

// ---------------------------------------------------------------- PackagePurchase

PackagePurchase::PackagePurchase(const QString &id, const QString &packageName) : Record(id)
{
    set("package_name", packageName);
    set("status", "paid");
    set("expired", false);
    set("session_days", QJsonArray());
    set("currency", "PHP");
    set("events", QJsonArray());
}

// Copies the customer's details into the record, which does not follow later changes to the
// customer.
PackagePurchase &PackagePurchase::buyer(const Customer &c)
{
    set("customer_id", c.id);
    set("customer_name", c.name);
    return set("customer_email", c.email);
}

// Stores the listing's id and its name as they are now. The listing must already carry both, since
// a missing one is stored as an empty string.
PackagePurchase &PackagePurchase::listing(const QJsonObject &entity)
{
    set("entity_id", text(entity, "id"));
    return set("entity_name", text(entity, "name"));
}

// Starts with nothing used: 10 sessions give 10 credits in total, 10 left and 0 used. A second
// call resets these counts.
PackagePurchase &PackagePurchase::sessions(int count, int minutes)
{
    set("credits_total", count);
    set("session_count", count);
    set("credits_used", 0);
    set("credits_left", count);
    set("sessions_done", 0);
    return set("session_minutes", minutes);
}

PackagePurchase &PackagePurchase::capacity(int people) { return set("capacity", people); }

// Both numbers are stored as given; the places left are not worked out from purchases.
PackagePurchase &PackagePurchase::places(int left, int maxPurchases)
{
    set("places_left", left);
    return set("max_purchases", maxPurchases);
}

PackagePurchase &PackagePurchase::courseDays(const QStringList &days)
{
    return set("session_days", QJsonArray::fromStringList(days));
}

PackagePurchase &PackagePurchase::validUntil(const QString &instant) { return set("valid_until", instant); }

// Overrides the constructor's "PHP" with the given currency.
PackagePurchase &PackagePurchase::price(double amount, const QString &currency)
{
    set("price", amount);
    return set("currency", currency);
}

// The constructor already sets the status to "paid"; this adds the date, and also turns a pending
// purchase back to paid.
PackagePurchase &PackagePurchase::paid(const QString &at)
{
    set("status", "paid");
    return set("paid_at", at);
}

// Changes the status only. Between this and paid(), the later call decides the status.
PackagePurchase &PackagePurchase::awaitingPayment() { return set("status", "pending"); }

PackagePurchase &PackagePurchase::purchasedAt(const QString &instant) { return set("purchased_at", instant); }

// Adds to the end of the list, so events appear in the order of the calls and are not sorted by
// `at`.
PackagePurchase &PackagePurchase::event(const QString &kind, const QString &summary, const QString &at,
                                        const QString &detail)
{
    // toArray() gives a copy, so the longer array has to be stored again with set() below.
    QJsonArray events = m_record.value(QLatin1String("events")).toArray();
    QJsonObject e{{"kind", kind}, {"summary", summary}, {"created_at", at}};
    if (!detail.isEmpty())
        e.insert("detail", detail);
    events.append(e);
    return set("events", events);
}

// ---------------------------------------------------------------- Booking

Booking::Booking(const Calendar &cal, const QString &number) : Record(bookingId(number)), m_cal(cal)
{
    set("status", "confirmed");
    set("payment_status", "");
    set("from_package", false);
    set("currency", "PHP");
    set("total_amount", 0);
    set("amount_paid", 0);
    set("num_guests", 1);
    set("nights", 0);
    set("unit_name", "");
    set("package_name", "");
    set("notes", "");
    set("cancelled_at", "");
    set("cancel_reason", "");
    set("created_at", cal.at(-7, 10));
}

// Copies the id and name, so the booking stays readable without looking up the listing.
Booking &Booking::listing(const QJsonObject &entity)
{
    set("entity_id", text(entity, "id"));
    return set("entity_name", text(entity, "name"));
}

Booking &Booking::unit(const QString &name) { return set("unit_name", name); }

// The customer is entered both as contact and as guest.
Booking &Booking::customer(const Customer &c)
{
    set("customer_id", c.id);
    set("contact_name", c.name);
    set("contact_email", c.email);
    set("guest_name", c.name);
    set("guest_email", c.email);
    return set("guest_phone", c.phone);
}

// A guest without a customer account: the id is null and the contact fields are blank, which is
// why customerName() falls back to the guest's name. It clears what an earlier customer() call
// set.
Booking &Booking::walkIn(const QString &name, const QString &phone)
{
    set("customer_id", QJsonValue::Null);
    set("contact_name", "");
    set("contact_email", "");
    set("guest_name", name);
    set("guest_email", "");
    return set("guest_phone", phone);
}

// The end date is the day of leaving: 2 nights from day 3 end on day 5. Days are offsets that the
// booking's Calendar turns into dates.
Booking &Booking::stay(int fromDay, int nights, const QString &checkIn, const QString &checkOut)
{
    set("slot_date", m_cal.date(fromDay));
    set("end_date", m_cal.date(fromDay + nights));
    set("start_time", seconds(checkIn));
    set("end_time", seconds(checkOut));
    return set("nights", nights);
}

// A visit within one day: start and end share the date, and "nights" goes back to 0 in case stay()
// was called before.
Booking &Booking::slot(int day, const QString &start, const QString &end)
{
    set("slot_date", m_cal.date(day));
    set("end_date", m_cal.date(day));
    set("start_time", seconds(start));
    set("end_time", seconds(end));
    return set("nights", 0);
}

Booking &Booking::guests(int count) { return set("num_guests", count); }

// Safe to call before or after the paid forms, as both orders leave the amount paid equal to the
// total.
Booking &Booking::total(double amount, const QString &currency)
{
    set("total_amount", amount);
    set("currency", currency);
    // For a booking already marked paid, the amount paid must follow the new total; otherwise it
    // would keep the value copied earlier. Unpaid bookings keep theirs.
    if (text(m_record, "payment_status") == QLatin1String("paid"))
        set("amount_paid", amount);
    return *this;
}

Booking &Booking::notes(const QString &text) { return set("notes", text); }

Booking &Booking::bookedAt(const QString &instant) { return set("created_at", instant); }

// Links the booking to its purchase by id and copies the package's name. The total is left alone,
// so a price must be set separately.
Booking &Booking::package(const QJsonObject &purchase, int sessionIndex)
{
    set("from_package", true);
    set("package_name", text(purchase, "package_name"));
    set("package_purchase_id", text(purchase, "id"));
    return set("session_index", sessionIndex);
}

// Waiting for a payment that has begun, with a deadline. The hold forms share the status
// "pending_payment" and differ in "payment_status".
Booking &Booking::hold(const QString &deadline)
{
    set("status", "pending_payment");
    set("payment_status", "pending");
    return set("payment_deadline", deadline);
}

// The blank payment status is what separates this from hold(). No deadline is written.
Booking &Booking::holdNotStarted()
{
    set("status", "pending_payment");
    return set("payment_status", "");
}

// The customer has sent proof and the venue has yet to check it; paidToVenue() records the result
// of such a check.
Booking &Booking::proofSubmitted()
{
    set("status", "pending_payment");
    return set("payment_status", "awaiting_verification");
}

// Touches the status only, so after a hold the payment status must be set by one of the paid forms
// as well.
Booking &Booking::confirmed() { return set("status", "confirmed"); }

// The payment fields are untouched, so a guest can be checked in with payment still open.
Booking &Booking::checkedIn(const QString &at)
{
    set("status", "checked_in");
    return set("checked_in_at", at);
}

// Keeps an earlier "checked_in_at", so chaining after checkedIn() leaves both times on the record.
Booking &Booking::completed(const QString &at)
{
    set("status", "completed");
    return set("completed_at", at);
}

Booking &Booking::noShow() { return set("status", "no_show"); }

// Payment fields stay as they were: a paid booking that is cancelled still shows its amount paid.
Booking &Booking::cancelled(const QString &at, const QString &reason)
{
    set("status", "cancelled");
    set("cancelled_at", at);
    return set("cancel_reason", reason);
}

// Copies the total as it stands now; a later total() call updates the amount. The review is an
// empty object because no person checked the payment. The booking's status is not changed.
Booking &Booking::paidOnline()
{
    set("payment_status", "paid");
    set("payment_provider", "online");
    set("payment_review", QJsonObject());
    return set("amount_paid", m_record.value(QLatin1String("total_amount")));
}

// As paidOnline(), but marked "manual" and with the details of the person who confirmed the
// payment.
Booking &Booking::paidToVenue(const Actor &review)
{
    set("payment_status", "paid");
    set("payment_provider", "manual");
    set("payment_review", review.reviewForm());
    return set("amount_paid", m_record.value(QLatin1String("total_amount")));
}

// ---------------------------------------------------------------- lookups

QString bookingId(const QString &number)
{
    // The suffix is derived from the number and is not random, so the same number gives the same
    // id on each run and reservation() can rebuild it. It is an identifier only and protects
    // nothing.
    const QByteArray digest = QCryptographicHash::hash(number.toUtf8(), QCryptographicHash::Md5).toHex();
    return QStringLiteral("vlm-%1-%2").arg(number, QString::fromLatin1(digest.left(8)));
}

const QJsonObject &reservation(const DemoData &d, const QString &number)
{
    // Takes the short number used in the seed files, not the full id. The booking must have been
    // added before, or find() ends the program.
    return find(d.reservations, bookingId(number), "booking");
}

const QJsonObject &entity(const DemoData &d, const QString &id)
{
    // Seed the listings before the records that refer to them.
    return find(d.entities, id, "listing");
}

const QJsonObject &package(const DemoData &d, const QString &id)
{
    // Package purchases must likewise be in the list before a booking is linked to one.
    return find(d.packages, id, "package purchase");
}

QString referenceOf(const QJsonObject &booking)
{
    // For a number of four characters this is the prefix and the number: "vlm-1042-" plus the
    // digest gives "VLM-1042". Longer numbers are cut off.
    return text(booking, "id").left(8).toUpper();
}

QString moneyText(double amount, const QString &currency)
{
    // A fixed locale, so the text doesn't depend on the machine's settings; it is built once and
    // reused.
    static const QLocale ph(QLocale::English, QLocale::Philippines);
    const QString number = ph.toString(amount, 'f', 2);
    // Pesos get the sign and other currencies their code: 1234.5 gives "₱1,234.50" for "PHP" or an
    // empty currency, and "USD 1,234.50" for "USD".
    return currency.isEmpty() || currency == QLatin1String("PHP") ? QStringLiteral("\u20b1") + number
                                                                  : currency + QLatin1Char(' ') + number;
}

QString customerName(const QJsonObject &booking)
{
    const QString contact = text(booking, "contact_name");
    // Walk-in bookings have a blank contact, so the guest's name stands in for it.
    return contact.isEmpty() ? text(booking, "guest_name") : contact;
}

} // namespace brivel::standin::demo
