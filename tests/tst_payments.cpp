/*
 * Tests the payments controller from three sides: the display keys decorate() adds to a record,
 * the requests and notices of approve() and reject(), and the list, proof and busy state around
 * them. Apart from the pure decoration tests, a test builds a controller on the signed-in
 * fixture's api, often after scripting the reply for one method and path. It then calls the
 * controller, waits for a signal or polls a property, and reads back the requests the platform
 * recorded. Tests that script no reply lean on the fixture's demo records, which they mostly name
 * by id.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "api/ApiPath.h"
#include "controllers/PaymentsController.h"
#include "tests/support/Answers.h"
#include "tests/support/Records.h"
#include "tests/support/SignedIn.h"
#include "tests/support/UnusableIds.h"

using namespace brivel;
using brivel::standin::Fault;
using brivel::standin::Request;
using brivel::standin::Response;
using brivel::standin::Script;
using brivel::testing::AnswerWait;
using brivel::testing::idsOf;
using brivel::testing::pageOfRecords;
using brivel::testing::rec;

namespace {

// Also serves as the mark of a reload: tests count the requests to exactly this path, while single
// proofs live below it.
const QString kList = QStringLiteral("/tenant/payment-submissions");

// Puts the id in as it stands, without percent-encoding, so it suits only ids of plain characters.
// idIsOneSegment, whose ids hold slashes and percent signs, registers a route pattern instead.
QString approvePath(const QString &id)
{
    return QStringLiteral("/tenant/payment-submissions/%1/approve").arg(id);
}
QString rejectPath(const QString &id)
{
    return QStringLiteral("/tenant/payment-submissions/%1/reject").arg(id);
}

// A success envelope with exactly this `data` text (any JSON value).
Response withData(const QByteArray &data)
{
    // The text is pasted in unparsed, so a row can send a list, a string or null as data, which a
    // reply built from a QJsonObject could not carry.
    return Response::raw(200, "{\"success\":true,\"data\":" + data + "}", "application/json");
}

} // namespace

// QtTest runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for its namesake. The fixture is the only state the slots share. Controllers are locals of the
// test functions, because each one works on a raw pointer to the fixture's api.
class TestPayments : public QObject
{
    Q_OBJECT
    std::unique_ptr<testing::SignedIn> s;

private slots:
    // QtTest calls this before every data row, not just once per function, so scripts and recorded
    // requests never carry over from one row to the next.
    void init() { s = std::make_unique<testing::SignedIn>(); }
    // Runs after the test function has returned and its controller is gone, so the api is not
    // pulled away from under a living controller.
    void cleanup() { s.reset(); }

    // The display keys of one row. `expected` names keys and their values;
    // a null value says the key must be absent.
    void decoration_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QVariantMap>("expected");
        // A default QVariant is null, which decoration() reads as the mark for absence. An empty
        // text is not null, so "" in a row still demands that the key is there.
        const QVariant absent;
        // The en dash joins the two ends of a time range. It is a different character from the
        // longer dash that stands for an amount that is no figure.
        const QString dash = QStringLiteral("\u2013");

        // 06:05 UTC is expected as 2:05 PM, eight hours later. The reference is the first eight
        // characters of rsv-4821-xyz, in lower and upper case, and the slot times lose their
        // seconds.
        QTest::newRow("booking proof")
            << rec(R"({"id":"sub_1","reservation_id":"rsv-4821-xyz","status":"submitted","slot_date":"2025-03-14",
                       "start_time":"14:00:00","end_time":"15:30:00","num_guests":2,"amount":1500,
                       "booking_amount":2000,"currency":"PHP","created_at":"2025-03-14T06:05:00Z"})")
            << QVariantMap{{"_isPack", false}, {"_subjectWord", "booking"}, {"_refLower", "rsv-4821"},
                           {"_ref", "RSV-4821"}, {"_amount", QString::fromUtf8("₱1,500.00")},
                           {"_owed", QString::fromUtf8("₱2,000.00")}, {"_uploaded", "Mar 14, 2025, 2:05 PM"},
                           {"_when", "2025-03-14 14:00" + dash + "15:30"},
                           {"_bookingLine", QString::fromUtf8("2025-03-14 · 14:00") + dash + QString::fromUtf8("15:30 · 2 guests")},
                           {"_statusLabel", "Awaiting review"}, {"_statusTone", "amber"},
                           {"_packLine", absent}, {"_sessionsLine", absent}, {"_review", absent}};
        QTest::newRow("one guest, times without seconds")
            << rec(R"({"slot_date":"2025-03-14","start_time":"09:00","end_time":"17:00","num_guests":1})")
            << QVariantMap{{"_when", "2025-03-14 09:00" + dash + "17:00"},
                           {"_bookingLine", QString::fromUtf8("2025-03-14 · 09:00") + dash + QString::fromUtf8("17:00 · 1 guest")}};
        // 2.5 guests become 0, neither rounded nor cut to 2. Without times the dash stands alone,
        // as both of its ends are empty texts.
        QTest::newRow("guests not a whole number")
            << rec(R"({"slot_date":"2025-03-14","num_guests":2.5})")
            << QVariantMap{{"_bookingLine", QString::fromUtf8("2025-03-14 · ") + dash + QString::fromUtf8(" · 0 guests")}};
        // The purchase id wins over the reservation id as the reference, and with eight characters
        // pkg_3002 just fits whole. The empty currency falls back to pesos, and the slot texts are
        // still made although the proof is for a package.
        QTest::newRow("package proof")
            << rec(R"({"id":"sub_2","reservation_id":"rsv-1","status":"approved","currency":"",
                       "package":{"purchase_id":"pkg_3002","package_name":"Swim 10","session_count":10,"session_minutes":45},
                       "amount":9600,"booking_amount":9600,"slot_date":"2025-03-20","start_time":"07:00:00",
                       "end_time":"07:45:00","num_guests":1})")
            << QVariantMap{{"_isPack", true}, {"_subjectWord", "package"}, {"_refLower", "pkg_3002"},
                           {"_ref", "PKG_3002"}, {"_amount", QString::fromUtf8("₱9,600.00")},
                           {"_packLine", QString::fromUtf8("Swim 10 · 10 × 45 min")},
                           {"_sessionsLine", "10 sessions of 45 minutes"},
                           {"_when", "2025-03-20 07:00" + dash + "07:45"},
                           {"_bookingLine", QString::fromUtf8("2025-03-20 · 07:00") + dash + QString::fromUtf8("07:45 · 1 guest")},
                           {"_statusLabel", "Verified"}, {"_statusTone", "green"}};
        // A count must be a whole JSON number: the text "10" gives 0 here, although numeric text
        // is accepted for amounts further down.
        QTest::newRow("package counts not whole numbers")
            << rec(R"({"package":{"package_name":"Swim","session_count":"10","session_minutes":45.5}})")
            << QVariantMap{{"_isPack", true}, {"_packLine", QString::fromUtf8("Swim · 0 × 0 min")},
                           {"_sessionsLine", "0 sessions of 0 minutes"}};
        // Only an object with something in it makes a package. Null, an empty object and plain
        // text, in this row and the next two, all leave the proof a booking.
        QTest::newRow("null package is a booking")
            << rec(R"({"id":"sub_3","package":null})")
            << QVariantMap{{"_isPack", false}, {"_subjectWord", "booking"}, {"_packLine", absent}, {"_sessionsLine", absent}};
        QTest::newRow("empty package is a booking")
            << rec(R"({"id":"sub_3","package":{}})")
            << QVariantMap{{"_isPack", false}, {"_packLine", absent}};
        // The text pkg_1 is not picked up as a reference either; the row falls through to its own
        // id.
        QTest::newRow("package as text is a booking")
            << rec(R"({"id":"sub_3","package":"pkg_1"})")
            << QVariantMap{{"_isPack", false}, {"_refLower", "sub_3"}};
        // The reference is sought in the purchase id, then the reservation id, then the record's
        // id, and an empty text counts as missing. The proof stays a package even when its
        // reference comes from the booking.
        QTest::newRow("empty purchase id passes to the booking")
            << rec(R"({"id":"sub_4","reservation_id":"vlm-4802","package":{"purchase_id":"","package_name":"X"}})")
            << QVariantMap{{"_isPack", true}, {"_refLower", "vlm-4802"}, {"_ref", "VLM-4802"}};
        // sub_99887766 has twelve characters and is cut to eight, which gives sub_9988.
        QTest::newRow("the id when nothing else")
            << rec(R"({"id":"sub_99887766","reservation_id":""})")
            << QVariantMap{{"_refLower", "sub_9988"}, {"_ref", "SUB_9988"}};
        QTest::newRow("a short reference whole")
            << rec(R"({"reservation_id":"ab-12"})") << QVariantMap{{"_refLower", "ab-12"}, {"_ref", "AB-12"}};
        // Dollars are written as the code and a space before the figure, whereas the peso sign
        // touches it. 1499.5 is filled up to two decimals.
        QTest::newRow("US dollars")
            << rec(R"({"amount":1500,"booking_amount":1499.5,"currency":"USD"})")
            << QVariantMap{{"_amount", "USD 1,500.00"}, {"_owed", "USD 1,499.50"}};
        // An amount that is no figure is shown as none, never as a made-up
        // ₱0.00 or ₱1.00; numeric text is its number.
        QTest::newRow("amount with a separator and a boolean owed are no figures")
            << rec(R"({"amount":"1,500","booking_amount":true,"currency":"PHP"})")
            << QVariantMap{{"_amount", QString::fromUtf8("—")}, {"_owed", QString::fromUtf8("—")}};
        QTest::newRow("amounts as an object and a list are no figures")
            << rec(R"({"amount":{"value":1500},"booking_amount":[2000]})")
            << QVariantMap{{"_amount", QString::fromUtf8("—")}, {"_owed", QString::fromUtf8("—")}};
        // The minus sign stays between the peso sign and the digits. With no currency in the
        // record, pesos are assumed.
        QTest::newRow("amounts as numeric text")
            << rec(R"({"amount":"1500","booking_amount":"-20.5"})")
            << QVariantMap{{"_amount", QString::fromUtf8("₱1,500.00")}, {"_owed", QString::fromUtf8("₱-20.50")}};
        // An upload time that cannot be parsed gives an empty text under a key that is still
        // present, not the raw word.
        QTest::newRow("rejected, unreadable upload time")
            << rec(R"({"status":"rejected","created_at":"yesterday"})")
            << QVariantMap{{"_statusLabel", "Rejected"}, {"_statusTone", "red"}, {"_uploaded", ""}};
        // An unknown status is shown exactly as sent, underscore included, in the neutral tone.
        QTest::newRow("unknown status")
            << rec(R"({"status":"on_hold"})") << QVariantMap{{"_statusLabel", "on_hold"}, {"_statusTone", "gray"}};
        // Missing amounts read as zero, unlike amounts that are present but no figures, which get
        // the long dash. The separators of _when and _bookingLine remain although every part
        // between them is empty.
        QTest::newRow("empty record")
            << QVariantMap()
            << QVariantMap{{"_isPack", false}, {"_refLower", ""}, {"_ref", ""}, {"_amount", QString::fromUtf8("₱0.00")},
                           {"_owed", QString::fromUtf8("₱0.00")}, {"_uploaded", ""}, {"_when", " " + dash},
                           {"_bookingLine", QString::fromUtf8(" · ") + dash + QString::fromUtf8(" · 0 guests")},
                           {"_statusLabel", ""}, {"_statusTone", "gray"}, {"_review", absent}};
        // A null or an empty review means nobody has decided yet, so _review is left out
        // altogether instead of holding an empty map.
        QTest::newRow("null review") << rec(R"({"review":null})") << QVariantMap{{"_review", absent}};
        QTest::newRow("empty review") << rec(R"({"review":{}})") << QVariantMap{{"_review", absent}};
    }
    // Loops over the expected keys, not the result, so a row names only the keys it is about and
    // further display keys pass unchecked. decorate() is static and works on the record alone, so
    // no controller is needed.
    void decoration()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QVariantMap, expected);
        const QVariantMap d = PaymentsController::decorate(record);
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            // Absence needs its own check: value() returns a null variant for a missing key, so a
            // comparison could not tell a missing key from one that holds null.
            if (it.value().isNull()) {
                QVERIFY2(!d.contains(it.key()), qPrintable(it.key()));
                continue;
            }
            // The key is passed as the failure message, since one row checks many keys and the row
            // name alone would not say which one failed.
            QVERIFY2(d.contains(it.key()), qPrintable(it.key()));
            QCOMPARE(d.value(it.key()), it.value());
        }
        for (auto it = record.constBegin(); it != record.constEnd(); ++it)
            QCOMPARE(d.value(it.key()), it.value());   // the record is kept whole
    }

    // The review's fields come back under shorter names, with the role in brackets and its
    // underscore turned into a space. Unlike _uploaded, the stamp keeps the seconds and names the
    // zone: 06:30:07 UTC becomes 2:30:07 PM GMT+8.
    void reviewBecomesProvenance()
    {
        const QVariantMap d = PaymentsController::decorate(rec(R"({"status":"approved","review":{
            "reviewed_by_name":"Front Desk","reviewed_by_role":"tenant_admin","reviewed_at":"2025-03-05T06:30:07Z",
            "reviewer_ip":"203.0.113.24","reviewer_user_agent":"Brivel/0.3","method_label":"GCash","reference_no":"7013"}})"));
        // A missing _review would turn into an empty map here, so the label comparison would fail
        // cleanly.
        const QVariantMap review = d.value("_review").toMap();
        QCOMPARE(review.value("label").toString(), QStringLiteral("Front Desk (tenant admin)"));
        QCOMPARE(review.value("stamp").toString(), QStringLiteral("Mar 5, 2025, 2:30:07 PM GMT+8"));
        QCOMPARE(review.value("ip").toString(), QStringLiteral("203.0.113.24"));
        QCOMPARE(review.value("device").toString(), QStringLiteral("Brivel/0.3"));
        QCOMPARE(review.value("method").toString(), QStringLiteral("GCash"));
        QCOMPARE(review.value("reference").toString(), QStringLiteral("7013"));
    }

    // The status filter goes with every tab, "all" included; other names
    // change nothing and load nothing.
    void statusIsAlwaysSent()
    {
        // A new controller stands on the submitted tab and has loaded nothing yet, which is why
        // the request count below can be expected to be 0.
        PaymentsController payments(s->api.get());
        QCOMPARE(payments.tab(), QStringLiteral("submitted"));
        QSignalSpy tabs(&payments, &PagedController::tabChanged);
        // Near misses on purpose: a capital letter or a trailing space is enough for a name to be
        // ignored, so tab names are matched exactly.
        for (const char *bad : {"pending", "Submitted", "", "approved "})
            payments.setTab(QString::fromLatin1(bad));
        // Something that must not happen can only be shown by letting the event loop run for a
        // while; counting at once would miss a request still about to go out.
        QTest::qWait(100);
        QCOMPARE(s->sentTo(kList).size(), 0);
        QCOMPARE(tabs.size(), 0);

        // Begins with "all" and ends with submitted, the starting tab, so each step moves to a tab
        // other than the current one.
        for (const char *tab : {"all", "approved", "rejected", "submitted"}) {
            // Created before setTab(), so that the answer is counted from the start of the load.
            AnswerWait list(*s->platform, "GET", kList);
            payments.setTab(QString::fromLatin1(tab));
            QVERIFY(list.wait());
            // The platform having answered does not mean the controller has taken the answer in,
            // so the rows are read only once loading has ended.
            QTRY_VERIFY(!payments.loading());
            // Comparing the whole query text also fixes the order of its parts and shows that each
            // tab starts at page 1.
            QCOMPARE(list.last().query.toString(), QStringLiteral("status=%1&page=1&page_size=20").arg(tab));
            // Guards the loop below, which would pass without checking anything if the tab came
            // back empty.
            QVERIFY(payments.total() > 0);
            for (const QVariant &row : payments.items()) {
                const QVariantMap r = row.toMap();
                QVERIFY(r.contains("_statusLabel"));
                // The "all" tab mixes statuses, so only the other tabs can require that each row
                // carries the tab's own status.
                if (QLatin1String(tab) != QLatin1String("all"))
                    QCOMPARE(r.value("status").toString(), QString::fromLatin1(tab));
            }
        }
    }

    // Whether the answer speaks of a package or a booking depends on the key package_purchase_id
    // being there, and the number of sessions on credits_total being a whole number.
    void approvalNotices_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("notice");
        // Starts with a space because it is appended to a finished sentence.
        const QString emailed = QStringLiteral(" The customer has been emailed.");
        const QString booking = QStringLiteral("Payment verified and the booking confirmed.");
        QTest::newRow("package, receipt emailed")
            << QByteArray(R"({"package_purchase_id":"pkg_1","credits_total":10,"receipt_emailed":true})")
            << "Payment verified. 10 sessions are on the customer's account." + emailed;
        QTest::newRow("package, no receipt")
            << QByteArray(R"({"package_purchase_id":"pkg_1","credits_total":8,"receipt_emailed":false})")
            << "Payment verified. 8 sessions are on the customer's account.";
        QTest::newRow("booking, receipt emailed") << QByteArray(R"({"receipt_emailed":true})") << booking + emailed;
        QTest::newRow("booking, no receipt") << QByteArray(R"({"reservation_id":"vlm-1"})") << booking;
        // The key alone marks a package, even with null under it. Without a usable count the
        // notice speaks of the package's sessions and gives no number.
        QTest::newRow("package id null, no credit count")
            << QByteArray(R"({"package_purchase_id":null})")
            << "Payment verified. The package's sessions are on the customer's account.";
        // The text "10" is not taken as a count, so the wording without a number is used, while
        // the receipt sentence is still added on its own terms.
        QTest::newRow("credit count as text")
            << QByteArray(R"({"package_purchase_id":"p","credits_total":"10","receipt_emailed":true})")
            << "Payment verified. The package's sessions are on the customer's account." + emailed;
        QTest::newRow("credit count not whole")
            << QByteArray(R"({"package_purchase_id":"p","credits_total":2.5})")
            << "Payment verified. The package's sessions are on the customer's account.";
        // Zero is a valid count and takes the plural; it must not be confused with a missing one.
        QTest::newRow("no credits at all")
            << QByteArray(R"({"package_purchase_id":"p","credits_total":0})")
            << "Payment verified. 0 sessions are on the customer's account.";
        QTest::newRow("one credit")
            << QByteArray(R"({"package_purchase_id":"p","credits_total":1})")
            << "Payment verified. 1 session is on the customer's account.";
        // Only a JSON true counts as a sent receipt. The text "true" does not, so the notice never
        // claims an email on a doubtful flag.
        QTest::newRow("receipt flag as text") << QByteArray(R"({"receipt_emailed":"true"})") << booking;
        // A list that contains the key's name is not an object that has the key, so the booking
        // wording is used.
        QTest::newRow("data not an object") << QByteArray(R"(["package_purchase_id"])") << booking;
        QTest::newRow("data null") << QByteArray("null") << booking;
    }
    // Reads the notice as soon as approved() has arrived, which works because the notice is set
    // before that signal; approvalSignalOrder pins that order down.
    void approvalNotices()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, notice);
        s->platform->script("POST", approvePath("sub_1"), Script{withData(data)});
        PaymentsController payments(s->api.get());
        QSignalSpy approved(&payments, &PaymentsController::approved);
        payments.approve("sub_1", "");
        QVERIFY(approved.wait());
        QCOMPARE(payments.notice(), notice);
        QCOMPARE(approved.first().first().toString(), QStringLiteral("sub_1"));
    }

    // The wording follows what the answer says about the slot, not what was asked for: release can
    // be true with the slot kept, and false with the slot released.
    void rejectionNotices_data()
    {
        QTest::addColumn<bool>("release");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("notice");
        const QString kept = QStringLiteral("Proof rejected. The customer has been emailed why and can upload a corrected one.");
        // A package wins over slot_released, and its notice mentions neither a slot nor an email.
        QTest::newRow("package, whatever the slot says")
            << true << QByteArray(R"({"package_purchase_id":"pkg_1","slot_released":true})")
            << "Proof rejected. The customer can upload a corrected one.";
        QTest::newRow("slot released")
            << true << QByteArray(R"({"slot_released":true})")
            << "Proof rejected and the slot released. The customer has been emailed why.";
        QTest::newRow("release asked, slot kept") << true << QByteArray(R"({"slot_released":false})") << kept;
        QTest::newRow("slot kept") << false << QByteArray(R"({"slot_released":false})") << kept;
        QTest::newRow("released without asking") << false << QByteArray(R"({"slot_released":true})")
                                                 << "Proof rejected and the slot released. The customer has been emailed why.";
        // The data is the JSON text "slot_released", not an object with that key, so the slot
        // counts as kept.
        QTest::newRow("data not an object") << true << QByteArray(R"("slot_released")") << kept;
    }
    void rejectionNotices()
    {
        QFETCH(bool, release);
        QFETCH(QByteArray, data);
        QFETCH(QString, notice);
        s->platform->script("POST", rejectPath("sub_1"), Script{withData(data)});
        PaymentsController payments(s->api.get());
        QSignalSpy rejected(&payments, &PaymentsController::rejected);
        payments.reject("sub_1", "No such transfer.", release);
        QVERIFY(rejected.wait());
        QCOMPARE(payments.notice(), notice);
        const QJsonObject body = s->sentTo(rejectPath("sub_1")).first().json();
        // The default is the opposite of the expected value, so a missing key cannot pass. With
        // release false, a body without release_slot would read as true and fail.
        QCOMPARE(body.value("release_slot").toBool(!release), release);   // sent as given, false included
        QVERIFY(body.value("release_slot").isBool());
    }

    // The note is trimmed and cut to 1000 UTF-8 bytes at a whole character;
    // an approval always sends it, empty or not.
    void notesAreTrimmedAndCapped_data()
    {
        // One table serves approvals and rejections alike, since both send their text under the
        // key note.
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("sent");
        const QString peso = QString(400, QChar(0x20B1));   // three UTF-8 bytes each: 1200
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blank") << QStringLiteral(" \n\t ") << QString();
        QTest::newRow("blanks around a word") << QStringLiteral("  Matched  \n") << QStringLiteral("Matched");
        QTest::newRow("line breaks inside kept") << QStringLiteral(" a\nb ") << QStringLiteral("a\nb");
        // 333 peso signs take 999 bytes and a 334th would make 1002, so the cut falls below the
        // cap and not inside a character.
        QTest::newRow("over the cap, whole characters") << peso << peso.left(333);
        // One byte per letter makes exactly 1000, which passes uncut: the cap itself is still
        // allowed.
        QTest::newRow("exactly the cap") << QString(1000, QLatin1Char('x')) << QString(1000, QLatin1Char('x'));
        // After 999 letters only one byte is left for a character of four, so the whole pair has
        // to go. Cutting by QChar could leave half of it.
        const QString pair = QString::fromUtf8("\xF0\x9F\x8F\x84");   // a surrogate pair, four bytes
        QTest::newRow("never half a surrogate pair") << QString(999, QLatin1Char('x')) + pair << QString(999, QLatin1Char('x'));
    }
    // Sends the same note first as an approval and then as a rejection, under two ids, so that
    // each request is found by its own path.
    void notesAreTrimmedAndCapped()
    {
        QFETCH(QString, note);
        QFETCH(QString, sent);
        s->platform->script("POST", approvePath("a"), Script{Response::ok(QJsonObject())});
        s->platform->script("POST", rejectPath("r"), Script{Response::ok(QJsonObject())});
        PaymentsController payments(s->api.get());
        QSignalSpy approved(&payments, &PaymentsController::approved);
        payments.approve("a", note);
        QVERIFY(approved.wait());
        const QJsonObject body = s->sentTo(approvePath("a")).first().json();
        // A missing key would read as an empty text and satisfy the next comparison in the blank
        // rows, so its presence is checked separately.
        QVERIFY(body.contains("note"));
        QCOMPARE(body.value("note").toString(), sent);
        // The note is all an approval sends; release_slot belongs to rejections.
        QCOMPARE(body.size(), 1);

        if (sent.isEmpty())
            return;   // a blank reason sends no rejection (see blankReasonDoesNothing)
        QSignalSpy rejected(&payments, &PaymentsController::rejected);
        // Not dropped as a second decision, because the busy state of the approval ends before
        // approved() is emitted.
        payments.reject("r", note, false);
        QVERIFY(rejected.wait());
        QCOMPARE(s->sentTo(rejectPath("r")).first().json().value("note").toString(), sent);
    }

    // A failed approval first leaves an error on show, so that a blank rejection which cleared or
    // replaced it would be noticed. With an empty error to begin with, that could not be seen.
    void blankReasonDoesNothing()
    {
        PaymentsController payments(s->api.get());
        s->platform->script("POST", approvePath("x"), Script{Response::fail(422, "Refused.")});
        QSignalSpy busy(&payments, &PagedController::busyChanged);
        payments.approve("x", "");   // leaves an action error and a notice to keep
        // busyChanged has already fired once inside approve(), so this waits for the next one,
        // when the refusal has come in.
        QVERIFY(busy.wait());
        QTRY_VERIFY(payments.busyId().isEmpty());
        QCOMPARE(payments.actionError(), QStringLiteral("Refused."));

        // Forgets the changes made by the approval, so that the count below covers the blank
        // rejections alone.
        busy.clear();
        QSignalSpy notice(&payments, &PagedController::noticeChanged);
        QSignalSpy rejected(&payments, &PaymentsController::rejected);
        // The last text is a no-break space, which has to count as blank like ordinary spaces,
        // tabs and line breaks.
        for (const char *blank : {"", "   ", "\n\t\n", "\u00a0"})
            payments.reject("sub_1", QString::fromUtf8(blank), true);
        // The blank reason is judged before the id: the empty id leaves the old error in place and
        // does not bring up the text for unusable ids.
        payments.reject("", "  ", true);
        QTest::qWait(150);
        QCOMPARE(s->sentTo(rejectPath("sub_1")).size(), 0);
        QCOMPARE(busy.size(), 0);
        QCOMPARE(notice.size(), 0);
        QCOMPARE(rejected.size(), 0);
        QCOMPARE(payments.actionError(), QStringLiteral("Refused."));
    }

    // After a successful approval, in order: the busy state ends, the notice
    // (when it changes), the row's proof link is dropped (when there was
    // one), approved(id), the reload starts, mutated().
    void approvalSignalOrder_data()
    {
        // Each flag removes or adds one step: without a proof state there is no "proofs", and with
        // an unchanged text there is no "notice". The remaining steps keep their places.
        QTest::addColumn<bool>("withProof");
        QTest::addColumn<bool>("sameNotice");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("proof opened, new notice")
            << true << false
            << QStringList{"busy", "notice", "proofs", "approved:sub_2005", "loading:true", "mutated"};
        QTest::newRow("no proof state")
            << false << false << QStringList{"busy", "notice", "approved:sub_2005", "loading:true", "mutated"};
        QTest::newRow("the same notice again")
            << true << true << QStringList{"busy", "proofs", "approved:sub_2005", "loading:true", "mutated"};
    }
    void approvalSignalOrder()
    {
        QFETCH(bool, withProof);
        QFETCH(bool, sameNotice);
        QFETCH(QStringList, order);
        PaymentsController payments(s->api.get());
        if (withProof) {
            // Gives the row a proof state for the approval to drop, and waits until the link is
            // there so that no proof change arrives during the recording.
            payments.fetchProof("sub_2005");
            QTRY_VERIFY(payments.proofs().value("sub_2005").toMap().value("viewed").toBool());
        }
        // Approves another row first, with a reply that yields the very notice expected later, so
        // the tested approval sets the same text again and noticeChanged stays silent.
        if (sameNotice) {
            s->platform->script("POST", approvePath("sub_2004"), Script{Response::ok(QJsonObject{{"receipt_emailed", true}})});
            QSignalSpy done(&payments, &PaymentsController::approved);
            payments.approve("sub_2004", "");
            QVERIFY(done.wait());
            // The reload that follows this first approval has to be over, or its end would be
            // recorded as part of the tested one.
            QTRY_VERIFY(!payments.loading());
        }
        // One shared list takes the entries of all the signals, because separate spies count their
        // own signal and cannot show the order between them. It is connected after the
        // preparation, so only the tested approval is recorded.
        QStringList seen;
        connect(&payments, &PagedController::busyChanged, this, [&] { seen << "busy"; });
        connect(&payments, &PagedController::noticeChanged, this, [&] { seen << "notice"; });
        connect(&payments, &PagedController::proofsChanged, this, [&] { seen << "proofs"; });
        connect(&payments, &PaymentsController::approved, this, [&](const QString &id) { seen << "approved:" + id; });
        // The state is read while the signal is being delivered, so the entry tells the start of a
        // load from its end.
        connect(&payments, &PagedController::loadingChanged, this,
                [&] { seen << QStringLiteral("loading:%1").arg(payments.loading() ? "true" : "false"); });
        connect(&payments, &PagedController::mutated, this, [&] { seen << "mutated"; });

        QSignalSpy mutated(&payments, &PagedController::mutated);
        payments.approve("sub_2005", "  ");
        // No event loop has run since the call, so this shows that the busy state is set inside
        // approve() itself, before any reply.
        QCOMPARE(seen, QStringList{"busy"});   // sent: busy
        QCOMPARE(payments.busyId(), QStringLiteral("sub_2005"));
        seen.clear();
        // mutated() is the last expected step, so the list is complete once it has arrived. The
        // end of the reload comes later and is therefore missing from the expected order.
        QVERIFY(mutated.wait());
        QCOMPARE(seen, order);
        QCOMPARE(payments.notice(), QStringLiteral("Payment verified and the booking confirmed. The customer has been emailed."));
        QVERIFY(!payments.proofs().contains("sub_2005"));
        QVERIFY(payments.busyId().isEmpty());
        QTRY_VERIFY(!payments.loading());
    }

    // One decision at a time: while one is out, another (of any row) is
    // dropped without an error, and nothing of the first changes.
    void oneDecisionAtATime()
    {
        // Scripted so that this approval is still out while the further decisions below are made.
        s->platform->script("POST", approvePath("sub_2005"), Script{Response::ok(QJsonObject()), 400});
        PaymentsController payments(s->api.get());
        AnswerWait first(*s->platform, "POST", approvePath("sub_2005"));
        payments.approve("sub_2005", "");
        QCOMPARE(payments.busyId(), QStringLiteral("sub_2005"));
        // Created after the first approval, so its busyChanged is not counted and the dropped
        // calls have to leave the count at 0.
        QSignalSpy busy(&payments, &PagedController::busyChanged);
        payments.approve("sub_2004", "");
        payments.reject("sub_2003", "Not found.", true);
        payments.approve("sub_2005", "again");
        payments.approve("", "");   // an unusable id is dropped too while one runs
        QCOMPARE(busy.size(), 0);
        QCOMPARE(payments.busyId(), QStringLiteral("sub_2005"));
        QVERIFY(payments.actionError().isEmpty());
        QVERIFY(first.wait());
        QTRY_VERIFY(payments.busyId().isEmpty());
        // Leaves time for a decision that was queued instead of dropped to go out now that the
        // first has ended.
        QTest::qWait(100);
        QCOMPARE(s->sentTo(approvePath("sub_2004")).size(), 0);
        QCOMPARE(s->sentTo(rejectPath("sub_2003")).size(), 0);
        // One request, not two: the repeated approval of the same row was dropped like the others.
        QCOMPARE(s->sentTo(approvePath("sub_2005")).size(), 1);
    }

    // A refused or unanswered decision: its error, and nothing else changes.
    void failedDecisionChangesNothingElse_data()
    {
        QTest::addColumn<bool>("approving");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("approval refused") << true << 409 << "This proof has already been reviewed.";
        QTest::newRow("rejection refused") << false << 422 << "Say why you can't accept this proof.";
        // Status 0 marks the row without any reply. Its error column stays empty because the test
        // then asks only for some text, not a particular one.
        QTest::newRow("no answer") << true << 0 << "";
    }
    void failedDecisionChangesNothingElse()
    {
        QFETCH(bool, approving);
        QFETCH(int, status);
        QFETCH(QString, error);
        const QString path = approving ? approvePath("sub_2005") : rejectPath("sub_2005");
        if (status == 0)
            s->platform->script("POST", path, Script{{}, 0, Fault::Drop});
        else
            s->platform->script("POST", path, Script{Response::fail(status, error)});
        PaymentsController payments(s->api.get());
        // Sets up a proof state that has to survive the failure; a successful approval would have
        // dropped it.
        payments.fetchProof("sub_2005");
        QTRY_VERIFY(payments.proofs().value("sub_2005").toMap().value("viewed").toBool());
        QSignalSpy mutated(&payments, &PagedController::mutated);
        QSignalSpy approved(&payments, &PaymentsController::approved);
        QSignalSpy rejected(&payments, &PaymentsController::rejected);
        QSignalSpy notice(&payments, &PagedController::noticeChanged);
        if (approving)
            payments.approve("sub_2005", "ok");
        else
            payments.reject("sub_2005", "No such transfer.", true);
        // Allows 10 seconds where QTRY_VERIFY would stop at 5, since one row ends with a broken
        // request and not with a reply.
        QTRY_VERIFY_WITH_TIMEOUT(payments.busyId().isEmpty(), 10000);
        if (status != 0)
            QCOMPARE(payments.actionError(), error);
        else
            QVERIFY(!payments.actionError().isEmpty());
        QTest::qWait(100);
        QCOMPARE(mutated.size(), 0);
        QCOMPARE(approved.size() + rejected.size(), 0);
        QCOMPARE(notice.size(), 0);
        QVERIFY(payments.proofs().value("sub_2005").toMap().value("viewed").toBool());
        // The controller was never activated, so even one request to the list could only be a
        // reload set off by the decision.
        QCOMPARE(s->sentTo(kList).size(), 0);   // no reload
        payments.clearActionError();
        QVERIFY(payments.actionError().isEmpty());
    }

    // Ids go into the paths as one percent-encoded segment; one that cannot
    // name a proof sends nothing.
    void unusableIdsSendNothing_data()
    {
        // The rows come from a shared helper and have to provide a text column named id, the only
        // one the test fetches.
        testing::addUnusableIdRows();
    }
    void unusableIdsSendNothing()
    {
        QFETCH(QString, id);
        PaymentsController payments(s->api.get());
        QSignalSpy approved(&payments, &PaymentsController::approved);
        payments.approve(id, "");
        // Checked without any wait: the id is refused inside the call, before a request exists.
        QCOMPARE(payments.actionError(), api_path::unusableIdText());
        // Cleared so that the next comparison proves that reject() sets the text itself and does
        // not just find the one left by approve().
        payments.clearActionError();
        payments.reject(id, "No transfer found.", true);
        QCOMPARE(payments.actionError(), api_path::unusableIdText());
        // A proof reports its failure in the row's proof state, under the refused id itself, and
        // with a text of its own.
        payments.fetchProof(id);
        QCOMPARE(payments.proofs().value(id).toMap().value("error").toString(), QStringLiteral("Could not open the file."));
        QTest::qWait(150);
        // Looks at every recorded request, not at one path, because a path built from a bad id
        // could end up anywhere.
        QVERIFY(s->platform->requests().isEmpty());
        QVERIFY(payments.busyId().isEmpty());
        QCOMPARE(approved.size(), 0);
    }
    void idIsOneSegment()
    {
        for (const char *action : {"approve", "reject", "proof"}) {
            // Wrapping "proof" in a QByteArray compares the characters; two plain char pointers
            // would be compared by address. Each route hands back the id it matched, and this one
            // reply serves the two decisions as well as the proof.
            s->platform->route(action == QByteArray("proof") ? "GET" : "POST",
                               QStringLiteral("/tenant/payment-submissions/:id/%1").arg(action),
                               [](const Request &r) { return Response::ok(QJsonObject{{"url", r.params.value("id").toString()}}); });
        }
        PaymentsController payments(s->api.get());
        QSignalSpy approved(&payments, &PaymentsController::approved);
        QSignalSpy rejected(&payments, &PaymentsController::rejected);
        // Sent raw, the slash would add a segment and the question mark would start a query, so
        // the route with its single id segment would not match.
        payments.approve("a/b?c", "");
        QVERIFY(approved.wait());
        // This id holds literal percent signs, which need encoding themselves. Decoded once too
        // often it would turn into two dots.
        payments.reject("%2e%2e", "x", false);
        QVERIFY(rejected.wait());
        // If the path were tidied before encoding, x/../y would shrink to y and name another
        // proof.
        payments.fetchProof("x/../y");
        QTRY_VERIFY(payments.proofs().value("x/../y").toMap().value("viewed").toBool());
        QStringList ids;
        for (const Request &r : s->platform->requests()) {
            // Skips the list requests set off by the decisions: their path has nothing after the
            // list's own name.
            if (r.path.startsWith(kList + "/"))
                ids << r.params.value("id").toString();
        }
        // The brackets around the list keep its commas from being read as further arguments of the
        // macro.
        QCOMPARE(ids, (QStringList{"a/b?c", "%2e%2e", "x/../y"}));
    }

    // Against the demo venue: a link to the proof file, with its type and
    // name; a purged file's refusal lands in the row's proof state.
    void proofLinks()
    {
        PaymentsController payments(s->api.get());
        payments.fetchProof("sub_2003");
        // The loading state is there as soon as the call returns, before any reply.
        QCOMPARE(payments.proofs().value("sub_2003").toMap().value("loading").toBool(), true);
        QTRY_VERIFY(!payments.proofs().value("sub_2003").toMap().value("loading").toBool());
        const QVariantMap pdf = payments.proofs().value("sub_2003").toMap();
        QCOMPARE(pdf.value("contentType").toString(), QStringLiteral("application/pdf"));
        QCOMPARE(pdf.value("fileName").toString(), QStringLiteral("bdo-transfer-confirmation.pdf"));
        // Only the start of the link is compared; the port and the rest of the path are left open.
        QVERIFY(pdf.value("url").toString().startsWith(QStringLiteral("http://127.0.0.1:")));
        QVERIFY(pdf.value("viewed").toBool());

        // Looks the purged proof up in the platform's data, so the test does not depend on its id;
        // with several, the last one is used.
        QString purged;
        for (const QJsonObject &row : s->platform->data().submissions)
            if (row.value("proof_purged").toBool())
                purged = row.value("id").toString();
        // Without this check, demo data lacking a purged proof would lead to a fetch with an empty
        // id and a misleading failure.
        QVERIFY(!purged.isEmpty());
        payments.fetchProof(purged);
        QTRY_VERIFY(!payments.proofs().value(purged).toMap().value("loading").toBool());
        const QVariantMap gone = payments.proofs().value(purged).toMap();
        QCOMPARE(gone.value("error").toString(), QStringLiteral("The file was deleted at the end of its retention period."));
        QVERIFY(!gone.value("viewed").toBool());
    }

    // Against the demo venue, end to end: an approval leaves the queue, the
    // count drops and the notice says what happened.
    void approvalLeavesTheQueue()
    {
        PaymentsController payments(s->api.get());
        payments.activate();
        QTRY_VERIFY(!payments.loading() && payments.loaded());
        // Taken before the approval, so the test compares with the count at hand and not with a
        // fixed number of demo rows.
        const int waiting = payments.total();
        QVERIFY(idsOf(payments.items()).contains("sub_2004"));
        QSignalSpy mutated(&payments, &PagedController::mutated);
        payments.approve("sub_2004", "Matched to the Maya transfer.");
        QVERIFY(mutated.wait());
        // mutated() arrives when the reload has only just started, so the old count can still be
        // on show. Both conditions together wait for the new list.
        QTRY_VERIFY(!payments.loading() && payments.total() == waiting - 1);
        QVERIFY(!idsOf(payments.items()).contains("sub_2004"));
        // sub_2004 is a package proof, hence the sessions in the text instead of a confirmed
        // booking.
        QCOMPARE(payments.notice(),
                 QStringLiteral("Payment verified. 8 sessions are on the customer's account. The customer has been emailed."));
        // activate() began a polling that would go on by itself, so leaving the page has to end
        // it.
        payments.deactivate();
        QVERIFY(!payments.polling());
    }
};

// Runs the tests under a QCoreApplication, with no display needed. The include below it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPayments)
#include "tst_payments.moc"
