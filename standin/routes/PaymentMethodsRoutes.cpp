// Payment channels, owner only: "/tenant/payment-methods" (GET lists them in
// display order, POST adds one) and "/tenant/payment-methods/:id" (PUT
// edits one, DELETE removes one, or only hides it when customers have paid
// into it). Until the venue's identity check is done no channel can be added
// or changed; a PUT that only switches a channel off is still taken.
#include "standin/Routing.h"
#include "standin/demo/Builders.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace brivel::standin {

namespace {

// Serves the venue's payment channels from the list in the shared demo data, which the handlers
// change in place. A body for POST or PUT first passes through channelOf(), which either gives a
// complete, trimmed channel or fills in a refusal, so nothing is stored from a body that fails.
// The identity check comes first when adding but last when editing, because an edit has to be
// compared with the stored channel before it is known to be a mere switch-off. Removing does not
// ask for the identity check.
const QStringList kKinds{QStringLiteral("gcash"), QStringLiteral("maya"), QStringLiteral("bank_transfer"),
                         QStringLiteral("other")};
// The members a PUT compares with the stored channel, beside "is_active".
const QStringList kDetails{QStringLiteral("kind"),           QStringLiteral("label"),
                           QStringLiteral("account_name"),   QStringLiteral("account_number"),
                           QStringLiteral("bank_name"),      QStringLiteral("instructions"),
                           QStringLiteral("sort_order")};

Response invalid(const QString &error)
{
    return Response::fail(422, error, QStringLiteral("validation_error"));
}

Response identityRequired()
{
    return Response::fail(403, QStringLiteral("Verify your identity before you add a payment account or change one."),
                          QStringLiteral("identity_verification_required"));
}

// Counts digits alone, because the wallet pattern also lets spaces, plus signs, brackets and
// hyphens through. "+12 (3) 45" matches the pattern but has only 5 digits, so it falls short of
// the 7 required.
int digitsIn(const QString &s)
{
    return int(std::count_if(s.begin(), s.end(), [](QChar c) { return c.isDigit(); }));
}

// The channel a body describes, checked as the platform checks it, with its
// texts trimmed; a refusal when it does not pass.
std::optional<QJsonObject> channelOf(const QJsonObject &body, Response *refusal)
{
    static const QRegularExpression walletNumber(QStringLiteral("^[0-9 +()-]+$"));
    const QString kind = body.value("kind").toString();
    const QString label = body.value("label").toString().trimmed();
    const QString accountName = body.value("account_name").toString().trimmed();
    const QString accountNumber = body.value("account_number").toString().trimmed();
    const QString bankName = body.value("bank_name").toString().trimmed();
    const QString instructions = body.value("instructions").toString().trimmed();
    // This stays a raw JSON value so that a missing or non-numeric sort_order can be told from 0.
    // It is required, while is_active may be left out.
    const QJsonValue order = body.value("sort_order");
    const QJsonValue active = body.value("is_active");

    QString error;
    // The first check that fails gives the message, so a body with several faults reports one at a
    // time. The kind comes first because the bank and wallet checks depend on it.
    if (!kKinds.contains(kind))
        error = QStringLiteral("Choose GCash, Maya, a bank transfer or other.");
    else if (label.isEmpty() || accountName.isEmpty() || accountNumber.isEmpty())
        error = QStringLiteral("A name, the account name and the account number are required.");
    else if (kind == QLatin1String("bank_transfer") && bankName.isEmpty())
        error = QStringLiteral("Name the bank.");
    else if ((kind == QLatin1String("gcash") || kind == QLatin1String("maya"))
             && (!walletNumber.match(accountNumber).hasMatch() || digitsIn(accountNumber) < 7))
        error = QStringLiteral("That is not a mobile number.");
    else if (label.size() > 120 || accountName.size() > 255 || accountNumber.size() > 64 || bankName.size() > 255)
        error = QStringLiteral("One of the names or numbers is too long.");
    else if (instructions.toUtf8().size() > 1000)
        error = QStringLiteral("The instructions are too long (1000 bytes at most).");
    else if (!order.isDouble() || order.toDouble() != std::trunc(order.toDouble()) || order.toDouble() < 0
             || order.toDouble() > 999)
        error = QStringLiteral("sort_order must be a whole number from 0 to 999.");
    else if (!active.isUndefined() && !active.isBool())
        error = QStringLiteral("is_active must be true or false.");
    // The refusal is written only on this path, so callers may read it only when no channel comes
    // back.
    if (!error.isEmpty()) {
        *refusal = invalid(error);
        return std::nullopt;
    }
    // The bank name is dropped for kinds other than a bank transfer. An absent is_active counts as
    // true, on an edit too, so a PUT that should leave a channel hidden must send false.
    return QJsonObject{
        {"kind", kind},
        {"label", label},
        {"account_name", accountName},
        {"account_number", accountNumber},
        {"bank_name", kind == QLatin1String("bank_transfer") ? bankName : QString()},
        {"instructions", instructions},
        {"is_active", active.isUndefined() ? true : active.toBool()},
        {"sort_order", int(order.toDouble())},
    };
}

// Whether `next` only switches `stored` off: every detail unchanged, and
// not shown to customers.
bool onlySwitchesOff(const QJsonObject &stored, const QJsonObject &next)
{
    // Both sides hold trimmed values in the same form, so extra spaces in the request do not count
    // as a change. One differing detail is enough to need the identity check.
    for (const QString &key : kDetails) {
        if (stored.value(key) != next.value(key))
            return false;
    }
    return !next.value("is_active").toBool();
}

QString nextId(const DemoData &d)
{
    // Starting at 100 makes pm_101 the first id of an empty list. With pm_102 and pm_104 present
    // the result is pm_105: the highest number counts, not the length of the list. An id without a
    // number after its first three characters reads as 0 and has no effect.
    int last = 100;
    for (const QJsonObject &m : d.paymentMethods)
        last = qMax(last, m.value("id").toString().mid(3).toInt());
    return QStringLiteral("pm_%1").arg(last + 1);
}

Response list(const Call &call)
{
    // Sorts a copy, so the stored order stays as it was. The stable sort keeps channels with an
    // equal sort_order in that stored order.
    QList<QJsonObject> methods = call.data().paymentMethods;
    std::stable_sort(methods.begin(), methods.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("sort_order").toInt() < b.value("sort_order").toInt();
    });
    QJsonArray out;
    for (const QJsonObject &m : methods)
        out.append(m);
    return Response::ok(out);
}

