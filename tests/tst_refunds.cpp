// The refunds list: the display keys of a refund, the tabs, the payment
// channels of the settle form and the proof links of sent refunds, against
// the stand-in's demo venue.
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

#include "api/ApiPath.h"
#include "controllers/MoneyController.h"
#include "controllers/RefundsController.h"
#include "tests/support/Answers.h"
#include "tests/support/Records.h"
#include "tests/support/SignedIn.h"

using namespace brivel;
using brivel::standin::Request;
using brivel::standin::Response;
using brivel::standin::Script;
using brivel::testing::rec;

namespace {

// Amounts without a currency are expected with this sign straight before the figure, while a named
// currency such as USD comes as its code and a space.
const QString kPeso = QStringLiteral("\u20b1");

} // namespace

class TestRefunds : public QObject
{
    Q_OBJECT
    std::unique_ptr<testing::SignedIn> s;

private slots:
    // Qt Test runs this before every test function and again before every data row, so scripts,
    // delays, routes and counted requests never carry over. A controller local to a test is gone
    // before cleanup() drops the session whose api pointer it holds.
    void init() { s = std::make_unique<testing::SignedIn>(); }
    void cleanup() { s.reset(); }

    void decoration_data()
    {
        // The rows below fill these columns by position, so a new column needs a value at the same
        // place in each row, and its name must match the one QTEST uses in decoration().
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("status");      // _statusLabel
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("policy");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("platform");
        QTest::addColumn<bool>("showProof");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("cancelled");

        // Missing or null amounts are expected as this text, not as an empty string.
        const QString zero = kPeso + "0.00";
        const QString owed = kPeso + "1,500.00";
        // Without a status the label is empty and the tone falls back to gray. With no policy
        // amount there is nothing to record yet, so the action asks for a decision.
        QTest::newRow("no keys") << rec("{}") << "" << "gray" << "Refundable under your policy" << zero << zero
                                 << zero << false << false << "Decide on this refund" << "";
        // No amount has been sent, so the figure repeats the policy amount, and a policy amount
        // above zero turns the action into recording. The time moves from UTC to GMT+8: 06:07
        // becomes 2:07 PM.
        QTest::newRow("owed")
            << rec(R"({"status":"pending","policy_amount":1500,"amount_paid":3000,"cancelled_at":"2025-03-05T06:07:00Z"})")
            << "You owe this" << "amber" << "Refundable under your policy" << owed << owed << kPeso + "3,000.00"
            << false << false << "Record this refund" << "Mar 5, 2025, 2:07 PM";
        QTest::newRow("amount null is no amount")
            << rec(R"({"status":"pending","policy_amount":1500,"amount":null})") << "You owe this" << "amber"
            << "Refundable under your policy" << owed << owed << zero << false << false << "Record this refund" << "";
        // Once there is an amount it wins over the policy: the figure is 1,400.00 while the policy
        // still reads 1,500.00. A completed refund that the platform does not owe also offers its
        // proof.
        QTest::newRow("sent, less than the policy")
            << rec(R"({"status":"completed","policy_amount":1500,"amount":1400,"amount_paid":3000})") << "Refunded"
            << "green" << "You refunded" << kPeso + "1,400.00" << owed << kPeso + "3,000.00" << false << true
            << "Record this refund" << "";
        // Zero must not be taken for a missing amount. A plain truth test on the value would fall
        // back to the policy and show 1,500.00 as refunded.
        QTest::newRow("amount zero is an amount")
            << rec(R"({"status":"completed","policy_amount":1500,"amount":0})") << "Refunded" << "green"
            << "You refunded" << zero << owed << zero << false << true << "Record this refund" << "";
        // The currency applies to all three figures, each padded to two decimals, so 12.5 reads
        // USD 12.50.
        QTest::newRow("dollars")
            << rec(R"({"status":"declined","currency":"USD","policy_amount":12.5,"amount_paid":25})") << "Declined"
            << "red" << "Refundable under your policy" << "USD 12.50" << "USD 12.50" << "USD 25.00" << false << false
            << "Record this refund" << "";
        // The status is completed as in the rows above, but owed_by hides the proof.
        QTest::newRow("sent, held by the platform")
            << rec(R"({"status":"completed","owed_by":"platform","policy_amount":800,"amount":800})") << "Refunded"
            << "green" << "You refunded" << kPeso + "800.00" << kPeso + "800.00" << zero << true << false
            << "Record this refund" << "";
        // The owner is matched with regard to case. "Platform" counts as any other value, so the
        // proof stays on offer.
        QTest::newRow("Platform is not the platform")
            << rec(R"({"status":"completed","owed_by":"Platform"})") << "Refunded" << "green" << "You refunded"
            << zero << zero << zero << false << true << "Decide on this refund" << "";
        // A negative policy amount keeps its sign after the currency sign and is not above zero,
        // so the action is still to decide.
        QTest::newRow("failed with the platform")
            << rec(R"({"status":"failed","owed_by":"platform","policy_amount":-5})") << "With Velmora" << "purple"
            << "Refundable under your policy" << kPeso + "-5.00" << kPeso + "-5.00" << zero << true << false
            << "Decide on this refund" << "";
        // A date that cannot be read gives an empty text and does not disturb the other keys.
        QTest::newRow("not due, odd date")
            << rec(R"({"status":"not_required","cancelled_at":"yesterday"})") << "No refund due" << "gray"
            << "Refundable under your policy" << zero << zero << zero << false << false << "Decide on this refund" << "";
        // Figures that are no figures are shown as none, never as ₱0.00 or
        // ₱1.00; numeric text is its number.
        QTest::newRow("amounts that are no figures")
            << rec(R"({"status":"completed","policy_amount":"1,500","amount":true,"amount_paid":{"v":1}})")
            << "Refunded" << "green" << "You refunded" << QString::fromUtf8("—") << QString::fromUtf8("—")
            << QString::fromUtf8("—") << false << true << "Decide on this refund" << "";
        // "1500" and "3000.00" give the same texts as the numbers 1500 and 3000, and the numeric
        // text also counts as above zero for the action. The thousands comma in the row before is
        // what makes "1,500" no figure.
        QTest::newRow("amounts as numeric text")
            << rec(R"({"status":"pending","policy_amount":"1500","amount_paid":"3000.00"})") << "You owe this"
            << "amber" << "Refundable under your policy" << owed << owed << kPeso + "3,000.00" << false << false
            << "Record this refund" << "";
        // A status without a label of its own is shown as it came, in gray, so a new one from the
        // platform stays visible.
        QTest::newRow("unknown status")
            << rec(R"({"status":"on_hold"})") << "on_hold" << "gray" << "Refundable under your policy" << zero << zero
            << zero << false << false << "Decide on this refund" << "";
    }
    void decoration()
    {
        QFETCH(QVariantMap, record);
        const QVariantMap d = RefundsController::decorate(record);
        QTEST(d.value("_statusLabel").toString(), "status");
        QTEST(d.value("_statusTone").toString(), "tone");
        QTEST(d.value("_caption").toString(), "caption");
        QTEST(d.value("_figure").toString(), "figure");
        QTEST(d.value("_policy").toString(), "policy");
        QTEST(d.value("_paid").toString(), "paid");
        QTEST(d.value("_isPlatform").toBool(), "platform");
        QTEST(d.value("_showProof").toBool(), "showProof");
        QTEST(d.value("_actionLabel").toString(), "action");
        QTEST(d.value("_cancelled").toString(), "cancelled");
        // None of the rows carries a settler, so the key has to be absent, not merely empty.
        QVERIFY(!d.contains("_settler"));
        for (auto it = record.constBegin(); it != record.constEnd(); ++it)
            QCOMPARE(d.value(it.key()), it.value());   // the record is kept whole
    }

