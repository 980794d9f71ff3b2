// Payment channels: the seven rules of the channel form, the request body,
// and the saving of a channel against the stand-in, with the identity
// gate's refusal, the ids in the path and a kind the console doesn't know.
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

#include "api/ApiPath.h"
#include "controllers/MoneyController.h"
#include "tests/support/Answers.h"
#include "tests/support/SignedIn.h"

using namespace brivel;
using brivel::standin::Fault;
using brivel::standin::Response;
using brivel::standin::Script;
using brivel::testing::AnswerWait;

namespace {

// A form that passes every rule; each case changes what it is about.
QVariantMap form(const QString &kind = QStringLiteral("gcash"))
{
    return QVariantMap{{"kind", kind},
                       {"label", "GCash (front desk)"},
                       {"account_name", "Marisol Dacanay"},
                       {"account_number", "0917 123 4567"},
                       {"bank_name", kind == QLatin1String("bank_transfer") ? "BPI" : ""},
                       {"instructions", ""},
                       {"is_active", true},
                       {"sort_order", 0}};
}

// The map comes in by value, so the caller's copy stays as it was and calls can nest: the inner
// call changes one field and the outer one another. insert() replaces the value of a key that is
// already there.
QVariantMap with(QVariantMap m, const QString &key, const QVariant &value)
{
    m.insert(key, value);
    return m;
}

// These texts are compared in full with what the controller returns, so a change of wording there
// has to be made here too.
const QString kName = QStringLiteral("Give this channel a name customers will recognise");
const QString kAccountName = QStringLiteral("The name on the account is required");
const QString kNumber = QStringLiteral("The account or mobile number is required");
const QString kBank = QStringLiteral("Name the bank so customers pick the right one");
// fromUtf8 decodes the long dash, which is not ASCII, from the bytes of the source.
const QString kMobile = QString::fromUtf8("Use the mobile number of the account — digits, spaces, + and - only");
// One text covers every length failure: label, account name, number and bank name.
const QString kTooLong = QStringLiteral("One of these is too long. Names stay under 120 characters, account numbers under 64.");
const QString kOrder = QStringLiteral("sort order must be between 0 and 999");

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row.
// Every row gets its own fixture and controller from init(), so signal counts, request logs and
// the stored channels never carry over from one row to the next.
class TestPaymentChannels : public QObject
{
    Q_OBJECT
    std::unique_ptr<testing::SignedIn> s;
    std::unique_ptr<MoneyController> money;

private slots:
    // Runs before every test function and every data row, not once for the class.
    void init()
    {
        s = std::make_unique<testing::SignedIn>();
        money = std::make_unique<MoneyController>(s->api.get());
    }
    void cleanup()
    {
        // The controller was built on a bare pointer taken from the fixture, so it has to go
        // before the fixture does.
        money.reset();
        s.reset();
    }

