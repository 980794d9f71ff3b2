// The stand-in's go-live checklist: the owner's steps with their counts and
// next step, the identity and channel steps following the venue's state,
// and staff refused. Every call goes over loopback through the console's
// REST client.
#include <QJsonArray>
#include <QtTest>

#include "standin/DemoAccounts.h"
#include "standin/Platform.h"
#include "support/SignedIn.h"

using brivel::ApiReply;
using brivel::ApiResult;
using brivel::testing::resultOf;
using brivel::testing::SignedIn;
using namespace brivel::standin;

namespace {

QStringList openSteps(const QJsonObject &setup)
{
    QStringList keys;
    for (const QJsonValue &step : setup.value("steps").toArray())
        if (!step.toObject().value("done").toBool())
            keys << step.toObject().value("key").toString();
    return keys;
}

} // namespace

class TestStandinSetup : public QObject
{
    Q_OBJECT

    QJsonObject setupOf(SignedIn &s)
    {
        const ApiResult r = resultOf(s.api->get(QStringLiteral("/tenant/setup")));
        if (!r.ok)
            qWarning("setup failed: %s", qPrintable(r.error));
        return r.data.toObject();
    }

private slots:
    // The demo venue: a step in every state, one required step left.
    void demoSteps()
    {
        SignedIn s;
        const QJsonObject setup = setupOf(s);
        const QJsonArray steps = setup.value("steps").toArray();
        QCOMPARE(steps.size(), 6);
        QCOMPARE(setup.value("ready").toBool(true), false);
        QCOMPARE(setup.value("completed").toInt(), 3);
        QCOMPARE(setup.value("total").toInt(), 4);
        QCOMPARE(setup.value("next_key").toString(), QStringLiteral("payout_account"));
        QCOMPARE(openSteps(setup), (QStringList{"payout_account", "staff"}));
        bool optionalDone = false, optionalOpen = false;
        for (const QJsonValue &v : steps) {
            const QJsonObject step = v.toObject();
            QVERIFY(!step.value("title").toString().isEmpty());
            QVERIFY(step.value("action_url").toString().startsWith('/'));
            QVERIFY(!step.contains("id"));
            if (!step.value("required").toBool()) {
                optionalDone = optionalDone || step.value("done").toBool();
                optionalOpen = optionalOpen || !step.value("done").toBool();
            }
        }
        QVERIFY(optionalDone && optionalOpen);
    }

    // The identity and channel steps follow the venue; with every required
    // step done the next step is the first open optional one.
    void stepsFollowTheVenue()
    {
        SignedIn s;
        DemoData &d = s.platform->data();
        d.identity = IdentityCheck::UnderReview;
        for (QJsonObject &channel : d.paymentMethods)
            channel["is_active"] = false;
        QJsonObject setup = setupOf(s);
        QCOMPARE(openSteps(setup), (QStringList{"identity", "payment_method", "payout_account", "staff"}));
        QCOMPARE(setup.value("completed").toInt(), 1);
        QCOMPARE(setup.value("next_key").toString(), QStringLiteral("identity"));

        d.identity = IdentityCheck::Verified;
        d.paymentMethods.first()["is_active"] = true;
        for (QJsonObject &step : d.setupSteps)
            if (step.value("key").toString() == QLatin1String("payout_account"))
                step["done"] = true;
        setup = setupOf(s);
        QCOMPARE(setup.value("ready").toBool(), true);
        QCOMPARE(setup.value("completed").toInt(), 4);
        QCOMPARE(setup.value("next_key").toString(), QStringLiteral("staff"));
    }

    void staffAreRefused()
    {
        SignedIn s(demo::kStaffEmail);
        const ApiResult r = resultOf(s.api->get(QStringLiteral("/tenant/setup")));
        QVERIFY(!r.ok);
        QCOMPARE(r.status, 403);
    }
};

QTEST_MAIN(TestStandinSetup)
#include "tst_standin_setup.moc"
