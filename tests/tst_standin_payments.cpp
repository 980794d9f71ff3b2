// The stand-in's proofs of payment: the queue's filters and order, the
// signed links to the files, and what approving and rejecting a proof does
// to its booking or package.
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include "standin/Platform.h"
#include "standin/Routing.h"
#include "standin/demo/Builders.h"
#include "support/SignedIn.h"

using brivel::ApiReply;
using brivel::ApiResult;
using brivel::testing::resultOf;
using brivel::testing::SignedIn;
using namespace brivel::standin;

namespace {

// Root of the routes used here: the list is read at this path, a file link at {id}/proof below it,
// and decisions are posted to {id}/approve or {id}/reject.
const QString kList = QStringLiteral("/tenant/payment-submissions");

// A missing key and a value that is not a string both read as an empty string, so comparing with
// "" cannot tell absent from empty.
QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// Data that is not an object becomes an empty one, so later lookups give 0, false or "" instead of
// failing. That is why the tests check r.ok before they trust such values.
QJsonObject dataOf(const ApiResult &r)
{
    return r.data.toObject();
}

} // namespace

// Each test starts from its own SignedIn, and the tests depend on it: sub_2005 is approved in one,
// rejected in another and expected to be still "submitted" in a third.
class TestStandinPayments : public QObject
{
    Q_OBJECT
    std::unique_ptr<SignedIn> s;

    ApiResult list(const QUrlQuery &query) { return resultOf(s->api->get(kList, query)); }
    // The action becomes the last part of the path, so post("sub_2005", "approve", ...) goes to
    // /tenant/payment-submissions/sub_2005/approve.
    ApiResult post(const QString &id, const char *action, const QJsonObject &body)
    {
        return resultOf(s->api->post(QStringLiteral("%1/%2/%3").arg(kList, id, QLatin1String(action)), body));
    }
    // Reads the platform's own data instead of asking the api, so a test sees what was really
    // stored. The id must exist in the demo data. The result is a copy, so call it again after an
    // action to see the change.
    QJsonObject submission(const QString &id) const { return *findById(s->platform->data().submissions, id); }
    // Takes the short booking number, such as "4802", and lets demo::bookingId turn it into the
    // stored id.
    QJsonObject booking(const QString &number) const
    {
        return *findById(s->platform->data().reservations, demo::bookingId(number));
    }
    QJsonObject package(const QString &id) const { return *findById(s->platform->data().packages, id); }

private slots:
    // Qt Test runs init() and cleanup() around every data row too, not just around every test
    // function. The staff account signed in here is the reviewer that the approval test expects to
    // find.
    void init() { s = std::make_unique<SignedIn>(demo::kStaffEmail); }
    void cleanup() { s.reset(); }

    // Each tab lists its own, newest upload first; "all" and no filter list
    // every proof; a count alone is one row and the total.
    void filters_data()
    {
        // "status" is the filter that is sent; "only" is the status every listed row must then
        // have, with empty meaning any status.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("only");
        QTest::newRow("submitted") << "submitted" << "submitted";
        QTest::newRow("approved") << "approved" << "approved";
        QTest::newRow("rejected") << "rejected" << "rejected";
        QTest::newRow("all") << "all" << "";
        // A null string, unlike an empty one, stands for leaving the parameter out of the query
        // altogether.
        QTest::newRow("no filter") << QString() << "";
    }
    void filters()
    {
        QFETCH(QString, status);
        QFETCH(QString, only);
        QUrlQuery query;
        if (!status.isNull())
            query.addQueryItem("status", status);
        // Large enough to bring the whole list on one page; otherwise the number of items could
        // not be compared with the full count.
        query.addQueryItem("page_size", "100");
        const ApiResult r = list(query);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QJsonArray items = dataOf(r).value("items").toArray();
        int expected = 0;
        // The expected count is taken from the stored proofs, each match adding true as 1, so the
        // demo data can grow without changing this test.
        for (const QJsonObject &row : s->platform->data().submissions)
            expected += only.isEmpty() || text(row, "status") == only;
        QCOMPARE(items.size(), expected);
        QCOMPARE(dataOf(r).value("total").toInt(), expected);
        // Invalid until the first row has been read, so that row has nothing to be compared with.
        // Equal upload times are accepted.
        QDateTime previous;
        for (const QJsonValue &v : items) {
            const QJsonObject row = v.toObject();
            if (!only.isEmpty())
                QCOMPARE(text(row, "status"), only);
            const QDateTime uploaded = QDateTime::fromString(text(row, "created_at"), Qt::ISODate);
            QVERIFY(uploaded.isValid());
            QVERIFY2(!previous.isValid() || uploaded <= previous, qPrintable(text(row, "id")));
            previous = uploaded;
        }
    }
    void queueCountAndPaging()
    {
        // The total has to count every match and not just the page: five proofs wait, though only
        // one row is returned.
        const ApiResult count = list(QUrlQuery{{"status", "submitted"}, {"page_size", "1"}});
        QCOMPARE(dataOf(count).value("total").toInt(), 5);
        QCOMPARE(dataOf(count).value("items").toArray().size(), 1);
        // Every proof takes two pages of the console's twenty.
        const ApiResult all = list(QUrlQuery{{"status", "all"}, {"page", "2"}, {"page_size", "20"}});
        // More than 20 proofs and exactly two pages of 20 means the demo must hold between 21 and
        // 40 of them.
        QVERIFY(dataOf(all).value("total").toInt() > 20);
        QCOMPARE(dataOf(all).value("total_pages").toInt(), 2);
        QVERIFY(!dataOf(all).value("items").toArray().isEmpty());

        // "pending" is a status of bookings' payments and of packages, but not a filter of this
        // list. An unknown filter is refused, not answered with an empty list.
        const ApiResult bad = list(QUrlQuery{{"status", "pending"}});
        QCOMPARE(bad.status, 422);
        QVERIFY(!bad.ok);
    }