    // Each row is a form and the message it must give; an empty message means the form passes.
    // Rows mostly start from a form that passes and spoil one field, so a failure points at one
    // rule.
    void rules_data()
    {
        QTest::addColumn<QVariantMap>("form");
        QTest::addColumn<QString>("message");
        const QString astral = QString::fromUtf8("😀");   // two UTF-16 units
        QTest::newRow("a good GCash channel") << form() << "";
        QTest::newRow("Maya with parentheses and a dash") << with(form("maya"), "account_number", "(0917) 123-4567") << "";
        QTest::newRow("a good bank channel") << form("bank_transfer") << "";
        QTest::newRow("other takes any number") << with(form("other"), "account_number", "Pay at the desk") << "";
        // Rule 1
        QTest::newRow("no label") << with(form(), "label", "") << kName;
        // Blanks and tabs are trimmed before the test for emptiness.
        QTest::newRow("label of blanks") << with(form(), "label", " \t ") << kName;
        // Missing keys read as empty texts. Several rules fail here, and the label's is the one
        // reported because it is checked first.
        QTest::newRow("empty form") << QVariantMap() << kName;
        // Both the label and the wallet number are bad; the rules stop at the first failure, so
        // the number's message must not show.
        QTest::newRow("only the first failure") << with(with(form(), "label", ""), "account_number", "abc") << kName;
        // Rule 2, 3
        QTest::newRow("no account name") << with(form(), "account_name", "  ") << kAccountName;
        QTest::newRow("no number") << with(form(), "account_number", "") << kNumber;
        // Rule 4
        QTest::newRow("bank without a bank name") << with(form("bank_transfer"), "bank_name", " ") << kBank;
        // Kinds are matched with their exact case. This one is not taken for a bank transfer, so
        // its empty bank name passes.
        QTest::newRow("Bank_transfer is another kind") << with(form("Bank_transfer"), "bank_name", "") << "";
        // Rule 5
        QTest::newRow("GCash of 6 digits") << with(form(), "account_number", "091 712") << kMobile;
        // Only digits count towards the minimum of seven: "091 7123" has seven and passes, while
        // "091 712" in the row above has six and fails.
        QTest::newRow("GCash of 7 digits") << with(form(), "account_number", "091 7123") << "";
        QTest::newRow("GCash with a letter") << with(form(), "account_number", "0917 123 456a") << kMobile;
        // Eleven digits are enough, so it is the dot alone that fails this number.
        QTest::newRow("GCash with a dot") << with(form(), "account_number", "0917.123.4567") << kMobile;
        QTest::newRow("GCash with +63") << with(form(), "account_number", "+63 917 123 4567") << "";
        // These are decimal digits to Unicode, and QChar::isDigit would accept them. The row holds
        // the rule to ASCII 0 to 9.
        QTest::newRow("Maya with Arabic-Indic digits")
            << with(form("maya"), "account_number", QString::fromUtf8("٠٩١٧١٢٣٤٥٦٧")) << kMobile;
        QTest::newRow("bank number with letters") << with(form("bank_transfer"), "account_number", "BPI-44x/21") << "";
        QTest::newRow("unknown kind skips rules 4 and 5")
            << with(with(form("qrph"), "account_number", "abc"), "bank_name", "") << "";
        // The leading blank makes this an unknown kind, so the wallet check is skipped and "abc"
        // passes. The body sends the kind untrimmed as well, so both sides see the same value.
        QTest::newRow("kind is not trimmed") << with(with(form(" gcash"), "account_number", "abc"), "bank_name", "") << "";
        // Rule 6, inclusive limits in UTF-16 units
        QTest::newRow("label of 120") << with(form(), "label", QString(120, 'l')) << "";
        QTest::newRow("label of 121") << with(form(), "label", QString(121, 'l')) << kTooLong;
        // 60 characters of two units each make 120, just at the limit; 61 make 122 and fail.
        // Counting characters instead of units would let the next row through.
        QTest::newRow("label of 60 astral characters") << with(form(), "label", astral.repeated(60)) << "";
        QTest::newRow("label of 61 astral characters") << with(form(), "label", astral.repeated(61)) << kTooLong;
        // The raw text has 124 units and the trimmed one 120, so the length is measured after
        // trimming.
        QTest::newRow("label of 120 with blanks around") << with(form(), "label", "  " + QString(120, 'l') + "  ") << "";
        QTest::newRow("account name of 255") << with(form(), "account_name", QString(255, 'n')) << "";
        QTest::newRow("account name of 256") << with(form(), "account_name", QString(256, 'n')) << kTooLong;
        QTest::newRow("number of 64") << with(form("other"), "account_number", QString(64, '7')) << "";
        QTest::newRow("number of 65") << with(form("other"), "account_number", QString(65, '7')) << kTooLong;
        QTest::newRow("bank name of 255") << with(form("bank_transfer"), "bank_name", QString(255, 'b')) << "";
        QTest::newRow("bank name of 256") << with(form("bank_transfer"), "bank_name", QString(256, 'b')) << kTooLong;
        // The body of a GCash channel carries an empty bank name, yet the length rule measures
        // what the form holds, whatever the kind.
        QTest::newRow("a long unsent bank name still counts") << with(form(), "bank_name", QString(256, 'b')) << kTooLong;
        // Rule 7
        QTest::newRow("order 0") << with(form(), "sort_order", 0) << "";
        QTest::newRow("order 999") << with(form(), "sort_order", 999) << "";
        QTest::newRow("order -1") << with(form(), "sort_order", -1) << kOrder;
        QTest::newRow("order 1000") << with(form(), "sort_order", 1000) << kOrder;
        // The low 32 bits of 2^32 are all zero, so a plain cut to int would give 0, a valid order.
        // The value must be held at int's maximum, which is over 999.
        QTest::newRow("order 2^32 does not wrap to 0") << with(form(), "sort_order", 4294967296.0) << kOrder;
        // Cut to 32 bits this would be 5 and pass. As a qlonglong it also checks the integer path,
        // where the row above checks the double one.
        QTest::newRow("order 2^32 + 5 as a long") << with(form(), "sort_order", qlonglong(4294967301LL)) << kOrder;
        QTest::newRow("order -2^32 + 5") << with(form(), "sort_order", -4294967291.0) << kOrder;
        // Thirty nines overflow 64 bits too. A parse that fails and falls back to 0 would pass the
        // rule, so overflow has to count as too large.
        QTest::newRow("order of many digits as text") << with(form(), "sort_order", QString(30, '9')) << kOrder;
        // The fraction is dropped, not rounded: rounding would give 1000 and a refusal.
        QTest::newRow("order 999.9 is 999") << with(form(), "sort_order", 999.9) << "";
        // A lambda is used because with() can set a key but not take one away.
        QTest::newRow("order missing is 0") << [] { QVariantMap m = form(); m.remove("sort_order"); return m; }() << "";
    }
    void rules()
    {
        // The fetched variable hides the helper form() inside this function.
        QFETCH(QVariantMap, form);
        QFETCH(QString, message);
        QCOMPARE(MoneyController::validateMethod(form), message);
    }