Response add(const Call &call)
{
    DemoData &d = call.data();
    // Asked before the body is read, so an unverified venue gets this refusal even for a malformed
    // channel.
    if (d.identity != IdentityCheck::Verified)
        return identityRequired();
    Response refusal;
    const std::optional<QJsonObject> channel = channelOf(call.json(), &refusal);
    if (!channel)
        return refusal;
    QJsonObject record = *channel;
    record.insert("id", nextId(d));
    d.paymentMethods.append(record);
    return Response::ok(record, QStringLiteral("Channel added."));
}

Response edit(const Call &call)
{
    DemoData &d = call.data();
    QJsonObject *stored = findById(d.paymentMethods, call.param("id"));
    if (!stored)
        return notFound(QStringLiteral("Payment channel"));
    Response refusal;
    const std::optional<QJsonObject> channel = channelOf(call.json(), &refusal);
    if (!channel)
        return refusal;
    // The body has passed the full validation by now, so even a switch-off must send all the
    // required details, not just is_active.
    if (d.identity != IdentityCheck::Verified && !onlySwitchesOff(*stored, *channel))
        return identityRequired();
    // Overwrites the members one by one instead of replacing the object, because the checked
    // channel has no id and the stored one must keep its own.
    for (auto it = channel->begin(); it != channel->end(); ++it)
        stored->insert(it.key(), it.value());
    return Response::ok(*stored, QStringLiteral("Channel saved."));
}

Response remove(const Call &call)
{
    DemoData &d = call.data();
    const QString id = call.param("id");
    QJsonObject *stored = findById(d.paymentMethods, id);
    if (!stored)
        return notFound(QStringLiteral("Payment channel"));
    // Here the reply is the whole channel, now hidden, while a real removal answers with the id
    // alone. A client can tell from this whether to keep the row.
    if (d.paymentMethodsWithPayments.contains(id)) {
        stored->insert("is_active", false);
        return Response::ok(*stored, QStringLiteral("Channel hidden: customers have paid into it, so it is kept."));
    }
    // Removal can move the list's elements, so the stored pointer must not be used after this; the
    // reply uses the copied id.
    d.paymentMethods.removeIf([&](const QJsonObject &m) { return m.value("id").toString() == id; });
    return Response::ok(QJsonObject{{"id", id}}, QStringLiteral("Channel removed."));
}

} // namespace

void installPaymentMethodsRoutes(Platform &platform)
{
    Routes(platform)
        .ownerOnly("GET", "/tenant/payment-methods", list)
        .ownerOnly("POST", "/tenant/payment-methods", add)
        .ownerOnly("PUT", "/tenant/payment-methods/:id", edit)
        .ownerOnly("DELETE", "/tenant/payment-methods/:id", remove);
}

} // namespace brivel::standin