    // A signed link to the proof's file, with its type and name, that
    // expires after the file route's lifetime; a purged file has none.
    void proofLinks_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("type");
        QTest::newRow("wallet receipt") << "sub_2005" << "image/jpeg";
        QTest::newRow("phone screenshot") << "sub_2004" << "image/png";
        QTest::newRow("bank confirmation") << "sub_2003" << "application/pdf";
    }
    void proofLinks()
    {
        QFETCH(QString, id);
        QFETCH(QString, type);
        // This route answers with a description of the link, not with the file itself; the file is
        // fetched from the url further down.
        const ApiResult r = resultOf(s->api->get(QStringLiteral("%1/%2/proof").arg(kList, id), {}));
        QVERIFY2(r.ok, qPrintable(r.error));
        const QJsonObject link = dataOf(r);
        QCOMPARE(text(link, "content_type"), type);
        QCOMPARE(text(link, "file_name"), text(submission(id), "proof_name"));
        QCOMPARE(link.value("expires_in").toInt(), 300);
        const QUrl url(text(link, "url"));
        QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
        const qint64 expires = QUrlQuery(url).queryItemValue("expires").toLongLong();
        // The link carries its end as seconds since the epoch. Issued at 1000 it says 1300; if the
        // clock has moved on to 1001 by this check, 1300 - 1001 - 300 is -1, which the one second
        // of slack allows.
        QVERIFY(qAbs(expires - QDateTime::currentSecsSinceEpoch() - 300) <= 1);

        // A plain network manager with no sign-in of its own, so the url alone has to be enough to
        // open the file.
        QNetworkAccessManager nam;
        QNetworkReply *file = nam.get(QNetworkRequest(url));
        // The spy is connected before the event loop runs again, so the finished signal cannot
        // slip by before wait() starts.
        QSignalSpy done(file, &QNetworkReply::finished);
        QVERIFY(done.wait(10000));
        QCOMPARE(file->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(file->header(QNetworkRequest::ContentTypeHeader).toString(), type);
        // A size check on top of the status and type, so an empty or tiny body does not pass as
        // the proof's file.
        QVERIFY(file->readAll().size() > 1000);
        delete file;
    }
    void shortLivedLinksExpire()
    {
        // Must come before the link is requested, because the lifetime is fixed into the link when
        // it is issued.
        s->platform->setFileLinkLifetime(1);
        const ApiResult r = resultOf(s->api->get(kList + "/sub_2005/proof", {}));
        QCOMPARE(dataOf(r).value("expires_in").toInt(), 1);
        const QUrl url(text(dataOf(r), "url"));
        QNetworkAccessManager nam;
        // The macro runs the lambda again and again until it returns true, so the same url is
        // fetched until the answer turns to 410. A fetch that times out has no status, reads as 0
        // and simply leads to another try.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            std::unique_ptr<QNetworkReply> file(nam.get(QNetworkRequest(url)));
            QSignalSpy done(file.get(), &QNetworkReply::finished);
            done.wait(5000);
            return file->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 410;
        }()), 5000);
        // A fresh link opens it again.
        s->platform->setFileLinkLifetime(300);
        const ApiResult again = resultOf(s->api->get(kList + "/sub_2005/proof", {}));
        // The end time is part of the url, so the two must differ: a link issued at 1000 for one
        // second ends at 1001, while one issued later for 300 seconds ends after 1300.
        QVERIFY(text(dataOf(again), "url") != url.toString());
    }
    void proofLinkRefusals()
    {
        // Found by its flag and not by a fixed id; if several proofs are purged, the last one is
        // used. The demo data must hold at least one.
        QString purged;
        for (const QJsonObject &row : s->platform->data().submissions)
            if (row.value("proof_purged").toBool())
                purged = text(row, "id");
        const ApiResult gone = resultOf(s->api->get(QStringLiteral("%1/%2/proof").arg(kList, purged), {}));
        // 410 is for a proof that exists but whose file is gone; an id that was never there gets
        // 404 below.
        QCOMPARE(gone.status, 410);
        QCOMPARE(gone.error, QStringLiteral("The file was deleted at the end of its retention period."));
        QCOMPARE(resultOf(s->api->get(kList + "/sub_nope/proof", {})).status, 404);
    }

    // Approving a booking's proof pays and confirms the booking, with the
    // review of who approved it; the customer with an email gets a receipt.
    void approvingABookingProof()
    {
        const ApiResult r = post("sub_2005", "approve", {{"note", "Matched to the GCash transfer."}});
        QVERIFY2(r.ok, qPrintable(r.error));
        // The reply names a package purchase only when the proof paid for a package, so its
        // absence marks this one as a booking's.
        QVERIFY(!dataOf(r).contains("package_purchase_id"));
        QCOMPARE(dataOf(r).value("receipt_emailed").toBool(), true);
        const QJsonObject proof = submission("sub_2005");
        QCOMPARE(text(proof, "status"), QStringLiteral("approved"));
        QCOMPARE(text(proof, "review_note"), QStringLiteral("Matched to the GCash transfer."));
        const QJsonObject review = proof.value("review").toObject();
        // The reviewer comes from the signed-in account; the request body sends only a note.
        QCOMPARE(text(review, "reviewed_by_name"), s->platform->data().account(demo::kStaffEmail)->name);
        QCOMPARE(text(review, "reviewed_by_role"), QStringLiteral("staff"));
        QCOMPARE(text(review, "method_label"), QStringLiteral("GCash"));
        QVERIFY(QDateTime::fromString(text(review, "reviewed_at"), Qt::ISODate).isValid());

        // 4802 is the booking that sub_2005 pays for. It is read after the approval, so these are
        // the values the approval stored.
        const QJsonObject paid = booking("4802");
        QCOMPARE(text(paid, "status"), QStringLiteral("confirmed"));
        QCOMPARE(text(paid, "payment_status"), QStringLiteral("paid"));
        QCOMPARE(text(paid, "payment_provider"), QStringLiteral("manual"));
        QCOMPARE(paid.value("amount_paid").toDouble(), 3000.0);
        // Whole objects are compared: the booking must carry the same review as the proof, field
        // for field.
        QCOMPARE(paid.value("payment_review").toObject(), review);

        // Decided once: the second answer refuses.
        const ApiResult twice = post("sub_2005", "approve", {{"note", ""}});
        QCOMPARE(twice.status, 409);
        QCOMPARE(twice.error, QStringLiteral("This proof has already been reviewed."));
        // A rejection is as final as an approval. The reason given is a valid one, so the refusal
        // comes from the proof's state and not from the 422 for a missing reason.
        QCOMPARE(post("sub_2001", "reject", {{"note", "x"}}).status, 409);   // already rejected
        QCOMPARE(post("sub_nope", "approve", {{"note", ""}}).status, 404);
    }

    void approvingAPackageProof_data()
    {
        // "credits" is the package's total number of credits, and "emailed" tells whether the
        // buyer gets a receipt.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("purchase");
        QTest::addColumn<int>("credits");
        QTest::addColumn<bool>("emailed");
        QTest::newRow("customer with email") << "sub_2004" << "pkg_3002" << 8 << true;
        QTest::newRow("guest without email") << "sub_2007" << "pkg_3003" << 3 << false;
    }
    void approvingAPackageProof()
    {
        QFETCH(QString, id);
        QFETCH(QString, purchase);
        QFETCH(int, credits);
        QFETCH(bool, emailed);
        // Checked before the approval, so that "paid" afterwards is known to come from this call.
        QCOMPARE(text(package(purchase), "status"), QStringLiteral("pending"));
        const ApiResult r = post(id, "approve", {{"note", ""}});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(text(dataOf(r), "package_purchase_id"), purchase);
        QCOMPARE(dataOf(r).value("credits_total").toInt(), credits);
        QCOMPARE(dataOf(r).value("receipt_emailed").toBool(), emailed);
        QCOMPARE(text(package(purchase), "status"), QStringLiteral("paid"));
        QVERIFY(!text(package(purchase), "paid_at").isEmpty());
        // New events are added at the end of the package's list, so the approval has to be the
        // last one.
        QCOMPARE(text(package(purchase).value("events").toArray().last().toObject(), "kind"),
                 QStringLiteral("payment_approved"));
    }

    void aBookingWithoutEmailGetsNoReceipt()
    {
        const ApiResult r = post("sub_2006", "approve", {{"note", ""}});
        QVERIFY(r.ok);
        // The default is the opposite of what is expected, so a reply without the field fails
        // instead of passing as false.
        QCOMPARE(dataOf(r).value("receipt_emailed").toBool(true), false);
        QCOMPARE(text(booking("4893"), "status"), QStringLiteral("confirmed"));
    }

    // Rejecting lets the customer try again, or, when asked, frees the slot
    // of a booking still held for its payment. A package has no slot.
    void rejecting_data()
    {
        QTest::addColumn<QString>("id");
        // "release" is what the request asks for and "released" what must have happened; they
        // differ for a package.
        QTest::addColumn<bool>("release");
        QTest::addColumn<bool>("released");
        QTest::addColumn<QString>("bookingStatus");   // of its booking; empty for a package
        QTest::addColumn<QString>("paymentStatus");
        QTest::newRow("slot kept") << "sub_2005" << false << false << "pending_payment" << "pending";
        QTest::newRow("slot released") << "sub_2003" << true << true << "cancelled" << "rejected";
        QTest::newRow("package, release asked") << "sub_2004" << true << false << "" << "";
    }
    void rejecting()
    {
        QFETCH(QString, id);
        QFETCH(bool, release);
        QFETCH(bool, released);
        QFETCH(QString, bookingStatus);
        QFETCH(QString, paymentStatus);
        // The line break is deliberate: the reason has to be stored exactly as typed, over both
        // lines.
        const QString reason = QStringLiteral("No transfer with this reference.\nPlease check and upload again.");
        const ApiResult r = post(id, "reject", {{"note", reason}, {"release_slot", release}});
        QVERIFY2(r.ok, qPrintable(r.error));
        // With the opposite as default a missing field fails in every row: where true is expected
        // it reads false, and the other way round.
        QCOMPARE(dataOf(r).value("slot_released").toBool(!released), released);
        QCOMPARE(dataOf(r).contains("package_purchase_id"), bookingStatus.isEmpty());
        const QJsonObject proof = submission(id);
        QCOMPARE(text(proof, "status"), QStringLiteral("rejected"));
        QCOMPARE(text(proof, "review_note"), reason);
        if (bookingStatus.isEmpty()) {
            // The package stays open for another payment. Its id is taken from the reply, since
            // the row does not give one.
            QCOMPARE(text(package(text(dataOf(r), "package_purchase_id")), "status"), QStringLiteral("pending"));
            return;
        }
        // The proof already holds the stored booking id, so it is looked up directly and not
        // through booking(), which expects a short number.
        const QJsonObject b = *findById(s->platform->data().reservations, text(proof, "reservation_id"));
        QCOMPARE(text(b, "status"), bookingStatus);
        QCOMPARE(text(b, "payment_status"), paymentStatus);
        // The cancel time must be present exactly when the slot was released, and absent when the
        // booking was kept.
        QCOMPARE(text(b, "cancelled_at").isEmpty(), !released);
    }

    void refusedDecisions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        // Four characters, but all of them blank, so this counts as no reason at all.
        QTest::newRow("reject without a reason") << "reject" << QJsonObject{{"note", "  \n "}} << 422;
        QTest::newRow("reject, no note at all") << "reject" << QJsonObject{{"release_slot", true}} << 422;
        QTest::newRow("reason too long") << "reject" << QJsonObject{{"note", QString(1001, 'x')}} << 422;
        // Only 334 characters, but this sign takes three bytes in UTF-8, which makes 1002 bytes.
        // The refusal shows that the length is measured in bytes and not in characters.
        QTest::newRow("approval note too long") << "approve" << QJsonObject{{"note", QString(334, QChar(0x20B1))}} << 422;
    }
    void refusedDecisions()
    {
        QFETCH(QString, action);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        // The temporary byte array lives until the whole statement ends, so the pointer stays
        // valid during the call.
        const ApiResult r = post("sub_2005", action.toLatin1().constData(), body);
        QCOMPARE(r.status, status);
        // A refusal must leave no trace: the proof still waits, and so does the payment of its
        // booking.
        QCOMPARE(text(submission("sub_2005"), "status"), QStringLiteral("submitted"));
        QCOMPARE(text(booking("4802"), "payment_status"), QStringLiteral("awaiting_verification"));
    }
};

QTEST_MAIN(TestStandinPayments)
#include "tst_standin_payments.moc"