    // Each row is a form and the exact JSON expected for it. methodBody() does not validate, so
    // forms that the rules would refuse can be used here.
    void body_data()
    {
        QTest::addColumn<QVariantMap>("form");
        QTest::addColumn<QJsonObject>("body");
        // One UTF-16 unit but three bytes in UTF-8, which lets the last row tell a limit in bytes
        // from one in characters: 334 signs are 1002 bytes, 333 are 999.
        const QString peso = QString::fromUtf8("₱");
        QTest::newRow("texts trimmed, kind kept")
            << QVariantMap{{"kind", "maya "}, {"label", " Maya "}, {"account_name", "\tAna "}, {"account_number", " 0917 "},
                           {"bank_name", "BPI"}, {"instructions", "  Send it  "}, {"is_active", false}, {"sort_order", 4}}
            << QJsonObject{{"kind", "maya "}, {"label", "Maya"}, {"account_name", "Ana"}, {"account_number", "0917"},
                           {"bank_name", ""}, {"instructions", "Send it"}, {"is_active", false}, {"sort_order", 4}};
        // Only for this kind is the bank name sent, and it is trimmed like the other texts. The
        // first row shows "BPI" emptied for another kind.
        QTest::newRow("a bank keeps its bank name")
            << with(with(form("bank_transfer"), "bank_name", "  BDO "), "sort_order", 12)
            << QJsonObject{{"kind", "bank_transfer"}, {"label", "GCash (front desk)"}, {"account_name", "Marisol Dacanay"},
                           {"account_number", "0917 123 4567"}, {"bank_name", "BDO"}, {"instructions", ""},
                           {"is_active", true}, {"sort_order", 12}};
        // A missing is_active counts as true, so a form that leaves it out makes an active
        // channel.
        QTest::newRow("empty form: active, order 0")
            << QVariantMap()
            << QJsonObject{{"kind", ""}, {"label", ""}, {"account_name", ""}, {"account_number", ""},
                           {"bank_name", ""}, {"instructions", ""}, {"is_active", true}, {"sort_order", 0}};
        // 333 pesos are 999 bytes; the next one would straddle 1000 and is left out whole.
        QTest::newRow("instructions cut at a whole character")
            << QVariantMap{{"instructions", " " + QString(334, peso.at(0)) + " "}}
            << QJsonObject{{"kind", ""}, {"label", ""}, {"account_name", ""}, {"account_number", ""},
                           {"bank_name", ""}, {"instructions", QString(333, peso.at(0))}, {"is_active", true}, {"sort_order", 0}};
    }
    void body()
    {
        QFETCH(QVariantMap, form);
        QFETCH(QJsonObject, body);
        // QJsonObject equality ignores the order of keys, but a key too many or too few fails the
        // row.
        QCOMPARE(MoneyController::methodBody(form), body);
    }

