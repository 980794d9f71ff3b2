// The builders of the records that follow a booking: proofs of payment,
// customers' requests, refunds, and the payouts of what was paid online.
#include "standin/demo/Builders.h"

namespace brivel::standin::demo {

namespace {

// Fills the JSON records that follow a booking, through setters that write into the record and can
// be chained. The constructors set the defaults of a fresh record, the next calls copy facts from
// a booking or a package purchase, and later calls set the outcome. Order matters where one call
// reads what another wrote: Submission::sent() compares with the booking_amount from forBooking()
// or forPackage(), and Refund::pending() reads the owed_by that on() chose. The helper here brings
// a five-character clock to the longer form, "09:30" to "09:30:00", and passes other lengths
// unchanged.
QString seconds(const QString &clock)
{
    return clock.size() == 5 ? clock + QStringLiteral(":00") : clock;
}

// A member that is absent or not a string gives an empty string, so the builders below write ""
// for it. Numbers must not be read this way, since they would come out empty too.
QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

} // namespace

// ---------------------------------------------------------------- Submission

Submission::Submission(const QString &id) : Record(id)
{
    set("status", "submitted");
    set("currency", "PHP");
    set("proof_purged", false);
    set("amount_mismatch", false);
    set("review_note", "");
}

// The guest count and the total are copied as JSON values to stay numbers. The total becomes
// booking_amount, the figure sent() checks the payment against, so this comes before sent().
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

// The empty reservation_id and the nested "package" object mark this as a package's proof: the
// review routes look for package.purchase_id to decide which record to update. The price takes the
// place of a booking's total, so sent() works the same for both kinds.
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

// Call this after forBooking() or forPackage(). With a booking_amount of 1500, an amount of 1200
// sets amount_mismatch to true and 1500 sets it to false. The comparison is exact, and an absent
// booking_amount reads as 0.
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

// This resets proof_purged, so purged() has to come after it in a chain.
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

// Takes a review form that is already built, for when the same review has to appear on another
// record as well.
Submission &Submission::approved(const QJsonObject &reviewForm, const QString &note)
{
    set("status", "approved");
    set("review", reviewForm);
    return set("review_note", note);
}

Submission &Submission::rejected(const Actor &review, const QString &note)
{
    set("status", "rejected");
    set("review", review.reviewForm());
    return set("review_note", note);
}

Submission &Submission::purged() { return set("proof_purged", true); }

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

// The fields are copies, and current_label is worked out from the booking as it is now. A later
// change to the booking does not reach the request.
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

// The end date is the day after the last night: fromDay 5 with 2 nights covers days 5 and 6 and
// ends on day 7.
CustomerRequest &CustomerRequest::proposingStay(const Calendar &cal, int fromDay, int nights)
{
    // A small object with a booking's own keys, so that whenLabel() words the proposal just as it
    // words current_label in on().
    const QJsonObject when{{"slot_date", cal.date(fromDay)}, {"end_date", cal.date(fromDay + nights)},
                           {"nights", nights}};
    set("proposed_slot_date", when.value("slot_date"));
    set("proposed_end_date", when.value("end_date"));
    set("proposed_nights", nights);
    return set("proposed_label", whenLabel(when));
}

// A slot starts and ends on the same day, so both proposed dates are equal and nights is 0. The
// clocks gain their seconds before they are stored and before the label is made from them.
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

// The outcome is stored as the status without a check, so the caller must pass a status that
// readers of the record know.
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
    // The payment provider decides three things below: the label of how it was paid, who owes the
    // refund, and whether the venue can act on it.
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
    // The label comes from the review stored on the booking when its proof was approved. A booking
    // without a review gives an empty label.
    const QString method = booking.value(QLatin1String("payment_review")).toObject().value("method_label").toString();
    set("paid_with_label", online ? QStringLiteral("Velmora online checkout") : method);
    set("owed_by", online ? "platform" : "venue");
    return set("actionable", !online);
}

Refund &Refund::policy(double amount, const QString &note)
{
    set("policy_amount", amount);
    return set("policy_note", note);
}

// Works out actionable again from owed_by, so it belongs after on(): a refund owed by the platform
// stays out of the venue's hands even while it is pending.
Refund &Refund::pending()
{
    set("status", "pending");
    return set("actionable", text(m_record, "owed_by") != QLatin1String("platform"));
}

// Settling closes the refund: actionable goes to false, and has_proof is set together with the
// file name in place of the constructor's false.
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

// Moves the debt to the platform whatever on() decided, so a later pending() would also leave
// actionable false.
Refund &Refund::failed()
{
    set("status", "failed");
    set("owed_by", "platform");
    return set("actionable", false);
}

// ---------------------------------------------------------------- Payout

Payout::Payout(const QString &id) : Record(id)
{
    set("status", "pending");
    set("currency", "PHP");
    set("bank_account", "BDO ****4421");
    set("reference_no", QJsonValue::Null);
}

Payout &Payout::period(const Calendar &cal, int fromDay, int toDay)
{
    set("period_start", cal.date(fromDay));
    return set("period_end", cal.date(toDay));
}

// The net is stored as given and not computed from the other two, so the caller must keep the
// three in agreement.
Payout &Payout::amounts(const QJsonValue &gross, const QJsonValue &fee, const QJsonValue &net)
{
    set("gross_amount", gross);
    set("platform_fee", fee);
    return set("net_amount", net);
}

Payout &Payout::bookings(int count) { return set("booking_count", count); }

// The outcome methods from here on only add their own keys and change the status. A payout that is
// processing and then paid therefore still carries processing_since.
Payout &Payout::processing(const QString &since)
{
    set("status", "processing");
    return set("processing_since", since);
}

// Replaces the null reference_no that the constructor wrote for a payout not yet sent.
Payout &Payout::paid(const QString &at, const QString &referenceNo)
{
    set("status", "paid");
    set("paid_at", at);
    return set("reference_no", referenceNo);
}

Payout &Payout::failed(const QString &at, const QString &reason)
{
    set("status", "failed");
    set("failed_at", at);
    return set("failure_reason", reason);
}

Payout &Payout::held(const QString &reason)
{
    set("status", "on_hold");
    return set("hold_reason", reason);
}

} // namespace brivel::standin::demo
