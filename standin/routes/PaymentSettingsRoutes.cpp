// The payment terms, owner only: "/tenant/payment-settings" GET and PUT.
// The hold is 1 to 720 hours; the instructions and the policy are kept as
// sent, within 2000 and 4000 UTF-8 bytes once trimmed.
#include "standin/Routing.h"

#include <cmath>

namespace brivel::standin {

namespace {

// Reads and replaces the venue's payment terms in the shared demo data. A PUT goes through all its
// checks before the first write, so a refused request leaves the old terms whole. The three
// members must be sent together, as there is no partial update.
constexpr int kMaxHours = 720;
constexpr int kInstructionsBytes = 2000;
constexpr int kPolicyBytes = 4000;

Response save(const Call &call)
{
    const QJsonObject body = call.json();
    const QJsonValue hours = body.value("payment_window_hours");
    const QJsonValue instructions = body.value("payment_instructions");
    const QJsonValue policy = body.value("cancellation_policy");
    const auto invalid = [](const QString &error) {
        return Response::fail(422, error, QStringLiteral("validation_error"));
    };
    // A missing value or a quoted "24" is not a number and is refused, and so is 24.5, which
    // differs from its truncated value. Both 1 and 720 pass.
    if (!hours.isDouble() || hours.toDouble() != std::trunc(hours.toDouble()) || hours.toDouble() < 1
        || hours.toDouble() > kMaxHours)
        return invalid(QStringLiteral("Hold a slot for 1 to 720 hours."));
    if (!instructions.isString() || !policy.isString())
        return invalid(QStringLiteral("payment_instructions and cancellation_policy must be text."));
    // The limit counts UTF-8 bytes, not characters: an accented letter such as "é" takes two.
    if (instructions.toString().trimmed().toUtf8().size() > kInstructionsBytes)
        return invalid(QStringLiteral("The payment instructions are too long (2000 bytes at most)."));
    if (policy.toString().trimmed().toUtf8().size() > kPolicyBytes)
        return invalid(QStringLiteral("The cancellation policy is too long (4000 bytes at most)."));

    // A reference, so the inserts change the shared settings, and the reply shows them as stored.
    QJsonObject &settings = call.data().paymentSettings;
    settings.insert("payment_window_hours", int(hours.toDouble()));
    settings.insert("payment_instructions", instructions);
    settings.insert("cancellation_policy", policy);
    return Response::ok(settings, QStringLiteral("Payment settings saved."));
}

} // namespace

void installPaymentSettingsRoutes(Platform &platform)
{
    Routes(platform)
        .ownerOnly("GET", "/tenant/payment-settings",
                   [](const Call &call) { return Response::ok(call.data().paymentSettings); })
        .ownerOnly("PUT", "/tenant/payment-settings", save);
}

} // namespace brivel::standin