    // The display order as the body takes it: whole numbers in base 10,
    // held to int's range, never wrapped.
    void displayOrder_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("order");
        const int max = std::numeric_limits<int>::max();
        QTest::newRow("int") << QVariant(12) << 12;
        QTest::newRow("double 3.9") << QVariant(3.9) << 3;
        // Truncation goes towards zero, so this is -3; rounding down would give -4.
        QTest::newRow("double -3.9") << QVariant(-3.9) << -3;
        // Leading digits are taken and reading stops at the first other character.
        QTest::newRow("text 12abc") << QVariant("12abc") << 12;
        // Base 10 reads the 0 and stops at the x. A parser that guesses the base would give 16.
        QTest::newRow("text 0x10") << QVariant("0x10") << 0;
        QTest::newRow("text with blanks") << QVariant("  7") << 7;
        // Held at 2147483647; wrapping would give 5, which looks like a real order.
        QTest::newRow("2^32 + 5") << QVariant(4294967301.0) << max;
        QTest::newRow("long 2^32 + 5") << QVariant(qlonglong(4294967301LL)) << max;
        QTest::newRow("huge negative") << QVariant(-1e300) << std::numeric_limits<int>::min();
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << max;
        // Converting NaN to int is undefined in C++, and NaN fails every range comparison, so it
        // needs its own answer, 0.
        QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << 0;
        QTest::newRow("null") << QVariant() << 0;
        QTest::newRow("a list") << QVariant(QVariantList{1}) << 0;
    }
    void displayOrder()
    {
        QFETCH(QVariant, value);
        QFETCH(int, order);
        QCOMPARE(MoneyController::formInteger(value), order);
        // The same value goes through the body as well, so a second way of reading the number
        // there would show up here.
        QCOMPARE(MoneyController::methodBody({{"sort_order", value}}).value("sort_order"), QJsonValue(order));
    }

    // ---- saving -------------------------------------------------------------

