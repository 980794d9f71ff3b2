// The stand-in's money routes: payment channels with the platform's checks,
// the identity gate and the "hidden" rule of a removal; the payment terms
// and their limits; the identity check in its three states; the revenue
// summary and what a sent refund does to it. Every call goes over loopback
// through the console's REST client.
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

// A complete, valid channel body.
QJsonObject channel(const QString &kind = QStringLiteral("gcash"))
{
    // The bank name depends on the kind, so both wallets and banks get a valid body. The kind
    // itself is not checked, which lets a test pass an unknown one and have nothing else wrong.
    return QJsonObject{{"kind", kind},
                       {"label", "GCash (bar)"},
                       {"account_name", "Jun Villareal"},
                       {"account_number", "0917 222 3344"},
                       {"bank_name", kind == QLatin1String("bank_transfer") ? "Metrobank" : ""},
                       {"instructions", ""},
                       {"is_active", true},
                       {"sort_order", 3}};
}

// Takes the object by value, so the caller's copy stays as it was. An existing key is replaced,
// and calls can be nested to change several fields.
QJsonObject with(QJsonObject o, const QString &key, const QJsonValue &value)
{
    o.insert(key, value);
    return o;
}

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well as
// the content. A row without an id shows up as an empty string instead of being skipped.
QStringList idsOf(const QJsonArray &rows)
{
    QStringList ids;
    for (const QJsonValue &row : rows)
        ids << row.toObject().value("id").toString();
    return ids;
}

} // namespace

class TestStandinMoney : public QObject
{
    Q_OBJECT
    std::unique_ptr<SignedIn> s;

    // Reads the list through the API, not from the platform's data, so the tests see the order and
    // the fields that a client gets.
    QJsonArray channels()
    {
        return resultOf(s->api->get("/tenant/payment-methods")).data.toArray();
    }

private slots:
    // A new platform and sign-in for each test and data row. The tests count on this: they expect
    // the five seeded channels, pm_101 to pm_105, whatever an earlier row added or removed.
    void init() { s = std::make_unique<SignedIn>(); }
    void cleanup() { s.reset(); }