    // The settle form's two figures come as numbers, read by the one rule of
    // every money field: a figure, numeric text, 0 when missing; absent when
    // the value is no figure.
    void settleFiguresAsNumbers()
    {
        // The text "1500.5" and the number 3000 both have to come out as plain numbers, without
        // currency sign or grouping.
        const QVariantMap read = RefundsController::decorate(rec(R"({"policy_amount":"1500.5","amount_paid":3000})"));
        QCOMPARE(read.value("_policyAmount"), QVariant(1500.5));
        QCOMPARE(read.value("_paidAmount"), QVariant(3000.0));
        // One key is absent and the other is null; both count as missing and give 0.
        const QVariantMap missing = RefundsController::decorate(rec(R"({"amount_paid":null})"));
        QCOMPARE(missing.value("_policyAmount"), QVariant(0.0));
        QCOMPARE(missing.value("_paidAmount"), QVariant(0.0));
        // The record brings its own _policyAmount and _paidAmount. Leaving them unset is not
        // enough: decorate has to remove them, or the form would be given 7 and 8 as if they had
        // been read from the amounts.
        const QVariantMap none = RefundsController::decorate(rec(R"({"policy_amount":"1,500","amount_paid":true,
                                                                     "_policyAmount":7,"_paidAmount":8})"));
        QVERIFY(!none.contains("_policyAmount"));
        QVERIFY(!none.contains("_paidAmount"));
    }