    // A new channel is posted, an edited one put to its own path; success
    // reloads the list, then says saved and mutated.
    void saveAddsAndEdits()
    {
        // The spies are connected before the save, because busyChanged already fires inside the
        // call.
        QSignalSpy saved(money.get(), &MoneyController::methodSaved);
        QSignalSpy mutated(money.get(), &MoneyController::mutated);
        QSignalSpy methods(money.get(), &MoneyController::methodsChanged);
        QSignalSpy busy(money.get(), &MoneyController::busyChanged);

        // An empty id means a new channel and a POST; any other id means a PUT to that channel's
        // path.
        money->saveMethod(QString(), form("maya"));
        QVERIFY(money->busy());
        QCOMPARE(busy.size(), 1);
        QVERIFY(saved.wait());
        // The second busyChanged, for the end of the request, has come by the time methodSaved is
        // seen.
        QCOMPARE(busy.size(), 2);
        QVERIFY(money->methodsLoading());   // the reload started before methodSaved
        QCOMPARE(methods.size(), 1);
        QCOMPARE(mutated.size(), 1);
        // The reload uses the same path, so first() is needed to pick out the save.
        const standin::Request post = s->sentTo("/tenant/payment-methods").first();
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(post.json(), MoneyController::methodBody(form("maya")));
        QVERIFY(testing::waitFor([&] { return !money->methodsLoading(); }));
        QCOMPARE(money->methods().size(), 6);

        // wait() needs a fresh emission, so the methodSaved of the first save cannot satisfy the
        // wait below.
        money->saveMethod(QStringLiteral("pm_103"), with(form("maya"), "label", "Maya (owner)"));
        QVERIFY(saved.wait());
        const standin::Request put = s->sentTo("/tenant/payment-methods/pm_103").first();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.json().value("label").toString(), QStringLiteral("Maya (owner)"));
        QVERIFY(money->formError().isEmpty());
        QVERIFY(!money->identityRequired());
    }

    // An id must arrive as exactly one path segment or not be sent at all.
    void saveIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("sent");
        // Left unescaped, the slash would split the id into two segments and the request would go
        // to another path.
        QTest::newRow("slash stays in its segment") << "pm/1" << true;
        // The percent sign itself has to be escaped; otherwise the server would decode this id to
        // "pm/1".
        QTest::newRow("percent") << "pm%2F1" << true;
        // Dot segments are removed when a URL is normalised, which would change the path, so this
        // id and the next are refused before anything is sent.
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
    }
    void saveIds()
    {
        QFETCH(QString, id);
        QFETCH(bool, sent);
        // The route echoes whatever id it gets, so the odd ids need not exist in the demo data.
        s->platform->route("PUT", "/tenant/payment-methods/:id", [](const standin::Request &r) {
            return Response::ok(QJsonObject{{"id", r.params.value("id").toString()}});
        });
        QSignalSpy busy(money.get(), &MoneyController::busyChanged);
        QSignalSpy saved(money.get(), &MoneyController::methodSaved);
        money->saveMethod(id, form());
        if (!sent) {
            QCOMPARE(money->formError(), api_path::unusableIdText());
            // busyChanged fires once although busy() is false: a refusal without a request is
            // still announced to listeners.
            QCOMPARE(busy.size(), 1);
            QVERIFY(!money->busy());
            // Requests leave asynchronously, so an empty log straight after the call would prove
            // nothing. The pause gives a stray one time to arrive.
            QTest::qWait(100);
            QVERIFY(s->platform->requests().isEmpty());
            return;
        }
        QVERIFY(saved.wait());
        const standin::Request put = s->platform->requests().first();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.params.value("id").toString(), id);
    }

    // The server's answer is on the left of each row, the text and identity flag the controller
    // must show on the right.
    void saveRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("identity");
        QTest::newRow("the gate") << 403 << "Verify your identity first." << "identity_verification_required"
                                  << "Verify your identity first." << true;
        // The flag depends on the exact code, case included; status 403 alone does not set it.
        QTest::newRow("the gate's code in another case") << 403 << "No." << "IDENTITY_VERIFICATION_REQUIRED" << "No." << false;
        QTest::newRow("a check of the server") << 422 << "That is not a mobile number." << "validation_error"
                                               << "That is not a mobile number." << false;
        // With no text in the answer, the message is built from the HTTP status.
        QTest::newRow("the server is down") << 502 << "" << "" << "Something went wrong (HTTP 502)." << false;
    }
    void saveRefused()
    {
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QFETCH(bool, identity);
        s->platform->script("POST", "/tenant/payment-methods", Script{Response::fail(status, error, code)});
        QSignalSpy busy(money.get(), &MoneyController::busyChanged);
        QSignalSpy mutated(money.get(), &MoneyController::mutated);
        QSignalSpy saved(money.get(), &MoneyController::methodSaved);
        money->saveMethod(QString(), form());
        // A refusal has no signal of its own to wait for, so the test waits for busyChanged to
        // fire at the start and again at the end.
        QVERIFY(testing::waitFor([&] { return busy.size() == 2; }));
        QVERIFY(!money->busy());
        QCOMPARE(money->formError(), shown);
        QCOMPARE(money->identityRequired(), identity);
        QCOMPARE(saved.size(), 0);
        QCOMPARE(mutated.size(), 0);
        // Leaves time for a reload to show up in the log before the count below.
        QTest::qWait(50);
        QCOMPARE(s->platform->requestsTo("/tenant/payment-methods").size(), 1);   // no reload

        // The next attempt starts clean: a failed check resets the gate's flag.
        money->saveMethod(QString(), with(form(), "label", ""));
        QCOMPARE(money->formError(), kName);
        QVERIFY(!money->identityRequired());
        // The failed check adds one signal, not the two of a request that was sent and answered.
        QCOMPARE(busy.size(), 3);
    }

    // The connection is dropped, so no status or code reaches the controller: it shows its own
    // text for an unreachable server and leaves the identity flag unset.
    void saveUnanswered()
    {
        s->platform->script("PUT", "/tenant/payment-methods/pm_101", Script{Response::ok(), 0, Fault::Drop, -1});
        QSignalSpy busy(money.get(), &MoneyController::busyChanged);
        money->saveMethod(QStringLiteral("pm_101"), form());
        QVERIFY(testing::waitFor([&] { return busy.size() == 2; }));
        QCOMPARE(money->formError(), QStringLiteral("Couldn't reach Velm. Check your internet connection and try again."));
        QVERIFY(!money->identityRequired());
    }

    // Against the demo venue's gate: while the identity check is under
    // review a new channel and a changed one are refused with the gate's
    // code, and switching a channel off still goes through.
    void gateAgainstTheDemo()
    {
        // Set before loadSetup(), so the load already finds the check under review.
        s->platform->data().identity = standin::IdentityCheck::UnderReview;
        money->loadSetup();
        // Both conditions matter: blocked() shows the gate is known, and the loaded list is read
        // by index further down.
        QVERIFY(testing::waitFor([&] { return money->methodsLoaded() && money->blocked(); }));
        QSignalSpy busy(money.get(), &MoneyController::busyChanged);
        QSignalSpy saved(money.get(), &MoneyController::methodSaved);

        money->saveMethod(QString(), form());
        QVERIFY(testing::waitFor([&] { return busy.size() == 2; }));
        QVERIFY(money->identityRequired());
        QVERIFY(!money->formError().isEmpty());

        // The stored Maya channel as the form would send it back.
        QVariantMap maya = money->methods().at(2).toMap();
        // Guards the index above: if the demo list is reordered, the test stops here instead of
        // editing another channel.
        QCOMPARE(maya.value("id").toString(), QStringLiteral("pm_103"));
        // The id travels in the path and is not a field of the form.
        maya.remove("id");
        money->saveMethod(QStringLiteral("pm_103"), with(maya, "label", "Maya (new)"));
        // Each sent save adds two signals, so four means that the second one has been answered.
        QVERIFY(testing::waitFor([&] { return busy.size() == 4; }));
        QVERIFY(money->identityRequired());

        // with() worked on a copy, so maya still has its stored label and switching off is the
        // only change sent.
        money->saveMethod(QStringLiteral("pm_103"), with(maya, "is_active", false));
        QVERIFY(saved.wait());
        QVERIFY(money->formError().isEmpty());
        QVERIFY(!money->identityRequired());
        // activeMethods() is read from the reloaded list, so the reload has to finish first.
        QVERIFY(testing::waitFor([&] { return !money->methodsLoading(); }));
        QCOMPARE(money->activeMethods(), 2);
    }

    // A channel of a kind the console doesn't know goes back with its kind.
    void unknownKindIsKept()
    {
        QVariantMap record = form("qrph");
        // Letters are fine here because an unknown kind skips the wallet check; with a GCash kind
        // this save would never be sent.
        record.insert("account_number", "QR code at the desk");
        money->saveMethod(QStringLiteral("pm_7"), record);
        // saveMethod() returns before any answer has come, so the wait can be set up after it.
        AnswerWait put(*s->platform, "PUT", "/tenant/payment-methods/pm_7");
        QVERIFY(put.wait());
        QCOMPARE(put.last().json().value("kind").toString(), QStringLiteral("qrph"));
    }
};

// Provides main() and the application object whose event loop the waits above run on. The moc
// include that follows is needed because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestPaymentChannels)
#include "tst_payment_channels.moc"