    // Staff are refused every money call but none is refused to the owner.
    void ownerOnly_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("channels") << QByteArray("GET") << "/tenant/payment-methods";
        QTest::newRow("add channel") << QByteArray("POST") << "/tenant/payment-methods";
        QTest::newRow("edit channel") << QByteArray("PUT") << "/tenant/payment-methods/pm_103";
        QTest::newRow("remove channel") << QByteArray("DELETE") << "/tenant/payment-methods/pm_103";
        QTest::newRow("terms") << QByteArray("GET") << "/tenant/payment-settings";
        QTest::newRow("save terms") << QByteArray("PUT") << "/tenant/payment-settings";
        QTest::newRow("verification") << QByteArray("GET") << "/tenant/verification";
        QTest::newRow("revenue") << QByteArray("GET") << "/tenant/revenue";
    }
    void ownerOnly()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        // A second session with its own platform, signed in as staff. The count at the end must
        // therefore be read from this platform and not from the one in s.
        SignedIn staff(brivel::standin::demo::kStaffEmail);
        // What is not GET, POST or PUT is sent as DELETE. The row that saves the terms also sends
        // a channel body, which has no payment terms in it. It still expects 403 and not 422, so
        // the role must be checked before the body is.
        ApiReply *reply = method == "GET"    ? staff.api->get(path)
                          : method == "POST" ? staff.api->post(path, channel())
                          : method == "PUT"  ? staff.api->put(path, channel())
                                             : staff.api->del(path);
        const ApiResult r = resultOf(reply);
        QCOMPARE(r.status, 403);
        QVERIFY(!r.ok);
        QCOMPARE(staff.platform->data().paymentMethods.size(), 5);   // nothing changed
    }

    // The list in display order, every record with the nine members the
    // console reads: bank accounts and wallets, shown and hidden.
    void channelsList()
    {
        const QJsonArray rows = channels();
        QCOMPARE(idsOf(rows), (QStringList{"pm_101", "pm_102", "pm_103", "pm_104", "pm_105"}));
        QSet<QString> kinds;
        int hidden = 0;
        for (const QJsonValue &v : rows) {
            const QJsonObject m = v.toObject();
            // keys() returns the names in alphabetical order, so the list is written that way. The
            // match is exact: an extra member fails the test just as a missing one does.
            QCOMPARE(m.keys(), (QStringList{"account_name", "account_number", "bank_name", "id", "instructions",
                                            "is_active", "kind", "label", "sort_order"}));
            QVERIFY(m.value("is_active").isBool());
            QVERIFY(m.value("sort_order").isDouble());
            kinds << m.value("kind").toString();
            // Counts the channels that are switched off. They stay in this list, and the two
            // expected below are among the five rows.
            hidden += m.value("is_active").toBool() ? 0 : 1;
            if (m.value("kind").toString() != QLatin1String("bank_transfer"))
                QCOMPARE(m.value("bank_name").toString(), QString());
        }
        // Five rows but four kinds, so one kind occurs twice. A set ignores that and the order.
        QCOMPARE(kinds, (QSet<QString>{"gcash", "maya", "bank_transfer", "other"}));
        QCOMPARE(hidden, 2);

        // A new channel takes its place by its display order.
        const ApiResult added = resultOf(s->api->post("/tenant/payment-methods", with(channel(), "sort_order", 1)));
        QVERIFY2(added.ok, qPrintable(added.error));
        QCOMPARE(added.data.toObject().value("id").toString(), QStringLiteral("pm_106"));
        // The new channel has the highest id but stands third, after pm_102 and before pm_103, so
        // the display order decides its place and not the time it was added.
        QCOMPARE(idsOf(channels()), (QStringList{"pm_101", "pm_102", "pm_106", "pm_103", "pm_104", "pm_105"}));
    }

    void channelChecks_data()
    {
        // Each refused row differs from an accepted body in one field, so a 422 can be traced to
        // that field.
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("valid wallet") << channel() << 200;
        QTest::newRow("valid bank") << channel("bank_transfer") << 200;
        QTest::newRow("unknown kind") << channel("paypal") << 422;
        QTest::newRow("blank label") << with(channel(), "label", "   ") << 422;
        QTest::newRow("no account name") << with(channel(), "account_name", "") << 422;
        QTest::newRow("bank without its name") << with(channel("bank_transfer"), "bank_name", " ") << 422;
        QTest::newRow("wallet number with a letter") << with(channel(), "account_number", "0917 A22 3344") << 422;
        // Seven characters with the space, but six digits. The default number also has spaces and
        // is accepted, so spaces as such are not the reason for a refusal.
        QTest::newRow("wallet number of 6 digits") << with(channel(), "account_number", "123 456") << 422;
        // The letters, slash and dash would be refused for a wallet. The digit rules depend on the
        // kind, so they must not be applied to bank accounts.
        QTest::newRow("bank number takes anything") << with(channel("bank_transfer"), "account_number", "BDO/77-x") << 200;
        QTest::newRow("label of 121") << with(channel(), "label", QString(121, 'a')) << 422;
        QTest::newRow("instructions of 1001 bytes") << with(channel(), "instructions", QString(1001, 'a')) << 422;
        // This row and the next three fix the display order as a whole number, not negative and
        // below 1000. The text "3" is refused and not converted.
        QTest::newRow("order 1000") << with(channel(), "sort_order", 1000) << 422;
        QTest::newRow("order -1") << with(channel(), "sort_order", -1) << 422;
        QTest::newRow("order 2.5") << with(channel(), "sort_order", 2.5) << 422;
        QTest::newRow("order as text") << with(channel(), "sort_order", "3") << 422;
        QTest::newRow("active as text") << with(channel(), "is_active", "yes") << 422;
    }
    void channelChecks()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        const ApiResult added = resultOf(s->api->post("/tenant/payment-methods", body));
        QCOMPARE(added.status, status);
        // An accepted body adds a sixth channel and a refused one leaves five, so a refusal must
        // come before anything is stored.
        QCOMPARE(s->platform->data().paymentMethods.size(), status == 200 ? 6 : 5);
        // The same body goes to an existing channel, so adding and editing have to apply the same
        // rules. A check put into one route alone fails here.
        const ApiResult edited = resultOf(s->api->put("/tenant/payment-methods/pm_103", body));
        QCOMPARE(edited.status, status);
        if (status != 200)
            QCOMPARE(edited.code, QStringLiteral("validation_error"));
    }

    // Texts are kept trimmed, and a wallet keeps no bank name.
    void editKeepsTheChannelClean()
    {
        QJsonObject body = with(channel(), "label", "  GCash (pool bar)  ");
        // The kind is still gcash, so this bank name is accepted with the request but must be
        // empty in what is stored. It is not a validation error.
        body.insert("bank_name", "BPI");
        const ApiResult r = resultOf(s->api->put("/tenant/payment-methods/pm_101", body));
        QVERIFY2(r.ok, qPrintable(r.error));
        const QJsonObject stored = r.data.toObject();
        QCOMPARE(stored.value("id").toString(), QStringLiteral("pm_101"));
        QCOMPARE(stored.value("label").toString(), QStringLiteral("GCash (pool bar)"));
        QCOMPARE(stored.value("bank_name").toString(), QString());
        // The body is valid, so the unknown id is the one possible reason for the refusal.
        QCOMPARE(resultOf(s->api->put("/tenant/payment-methods/pm_999", channel())).status, 404);
    }

    // A channel customers have paid into is only hidden; any other goes.
    void removal()
    {
        const ApiResult used = resultOf(s->api->del("/tenant/payment-methods/pm_101"));
        QVERIFY(used.ok);
        QVERIFY(used.message.contains(QLatin1String("hidden")));
        const ApiResult unused = resultOf(s->api->del("/tenant/payment-methods/pm_103"));
        QVERIFY(unused.ok);
        // Ignores case, unlike the check for pm_101, so a message that began with "Hidden" would
        // be caught too.
        QVERIFY(!unused.message.contains(QLatin1String("hidden"), Qt::CaseInsensitive));
        const QJsonArray rows = channels();
        // Just pm_103 is gone. The hidden pm_101 keeps its first place and is now inactive, as the
        // next line checks.
        QCOMPARE(idsOf(rows), (QStringList{"pm_101", "pm_102", "pm_104", "pm_105"}));
        QCOMPARE(rows.first().toObject().value("is_active").toBool(), false);
        // Removing a channel a second time is an error and not a silent success.
        QCOMPARE(resultOf(s->api->del("/tenant/payment-methods/pm_103")).status, 404);
    }

    void identityStates_data()
    {
        // The state travels as an int and is cast back in the test, so the enum needs no
        // registration as a meta type. The empty QJsonValue in the last row is null and stands for
        // no current check at all.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QJsonValue>("currentStatus");
        QTest::newRow("verified") << int(IdentityCheck::Verified) << true << QJsonValue("approved");
        QTest::newRow("under review") << int(IdentityCheck::UnderReview) << false << QJsonValue("pending");
        QTest::newRow("not verified") << int(IdentityCheck::NotVerified) << false << QJsonValue();
    }
    // The gate: while the check is not done, adding and changing a channel
    // is refused with the gate's code, switching one off is not, and
    // removing one still works.
    void identityStates()
    {
        QFETCH(int, state);
        QFETCH(bool, verified);
        QFETCH(QJsonValue, currentStatus);
        // Set directly in the platform's data, and before the first request, because the answers
        // below depend on it.
        s->platform->data().identity = IdentityCheck(state);
        const QJsonObject v = resultOf(s->api->get("/tenant/verification")).data.toObject();
        QCOMPARE(v.value("required").toBool(), true);
        QCOMPARE(v.value("verified").toBool(), verified);
        // With no check on record, "current" must be null and not an object with an empty status.
        if (currentStatus.isNull())
            QVERIFY(v.value("current").isNull());
        else
            QCOMPARE(v.value("current").toObject().value("status"), currentStatus);

        const QJsonObject stored = channels().at(2).toObject();   // pm_103, shown
        // Guards the fixed index above: if the seeded order changes, the test stops here and does
        // not go on to edit another channel.
        QCOMPARE(stored.value("id").toString(), QStringLiteral("pm_103"));
        // Differs from the stored channel in is_active alone. That is what makes it a pure
        // switch-off, the one edit that passes while the check is not done.
        QJsonObject switchedOff = stored;
        switchedOff.remove("id");
        switchedOff.insert("is_active", false);
        QJsonObject renamed = stored;
        renamed.insert("label", "Maya (new)");

        const ApiResult add = resultOf(s->api->post("/tenant/payment-methods", channel()));
        const ApiResult rename = resultOf(s->api->put("/tenant/payment-methods/pm_103", renamed));
        // Switching off does not excuse another change sent with it. Without this case, a new
        // label could pass the gate by being sent with is_active set to false.
        const ApiResult renameAndHide =
            resultOf(s->api->put("/tenant/payment-methods/pm_103", with(renamed, "is_active", false)));
        QCOMPARE(add.ok, verified);
        QCOMPARE(rename.ok, verified);
        QCOMPARE(renameAndHide.ok, verified);
        if (!verified) {
            for (const ApiResult &r : {add, rename, renameAndHide}) {
                QCOMPARE(r.status, 403);
                QCOMPARE(r.code, QStringLiteral("identity_verification_required"));
                QVERIFY(!r.error.isEmpty());
            }
            // The refused edits left pm_103 as it was, so this body still differs from it in
            // is_active alone. If one of them had been stored, the old label here would count as a
            // change and be refused.
            const ApiResult off = resultOf(s->api->put("/tenant/payment-methods/pm_103", switchedOff));
            QVERIFY2(off.ok, qPrintable(off.error));
            QCOMPARE(off.data.toObject().value("is_active").toBool(), false);
            // Back on is a change the gate holds.
            const ApiResult on = resultOf(s->api->put("/tenant/payment-methods/pm_103", with(switchedOff, "is_active", true)));
            QCOMPARE(on.code, QStringLiteral("identity_verification_required"));
            // Comes last because it takes pm_103 away, and the edits above need it.
            QVERIFY(resultOf(s->api->del("/tenant/payment-methods/pm_103")).ok);
        }
    }

    void terms_data()
    {
        // Hours are a JSON value and not an int, so rows can send text and a fraction. Both must
        // be refused as they are, not converted or rounded.
        QTest::addColumn<QJsonValue>("hours");
        QTest::addColumn<QString>("instructions");
        QTest::addColumn<QString>("policy");
        QTest::addColumn<int>("status");
        const QString peso = QString::fromUtf8("₱");
        QTest::newRow("one hour") << QJsonValue(1) << "" << "" << 200;
        QTest::newRow("720 hours") << QJsonValue(720) << "" << "" << 200;
        QTest::newRow("0 hours") << QJsonValue(0) << "" << "" << 422;
        QTest::newRow("721 hours") << QJsonValue(721) << "" << "" << 422;
        QTest::newRow("hours as text") << QJsonValue("24") << "" << "" << 422;
        QTest::newRow("half an hour more") << QJsonValue(24.5) << "" << "" << 422;
        // The peso sign is one character but three bytes in UTF-8: 666 of them make 1998 bytes,
        // and "ab" brings that to 2000. The four blanks around the text would make 2004, so the
        // limit is measured on the trimmed text.
        QTest::newRow("instructions of 2000 bytes and blanks")
            << QJsonValue(24) << "  " + QString(666, peso.at(0)) + "ab  " << "" << 200;
        // 667 signs of three bytes make 2001. A limit that counted characters would see 667 and
        // let this through.
        QTest::newRow("instructions of 2001 bytes") << QJsonValue(24) << QString(667, peso.at(0)) << "" << 422;
        QTest::newRow("policy of 4000 bytes") << QJsonValue(24) << "" << QString(4000, 'p') << 200;
        QTest::newRow("policy of 4001 bytes") << QJsonValue(24) << "" << QString(4001, 'p') << 422;
    }
    void terms()
    {
        QFETCH(QJsonValue, hours);
        QFETCH(QString, instructions);
        QFETCH(QString, policy);
        QFETCH(int, status);
        const QJsonObject before = resultOf(s->api->get("/tenant/payment-settings")).data.toObject();
        // No row sends 12, so an accepted save always changes the stored value and cannot pass by
        // doing nothing.
        QCOMPARE(before.value("payment_window_hours").toInt(), 12);
        QVERIFY(!before.value("default_cancellation_policy").toString().isEmpty());

        const ApiResult r = resultOf(s->api->put("/tenant/payment-settings",
                                                 QJsonObject{{"payment_window_hours", hours},
                                                             {"payment_instructions", instructions},
                                                             {"cancellation_policy", policy}}));
        QCOMPARE(r.status, status);
        const QJsonObject after = resultOf(s->api->get("/tenant/payment-settings")).data.toObject();
        if (status == 200) {
            QCOMPARE(after.value("payment_window_hours"), hours);
            // Compared with the blanks still in place: trimming is used for measuring the length
            // and not for storing, unlike the label of a channel.
            QCOMPARE(after.value("payment_instructions").toString(), instructions);   // as sent
            QCOMPARE(after.value("cancellation_policy").toString(), policy);
            // The default policy is separate from the venue's own and must not be overwritten by a
            // save, even when the policy sent is empty.
            QCOMPARE(after.value("default_cancellation_policy"), before.value("default_cancellation_policy"));
        } else {
            // Compares the whole object: one bad field refuses the save, and the valid fields sent
            // with it must not be stored either.
            QCOMPARE(after, before);
        }
    }

    // Four numbers, lowered by a refund the venue sent.
    void revenue()
    {
        const QJsonObject first = resultOf(s->api->get("/tenant/revenue")).data.toObject();
        QCOMPARE(first.keys(), (QStringList{"collected_direct", "pending_payout", "total_paid", "total_payouts"}));
        for (const QJsonValue &v : first)
            QVERIFY(v.isDouble());
        // The total is the sum of the other three. The refund below keeps that true, because it
        // lowers the total and one of the parts by the same amount.
        QCOMPARE(first.value("total_paid").toDouble(),
                 first.value("collected_direct").toDouble() + first.value("total_payouts").toDouble()
                     + first.value("pending_payout").toDouble());

        // Recorded straight in the platform's data, without a refund request. The 2100 must come
        // off the total and the directly collected money, while the two payout figures stay as
        // they were.
        recordRefundPaid(s->platform->data(), 2100);
        const QJsonObject after = resultOf(s->api->get("/tenant/revenue")).data.toObject();
        QCOMPARE(after.value("total_paid").toDouble(), first.value("total_paid").toDouble() - 2100);
        QCOMPARE(after.value("collected_direct").toDouble(), first.value("collected_direct").toDouble() - 2100);
        QCOMPARE(after.value("total_payouts"), first.value("total_payouts"));
        QCOMPARE(after.value("pending_payout"), first.value("pending_payout"));
    }
};

// Supplies main() with a Qt application, whose event loop the network replies need in order to
// finish.
QTEST_MAIN(TestStandinMoney)
#include "tst_standin_money.moc"