    // Who closed a refund, with the refund's own channel line when it was sent.
    void settler_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("verb");     // empty: no _settler
        QTest::addColumn<QString>("method");

        // The settler holds a method_label and a reference_no of its own. They are there to be
        // ignored: if "Own" or "Own-1" turned up in the method line, it would have been read from
        // the settler and not from the refund.
        const char *who = R"("settler":{"name":"Andrea Reyes","role":"tenant_admin","at":"2025-03-05T06:30:07Z",
                             "ip":"203.0.113.9","user_agent":"Brivel/0.3.0","method_label":"Own","reference_no":"Own-1"})";
        // Puts the settler and the row's fields into one object. The fields come without braces
        // and must not be empty, since a comma is written before them.
        const auto with = [&](const char *fields) { return rec(QByteArray("{") + who + "," + fields + "}"); };
        QTest::newRow("sent: channel, reference and date")
            << with(R"("status":"completed","method_label":"GCash","reference_no":"7013 552","sent_on":"2025-03-05")")
            << "Refund sent" << "GCash · ref 7013 552 · sent 2025-03-05";
        QTest::newRow("sent: channel and date")
            << with(R"("status":"completed","method_label":"GCash","sent_on":"2025-03-05")") << "Refund sent"
            << "GCash · sent 2025-03-05";
        QTest::newRow("sent: reference alone")
            << with(R"("status":"completed","reference_no":"R-9","sent_on":"2025-03-05")") << "Refund sent"
            << " · ref R-9 · sent 2025-03-05";
        // A date alone makes no line; it takes a channel or a reference for the date to be added.
        QTest::newRow("sent: only a date") << with(R"("status":"completed","sent_on":"2025-03-05")") << "Refund sent"
                                           << "";
        // The channel line belongs to money that was sent, so a declined refund drops it even
        // though the record has both parts.
        QTest::newRow("declined keeps no channel")
            << with(R"("status":"declined","method_label":"GCash","reference_no":"R-9")") << "Refund declined" << "";
        // A failed refund gets the same verb as a declined one and loses its channel as well.
        QTest::newRow("failed") << with(R"("status":"failed","method_label":"GCash")") << "Refund declined" << "";
        // Null and an empty object, in the next row, both mean that nobody is known to have closed
        // the refund, even when it is completed.
        QTest::newRow("settler null") << rec(R"({"status":"completed","settler":null})") << "" << "";
        QTest::newRow("settler empty") << rec(R"({"status":"completed","settler":{}})") << "" << "";
    }
    void settler()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QString, verb);
        const QVariantMap d = RefundsController::decorate(record);
        // The verb column doubles as the flag for the key: an empty verb means that _settler must
        // not exist, and then there is nothing further to compare.
        QCOMPARE(d.contains("_settler"), !verb.isEmpty());
        if (verb.isEmpty())
            return;
        const QVariantMap p = d.value("_settler").toMap();
        QCOMPARE(p.value("verb").toString(), verb);
        QTEST(p.value("method").toString(), "method");
        // The reference already stands in the method line, so this field stays empty even in the
        // rows whose refund has one.
        QCOMPARE(p.value("reference").toString(), QString());
        // The role tenant_admin is shown with a space in place of the underscore.
        QCOMPARE(p.value("label").toString(), QStringLiteral("Andrea Reyes (tenant admin)"));
        QCOMPARE(p.value("ip").toString(), QStringLiteral("203.0.113.9"));
        QCOMPARE(p.value("device").toString(), QStringLiteral("Brivel/0.3.0"));
        // Unlike _cancelled, the stamp shows seconds and names its zone: 06:30:07 UTC is 2:30:07
        // PM GMT+8.
        QCOMPARE(p.value("stamp").toString(), QStringLiteral("Mar 5, 2025, 2:30:07 PM GMT+8"));
    }

    void tabsAndQuery()
    {
        RefundsController refunds(s->api.get());
        QCOMPARE(refunds.tab(), QStringLiteral("pending"));
        // "declined" is a status but no tab, and "Pending" differs from a tab in case alone. Both
        // are ignored: the tab stays and no request goes out.
        refunds.setTab("declined");
        refunds.setTab("Pending");
        QTest::qWait(100);
        QVERIFY(s->sentTo(RefundsController::kListPath).isEmpty());
        QCOMPARE(refunds.tab(), QStringLiteral("pending"));

        // Each tab's key goes out as the status value of the query. The first entry is the tab
        // already chosen, and setting it must still load the list, as nothing has been loaded so
        // far. The no_refund tab gathers two statuses, and the failed refund held by the platform
        // shows up under "all" alone.
        const QList<QPair<QString, QStringList>> tabs{
            {"pending", {"You owe this"}},
            {"completed", {"Refunded"}},
            {"no_refund", {"Declined", "No refund due"}},
            {"all", {"You owe this", "Refunded", "Declined", "No refund due", "With Velmora"}},
        };
        for (const auto &[tab, labels] : tabs) {
            // Set up before the tab changes, so that the request made by setTab is the one it
            // sees.
            testing::AnswerWait answer(*s->platform, "GET", RefundsController::kListPath);
            refunds.setTab(tab);
            QVERIFY(answer.wait());
            // An answer from the platform is not yet a list in the controller. loaded() can still
            // be true from the tab before, so loading() has to be over as well.
            QVERIFY(testing::waitFor([&] { return !refunds.loading() && refunds.loaded(); }));
            QCOMPARE(answer.last().query.toString(), QStringLiteral("status=%1&page=1&page_size=20").arg(tab));
            // A set leaves out the order and number of rows, yet fails on a label that is missing
            // or does not belong to the tab.
            QSet<QString> shown;
            for (const QVariant &row : refunds.items())
                shown.insert(row.toMap().value("_statusLabel").toString());
            QCOMPARE(shown, QSet<QString>(labels.begin(), labels.end()));
        }
    }

    void channels()
    {
        RefundsController refunds(s->api.get());
        QSignalSpy changed(&refunds, &RefundsController::methodsChanged);
        refunds.loadMethods();
        QVERIFY(changed.wait());
        QStringList labels;
        for (const QVariant &m : refunds.methods())
            labels << m.toMap().value("label").toString();
        // The channels keep the platform's order.
        QCOMPARE(labels, (QStringList{"GCash (front desk)", "BPI savings", "Maya", "BDO checking (old)", "ShopeePay"}));
        // A channel that is no longer active stays in the list with its flag, so whoever shows the
        // list has to look at is_active.
        QCOMPARE(refunds.methods().at(3).toMap().value("is_active").toBool(), false);

        // A failed load changes nothing and says nothing.
        s->platform->script("GET", MoneyController::kMethodsPath, Script{Response::fail(500, "Down."), 0, {}, 1});
        testing::AnswerWait failed(*s->platform, "GET", MoneyController::kMethodsPath);
        refunds.loadMethods();
        QVERIFY(failed.wait());
        QTest::qWait(50);
        // The one signal is from the first load.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(refunds.methods().size(), 5);

        // The same list again still tells; data that is no list empties it.
        refunds.loadMethods();
        QVERIFY(changed.wait());
        QCOMPARE(refunds.methods().size(), 5);
        // An object in place of an array is a successful answer with the wrong shape. It is
        // treated as an empty list, unlike the failed load above, which kept the five channels.
        s->platform->script("GET", MoneyController::kMethodsPath, Script{Response::ok(QJsonObject{{"id", "pm_01"}})});
        refunds.loadMethods();
        QVERIFY(changed.wait());
        QCOMPARE(refunds.methods(), QVariantList());
    }

    // Signing out forgets the channels; a list that arrives for the ended
    // session does not bring them back.
    void signOutForgetsChannels()
    {
        RefundsController refunds(s->api.get());
        QSignalSpy changed(&refunds, &RefundsController::methodsChanged);
        refunds.loadMethods();
        QVERIFY(changed.wait());
        QVERIFY(!refunds.methods().isEmpty());

        // The delay keeps the second load under way when reset() comes about 50 ms after it.
        s->platform->setDelay("GET", MoneyController::kMethodsPath, 300);
        testing::AnswerWait late(*s->platform, "GET", MoneyController::kMethodsPath);
        refunds.loadMethods();
        QTest::qWait(50);
        refunds.reset();
        QCOMPARE(refunds.methods(), QVariantList());
        // The first load made one signal and reset() the other, sent before it returns, since no
        // event loop runs in between.
        QCOMPARE(changed.size(), 2);
        // The old answer must really have arrived before the last checks; otherwise an empty list
        // would prove nothing.
        QVERIFY(late.wait());
        QTest::qWait(100);
        QCOMPARE(refunds.methods(), QVariantList());
        QCOMPARE(changed.size(), 2);
    }

    void proofLinks()
    {
        RefundsController refunds(s->api.get());
        refunds.fetchProof("rf_1005");
        // proofs() is a map keyed by refund id. An entry gains "viewed" when the link has come and
        // a non-empty "error" when it could not be had, so each wait looks at the key it expects.
        QVERIFY(testing::waitFor([&] { return refunds.proofs().value("rf_1005").toMap().value("viewed").toBool(); }));
        const QVariantMap proof = refunds.proofs().value("rf_1005").toMap();
        QCOMPARE(proof.value("contentType").toString(), QStringLiteral("image/jpeg"));
        QCOMPARE(proof.value("fileName").toString(), QStringLiteral("gcash-refund.jpg"));
        QVERIFY(proof.value("url").toString().startsWith(QStringLiteral("http://127.0.0.1:")));

        // The file behind the link is the proof itself.
        QNetworkAccessManager network;
        // The reply is owned here and declared after its manager, so it is destroyed first.
        std::unique_ptr<QNetworkReply> file(network.get(QNetworkRequest(QUrl(proof.value("url").toString()))));
        QSignalSpy done(file.get(), &QNetworkReply::finished);
        QVERIFY(done.wait());
        QCOMPARE(file->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // These three bytes open a JPEG file, which agrees with the content type above.
        QVERIFY(file->readAll().startsWith("\xFF\xD8\xFF"));

        // A refund without a proof gets the platform's reason.
        refunds.fetchProof("rf_1008");
        QVERIFY(testing::waitFor([&] { return !refunds.proofs().value("rf_1008").toMap().value("error").toString().isEmpty(); }));
        QCOMPARE(refunds.proofs().value("rf_1008").toMap().value("error").toString(),
                 QStringLiteral("This refund has no proof file."));
    }

    void proofIdIsOneSegment()
    {
        // This route sends back the id as the platform understood it, so the test can see what the
        // path carried.
        s->platform->route("GET", "/tenant/refunds/:id/proof", [](const Request &r) {
            return Response::ok(QJsonObject{{"url", "https://files.example/" + r.params.value("id").toString()}});
        });
        RefundsController refunds(s->api.get());
        // A bare slash would split the id into two segments and miss the route. It has to travel
        // encoded and arrive as "a/b" again, while proofs() keeps the id as the caller gave it.
        refunds.fetchProof("a/b");
        QVERIFY(testing::waitFor([&] { return refunds.proofs().value("a/b").toMap().value("viewed").toBool(); }));
        QCOMPARE(s->platform->requests().size(), 1);
        QCOMPARE(s->platform->requests().first().params.value("id").toString(), QStringLiteral("a/b"));

        // Two dots in a path mean a step up to the parent. The id is refused before anything is
        // sent: the count stays at 1 and the error is the controller's own text.
        refunds.fetchProof("..");
        QTest::qWait(100);
        QCOMPARE(s->platform->requests().size(), 1);
        QCOMPARE(refunds.proofs().value("..").toMap().value("error").toString(), QStringLiteral("Could not open the file."));
    }

    // Staff see the list and the proofs; the channels are the owner's.
    void staffReadTheList()
    {
        testing::SignedIn staff(standin::demo::kStaffEmail);
        RefundsController refunds(staff.api.get());
        // Loads the list without a call to setTab, so the total of 3 is for the tab a controller
        // starts on.
        refunds.activate();
        QVERIFY(testing::waitFor([&] { return refunds.loaded() && !refunds.loading(); }));
        QCOMPARE(refunds.total(), 3);
        refunds.fetchProof("rf_1004");
        QVERIFY(testing::waitFor([&] { return refunds.proofs().value("rf_1004").toMap().value("viewed").toBool(); }));
        QCOMPARE(refunds.proofs().value("rf_1004").toMap().value("contentType").toString(), QStringLiteral("application/pdf"));

        // The refusal itself is checked by its status, 403. To the controller it is one more
        // failed load, so it gives no methodsChanged.
        QSignalSpy changed(&refunds, &RefundsController::methodsChanged);
        testing::AnswerWait methods(*staff.platform, "GET", MoneyController::kMethodsPath);
        refunds.loadMethods();
        QVERIFY(methods.wait());
        QCOMPARE(methods.lastStatus(), 403);
        QTest::qWait(50);
        QCOMPARE(changed.size(), 0);
        refunds.deactivate();
    }
};

// Starts the tests without a GUI application, so no display is needed; the event loop that the
// waits rely on still runs.
QTEST_GUILESS_MAIN(TestRefunds)
#include "tst_refunds.moc"
