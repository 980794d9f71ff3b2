// The demo venue's go-live checklist, with a step in every state: three
// required steps done, a required one open (the next step), an optional one
// done and an optional one open. The identity step follows the venue's
// identity check and the channel step its active payment channels, so a
// test that undoes either sees its step open again.
#include "standin/demo/Builders.h"

#include <QJsonArray>

namespace brivel::standin {

namespace demo {

// A step is known by its key; it has no id.
SetupStep::SetupStep(const QString &key, const QString &title) : Record(key)
{
    m_record.remove(QStringLiteral("id"));
    set("key", key);
    set("title", title);
    set("body", QString());
    set("done", false);
    set("required", true);
    set("action_label", QString());
    set("action_url", QString());
}

SetupStep &SetupStep::body(const QString &text) { return set("body", text); }
SetupStep &SetupStep::optional() { return set("required", false); }
SetupStep &SetupStep::done() { return set("done", true); }

SetupStep &SetupStep::action(const QString &label, const QString &url)
{
    set("action_label", label);
    return set("action_url", url);
}

} // namespace demo

using namespace demo;

void seedSetup(DemoData &d)
{
    d.setupSteps = {
        SetupStep("identity", "Verify your identity")
            .body("Upload a government ID and take a live selfie so customers know who they are paying.")
            .action("Verify identity", "/tenant/verification")
            .done(),
        SetupStep("listing", "Publish your first entity")
            .body("Add a room, cottage or venue with its photos, rates and the guests it takes.")
            .action("Add entity", "/tenant/entities/new")
            .done(),
        SetupStep("payment_method", "Add a way to get paid")
            .body("Add the GCash, Maya or bank account customers send their payments to.")
            .action("Add a channel", "/tenant/payment-methods")
            .done(),
        SetupStep("payout_account", "Add your payout bank account")
            .body("Velmora transfers the online payments it collects for you to this account, less the platform "
                  "fee. Online checkout stays off until it is added.")
            .action("Add bank account", "/tenant/payouts"),
        SetupStep("site_content", "Tell guests about your venue")
            .body("A short welcome, your house rules and how to find you, shown on your public site.")
            .action("Edit your site", "/tenant/contents")
            .optional()
            .done(),
        SetupStep("staff", "Invite your staff")
            .body("Give your front desk their own sign-in, so they can check guests in and verify payments.")
            .action("Invite staff", "/tenant/staff")
            .optional(),
    };
}

QJsonObject setupRecord(const DemoData &d)
{
    bool activeChannel = false;
    for (const QJsonObject &channel : d.paymentMethods)
        activeChannel = activeChannel || channel.value("is_active").toBool();

    QJsonArray steps;
    int completed = 0;
    int total = 0;
    QString nextRequired;
    QString nextOptional;
    for (QJsonObject step : d.setupSteps) {
        const QString key = step.value("key").toString();
        if (key == QLatin1String("identity"))
            step["done"] = d.identity == IdentityCheck::Verified;
        else if (key == QLatin1String("payment_method"))
            step["done"] = activeChannel;
        const bool done = step.value("done").toBool();
        const bool required = step.value("required").toBool();
        if (required) {
            ++total;
            completed += done ? 1 : 0;
        }
        QString &next = required ? nextRequired : nextOptional;
        if (!done && next.isEmpty())
            next = key;
        steps.append(step);
    }
    return QJsonObject{
        {"steps", steps},
        {"ready", completed == total},
        {"completed", completed},
        {"total", total},
        {"next_key", nextRequired.isEmpty() ? nextOptional : nextRequired},
    };
}

} // namespace brivel::standin
