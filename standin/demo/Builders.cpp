#include "standin/demo/Builders.h"

#include <QCryptographicHash>
#include <QLocale>

namespace brivel::standin::demo {

namespace {

const QString kDemoAgent = QStringLiteral("Brivel/0.3.0 (linux; Debian GNU/Linux 12 (bookworm))");

QString seconds(const QString &clock)
{
    return clock.size() == 5 ? clock + QStringLiteral(":00") : clock;
}

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

QString referenceOf(const QJsonObject &booking)
{
    return text(booking, "id").left(8).toUpper();
}

// The customer's name on a booking: the account's, else the guest's.
QString customerName(const QJsonObject &booking)
{
    const QString contact = text(booking, "contact_name");
    return contact.isEmpty() ? text(booking, "guest_name") : contact;
}

const QJsonObject &find(const QList<QJsonObject> &rows, const QString &id, const char *what)
{
    for (const QJsonObject &row : rows) {
        if (row.value(QLatin1String("id")).toString() == id)
            return row;
    }
    qFatal("demo data: no %s \"%s\"", what, qPrintable(id));
}

} // namespace

// ---------------------------------------------------------------- Calendar

Calendar::Calendar(const QDateTime &startedAt)
    : m_startedAt(startedAt), m_today(startedAt.toTimeZone(zone()).date())
{
}

QTimeZone Calendar::zone()
{
    static const QTimeZone manila = [] {
        const QTimeZone z("Asia/Manila");
        return z.isValid() ? z : QTimeZone(28800);
    }();
    return manila;
}

QString Calendar::instant(const QDateTime &t)
{
    QDateTime local = t.toTimeZone(zone());
    const QTime clock = local.time();
    local.setTime(QTime(clock.hour(), clock.minute(), clock.second()));
    return local.toString(Qt::ISODate);
}

QString Calendar::now()
{
    return instant(QDateTime::currentDateTimeUtc());
}

QString Calendar::date(int offset) const
{
    return day(offset).toString(Qt::ISODate);
}

QString Calendar::at(int dayOffset, int hour, int minute) const
{
    return instant(QDateTime(day(dayOffset), QTime(hour, minute), zone()));
}

QString Calendar::ago(int minutes) const
{
    QDateTime t = m_startedAt.addSecs(-60 * qint64(minutes)).toTimeZone(zone());
    t.setTime(QTime(t.time().hour(), t.time().minute()));
    return instant(t);
}

// ---------------------------------------------------------------- Actor

Actor::Actor(const QString &name, const QString &role, const QString &at)
    : m_name(name), m_role(role), m_at(at), m_ip(QStringLiteral("203.0.113.24")), m_userAgent(kDemoAgent)
{
}

Actor::Actor(const Account &account, const QString &at) : Actor(account.name, account.role, at) {}

Actor &Actor::from(const QString &ip, const QString &userAgent)
{
    m_ip = ip;
    m_userAgent = userAgent;
    return *this;
}

Actor &Actor::via(const QString &methodLabel, const QString &referenceNo)
{
    m_method = methodLabel;
    m_reference = referenceNo;
    return *this;
}

QJsonObject Actor::reviewForm() const
{
    QJsonObject o{{"reviewed_by_name", m_name}, {"reviewed_by_role", m_role}, {"reviewed_at", m_at},
                  {"reviewer_ip", m_ip}, {"reviewer_user_agent", m_userAgent}};
    if (!m_method.isEmpty())
        o.insert("method_label", m_method);
    if (!m_reference.isEmpty())
        o.insert("reference_no", m_reference);
    return o;
}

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

Listing &Listing::type(const QString &businessType) { return set("business_type", businessType); }

Listing &Listing::address(const QString &address, const QString &city)
{
    set("address", address);
    return set("city", city);
}

Listing &Listing::capacity(int people) { return set("capacity", people); }

Listing &Listing::description(const QString &text) { return set("description", text); }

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

PackagePurchase &PackagePurchase::buyer(const Customer &c)
{
    set("customer_id", c.id);
    set("customer_name", c.name);
    return set("customer_email", c.email);
}

PackagePurchase &PackagePurchase::listing(const QJsonObject &entity)
{
    set("entity_id", text(entity, "id"));
    return set("entity_name", text(entity, "name"));
}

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

PackagePurchase &PackagePurchase::price(double amount, const QString &currency)
{
    set("price", amount);
    return set("currency", currency);
}

PackagePurchase &PackagePurchase::paid(const QString &at)
{
    set("status", "paid");
    return set("paid_at", at);
}

PackagePurchase &PackagePurchase::awaitingPayment() { return set("status", "pending"); }

PackagePurchase &PackagePurchase::purchasedAt(const QString &instant) { return set("purchased_at", instant); }

PackagePurchase &PackagePurchase::event(const QString &kind, const QString &summary, const QString &at,
                                        const QString &detail)
{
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

Booking &Booking::listing(const QJsonObject &entity)
{
    set("entity_id", text(entity, "id"));
    return set("entity_name", text(entity, "name"));
}

Booking &Booking::unit(const QString &name) { return set("unit_name", name); }

Booking &Booking::customer(const Customer &c)
{
    set("customer_id", c.id);
    set("contact_name", c.name);
    set("contact_email", c.email);
    set("guest_name", c.name);
    set("guest_email", c.email);
    return set("guest_phone", c.phone);
}

Booking &Booking::walkIn(const QString &name, const QString &phone)
{
    set("customer_id", QJsonValue::Null);
    set("contact_name", "");
    set("contact_email", "");
    set("guest_name", name);
    set("guest_email", "");
    return set("guest_phone", phone);
}

Booking &Booking::stay(int fromDay, int nights, const QString &checkIn, const QString &checkOut)
{
    set("slot_date", m_cal.date(fromDay));
    set("end_date", m_cal.date(fromDay + nights));
    set("start_time", seconds(checkIn));
    set("end_time", seconds(checkOut));
    return set("nights", nights);
}

Booking &Booking::slot(int day, const QString &start, const QString &end)
{
    set("slot_date", m_cal.date(day));
    set("end_date", m_cal.date(day));
    set("start_time", seconds(start));
    set("end_time", seconds(end));
    return set("nights", 0);
}

Booking &Booking::guests(int count) { return set("num_guests", count); }

Booking &Booking::total(double amount, const QString &currency)
{
    set("total_amount", amount);
    set("currency", currency);
    if (text(m_record, "payment_status") == QLatin1String("paid"))
        set("amount_paid", amount);
    return *this;
}

Booking &Booking::notes(const QString &text) { return set("notes", text); }

Booking &Booking::bookedAt(const QString &instant) { return set("created_at", instant); }

Booking &Booking::package(const QJsonObject &purchase, int sessionIndex)
{
    set("from_package", true);
    set("package_name", text(purchase, "package_name"));
    set("package_purchase_id", text(purchase, "id"));
    return set("session_index", sessionIndex);
}

Booking &Booking::hold(const QString &deadline)
{
    set("status", "pending_payment");
    set("payment_status", "pending");
    return set("payment_deadline", deadline);
}

Booking &Booking::holdNotStarted()
{
    set("status", "pending_payment");
    return set("payment_status", "");
}

Booking &Booking::proofSubmitted()
{
    set("status", "pending_payment");
    return set("payment_status", "awaiting_verification");
}

Booking &Booking::confirmed() { return set("status", "confirmed"); }

Booking &Booking::checkedIn(const QString &at)
{
    set("status", "checked_in");
    return set("checked_in_at", at);
}

Booking &Booking::completed(const QString &at)
{
    set("status", "completed");
    return set("completed_at", at);
}

Booking &Booking::noShow() { return set("status", "no_show"); }

Booking &Booking::cancelled(const QString &at, const QString &reason)
{
    set("status", "cancelled");
    set("cancelled_at", at);
    return set("cancel_reason", reason);
}

Booking &Booking::paidOnline()
{
    set("payment_status", "paid");
    set("payment_provider", "online");
    set("payment_review", QJsonObject());
    return set("amount_paid", m_record.value(QLatin1String("total_amount")));
}

Booking &Booking::paidToVenue(const Actor &review)
{
    set("payment_status", "paid");
    set("payment_provider", "manual");
    set("payment_review", review.reviewForm());
    return set("amount_paid", m_record.value(QLatin1String("total_amount")));
}

// ---------------------------------------------------------------- Submission

Submission::Submission(const QString &id) : Record(id)
{
    set("status", "submitted");
    set("currency", "PHP");
    set("proof_purged", false);
    set("amount_mismatch", false);
    set("review_note", "");
}

Submission &Submission::forBooking(const QJsonObject &booking)
{
    set("reservation_id", text(booking, "id"));
    set("entity_name", text(booking, "entity_name"));
    set("slot_date", text(booking, "slot_date"));
    set("start_time", text(booking, "start_time"));
    set("end_time", text(booking, "end_time"));
    set("num_guests", booking.value(QLatin1String("num_guests")));
    set("booking_amount", booking.value(QLatin1String("total_amount")));
    set("currency", text(booking, "currency"));
    set("customer_name", customerName(booking));
    set("customer_email", text(booking, "contact_email"));
    return set("customer_phone", text(booking, "guest_phone"));
}

Submission &Submission::forPackage(const QJsonObject &purchase)
{
    set("reservation_id", "");
    set("package", QJsonObject{{"purchase_id", text(purchase, "id")},
                               {"package_name", text(purchase, "package_name")},
                               {"session_count", purchase.value(QLatin1String("session_count"))},
                               {"session_minutes", purchase.value(QLatin1String("session_minutes"))}});
    set("entity_name", text(purchase, "entity_name"));
    set("booking_amount", purchase.value(QLatin1String("price")));
    set("currency", text(purchase, "currency"));
    set("num_guests", 1);
    set("customer_name", text(purchase, "customer_name"));
    return set("customer_email", text(purchase, "customer_email"));
}

Submission &Submission::sent(double amount, const QString &methodLabel, const QString &referenceNo,
                             const QString &paidOn, const QString &payerName)
{
    set("amount", amount);
    set("method_label", methodLabel);
    set("reference_no", referenceNo);
    set("paid_on", paidOn);
    set("payer_name", payerName);
    return set("amount_mismatch", amount != m_record.value(QLatin1String("booking_amount")).toDouble());
}

Submission &Submission::proof(const QString &fileName)
{
    set("proof_name", fileName);
    return set("proof_purged", false);
}

Submission &Submission::uploadedAt(const QString &instant) { return set("created_at", instant); }

Submission &Submission::approved(const Actor &review, const QString &note)
{
    set("status", "approved");
    set("review", review.reviewForm());
    return set("review_note", note);
}

Submission &Submission::rejected(const Actor &review, const QString &note)
{
    set("status", "rejected");
    set("review", review.reviewForm());
    return set("review_note", note);
}

// ---------------------------------------------------------------- CustomerRequest

CustomerRequest::CustomerRequest(const QString &id, const QString &kind) : Record(id)
{
    set("kind", kind);
    set("status", "open");
    set("currency", "PHP");
    set("message", "");
    set("response_message", "");
    set("proposed_label", "");
}

CustomerRequest &CustomerRequest::on(const QJsonObject &booking)
{
    set("reservation_id", text(booking, "id"));
    set("reservation_ref", referenceOf(booking));
    set("entity_name", text(booking, "entity_name"));
    set("contact_name", customerName(booking));
    set("contact_email", text(booking, "contact_email"));
    set("contact_phone", text(booking, "guest_phone"));
    set("current_label", whenLabel(booking));
    set("total_amount", booking.value(QLatin1String("total_amount")));
    set("currency", text(booking, "currency"));
    return set("num_guests", booking.value(QLatin1String("num_guests")));
}

CustomerRequest &CustomerRequest::proposingStay(const Calendar &cal, int fromDay, int nights)
{
    const QJsonObject when{{"slot_date", cal.date(fromDay)}, {"end_date", cal.date(fromDay + nights)},
                           {"nights", nights}};
    set("proposed_slot_date", when.value("slot_date"));
    set("proposed_end_date", when.value("end_date"));
    set("proposed_nights", nights);
    return set("proposed_label", whenLabel(when));
}

CustomerRequest &CustomerRequest::proposingSlot(const Calendar &cal, int day, const QString &start,
                                                const QString &end)
{
    const QJsonObject when{{"slot_date", cal.date(day)}, {"start_time", seconds(start)},
                           {"end_time", seconds(end)}, {"nights", 0}};
    set("proposed_slot_date", when.value("slot_date"));
    set("proposed_end_date", when.value("slot_date"));
    set("proposed_start_time", when.value("start_time"));
    set("proposed_end_time", when.value("end_time"));
    return set("proposed_label", whenLabel(when));
}

CustomerRequest &CustomerRequest::message(const QString &text) { return set("message", text); }

CustomerRequest &CustomerRequest::createdAt(const QString &instant) { return set("created_at", instant); }

CustomerRequest &CustomerRequest::answered(const QString &outcome, const QString &reply, const Actor &responder)
{
    set("status", outcome);
    set("response_message", reply);
    return set("responder", responder.plainForm());
}

CustomerRequest &CustomerRequest::withdrawn() { return set("status", "withdrawn"); }

// ---------------------------------------------------------------- Refund

Refund::Refund(const QString &id) : Record(id)
{
    set("status", "pending");
    set("currency", "PHP");
    set("owed_by", "venue");
    set("has_proof", false);
    set("proof_purged", false);
    set("actionable", true);
    set("policy_amount", 0);
    set("amount_paid", 0);
}

Refund &Refund::on(const QJsonObject &booking)
{
    const bool online = text(booking, "payment_provider") == QLatin1String("online");
    set("reservation_id", text(booking, "id"));
    set("reservation_ref", referenceOf(booking));
    set("entity_name", text(booking, "entity_name"));
    set("period_label", whenLabel(booking));
    set("contact_name", customerName(booking));
    set("contact_email", text(booking, "contact_email"));
    set("contact_phone", text(booking, "guest_phone"));
    set("cancelled_at", text(booking, "cancelled_at"));
    set("cancel_reason", text(booking, "cancel_reason"));
    set("currency", text(booking, "currency"));
    set("amount_paid", booking.value(QLatin1String("amount_paid")));
    const QString method = booking.value(QLatin1String("payment_review")).toObject().value("method_label").toString();
    set("paid_with_label", online ? QStringLiteral("Paid online") : method);
    set("owed_by", online ? "platform" : "venue");
    return set("actionable", !online);
}

Refund &Refund::policy(double amount, const QString &note)
{
    set("policy_amount", amount);
    return set("policy_note", note);
}

Refund &Refund::pending()
{
    set("status", "pending");
    return set("actionable", text(m_record, "owed_by") != QLatin1String("platform"));
}

Refund &Refund::sent(double amount, const Actor &settler, const QString &methodLabel,
                     const QString &referenceNo, const QString &sentOn, const QString &proofName)
{
    set("status", "completed");
    set("amount", amount);
    set("settler", settler.plainForm());
    set("method_label", methodLabel);
    set("reference_no", referenceNo);
    set("sent_on", sentOn);
    set("has_proof", true);
    set("proof_name", proofName);
    return set("actionable", false);
}

Refund &Refund::declined(const Actor &settler, const QString &reason)
{
    set("status", "declined");
    set("settler", settler.plainForm());
    set("decline_reason", reason);
    return set("actionable", false);
}

Refund &Refund::notRequired()
{
    set("status", "not_required");
    return set("actionable", false);
}

Refund &Refund::failed()
{
    set("status", "failed");
    set("owed_by", "platform");
    return set("actionable", false);
}

// ---------------------------------------------------------------- lookups

QString bookingId(const QString &number)
{
    const QByteArray digest = QCryptographicHash::hash(number.toUtf8(), QCryptographicHash::Md5).toHex();
    return QStringLiteral("vlm-%1-%2").arg(number, QString::fromLatin1(digest.left(8)));
}

const QJsonObject &reservation(const DemoData &d, const QString &number)
{
    return find(d.reservations, bookingId(number), "booking");
}

const QJsonObject &entity(const DemoData &d, const QString &id)
{
    return find(d.entities, id, "listing");
}

const QJsonObject &package(const DemoData &d, const QString &id)
{
    return find(d.packages, id, "package purchase");
}

QString whenLabel(const QJsonObject &booking)
{
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QDate from = QDate::fromString(text(booking, "slot_date"), Qt::ISODate);
    const int nights = booking.value(QLatin1String("nights")).toInt();
    if (nights >= 1) {
        const QDate to = QDate::fromString(text(booking, "end_date"), Qt::ISODate);
        const QString first = us.toString(from, to.year() == from.year() ? QStringLiteral("ddd, MMM d")
                                                                         : QStringLiteral("ddd, MMM d, yyyy"));
        return QStringLiteral("%1 \u2013 %2 \u00b7 %3 %4")
            .arg(first, us.toString(to, QStringLiteral("ddd, MMM d, yyyy")))
            .arg(nights)
            .arg(nights == 1 ? QStringLiteral("night") : QStringLiteral("nights"));
    }
    const QString start = text(booking, "start_time").left(5);
    const QString end = text(booking, "end_time").left(5);
    QString label = us.toString(from, QStringLiteral("ddd, MMM d, yyyy"));
    if (!start.isEmpty())
        label += QStringLiteral(" \u00b7 ") + start;
    if (!end.isEmpty())
        label += QStringLiteral("\u2013") + end;
    return label;
}

// ---------------------------------------------------------------- customers

namespace customers {

Customer bianca() { return {"cus_bianca", "Bianca Soriano", "bianca.soriano@example.ph", "+63 917 555 0142"}; }
Customer carlo() { return {"cus_carlo", "Carlo Mendoza", "carlo.mendoza@example.ph", "+63 917 555 0177"}; }
Customer trisha() { return {"cus_trisha", "Trisha Gomez", "trisha.gomez@example.ph", "+63 918 555 0123"}; }
Customer miguel() { return {"cus_miguel", "Miguel Santos", "miguel.santos@example.ph", "+63 919 555 0188"}; }
Customer angela() { return {"cus_angela", "Angela Cruz", "angela.cruz@example.ph", "+63 917 555 0109"}; }
Customer ronaldo() { return {"cus_ronaldo", "Ronaldo Tan", "ronaldo.tan@example.ph", "+63 920 555 0164"}; }
Customer kristine() { return {"cus_kristine", "Kristine Yu", "kristine.yu@example.ph", "+63 917 555 0131"}; }
Customer teresita()
{
    return {"cus_teresita", QStringLiteral("Maria Teresita Concepción Villaluz-Dela Rosa y Santibañez"),
            "teresita.delarosa@example.ph", "+63 927 555 0150"};
}
Customer hannah() { return {"cus_hannah", "Hannah Lee", "hannah.lee@example.com", "+1 415 555 0198"}; }
Customer marisol() { return {"cus_marisol", "Marisol Dizon", "marisol.dizon@example.ph", "+63 917 555 0012"}; }
Customer paolo() { return {"cus_paolo", "Paolo Santos", "paolo.santos@example.ph", "+63 917 555 0011"}; }
Customer jasmine() { return {"cus_jasmine", "Jasmine Cruz", "jasmine.cruz@example.ph", "+63 917 555 0010"}; }
Customer rafael() { return {"cus_rafael", "Rafael Mendoza", "rafael.mendoza@example.ph", "+63 917 555 0009"}; }
Customer lea() { return {"cus_lea", "Lea Villanueva", "lea.villanueva@example.ph", "+63 917 555 0008"}; }

} // namespace customers

} // namespace brivel::standin::demo
