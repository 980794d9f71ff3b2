/*
 * Pins the behaviour of the money_rules functions with data-driven Qt Test cases. For each
 * function, a slot ending in _data fills a table of inputs and expected results, and Qt Test then
 * runs the slot of the same name once per row, where QFETCH reads the columns by name. The
 * settlement cases go through a Form, which passes its fields to settleCheck, and the returned map
 * is compared with one built by result(). Rows share no state, so they can be added or reordered
 * freely, but a column's name and type must agree between the two slots.
 */
#include <QtTest>

#include <limits>

#include "rules/MoneyRules.h"

using namespace brivel;
using namespace Qt::StringLiterals;

namespace {

// The settlement form, filled in completely with an amount that matches the
// policy; each case changes what it is about.
struct Form
{
    // The gap between 1000 and 1200 gives the cases room: 1100 is above the policy but within what
    // was paid, while 1300 is above both.
    double policyAmount = 1000;
    double amountPaid = 1200;
    QString amountText = QStringLiteral("1000");
    QString methodId = QStringLiteral("m-1");
    QString reference = QStringLiteral("GC-4410021");
    QString sentOn = QStringLiteral("2025-03-05");
    bool hasProof = true;
    // Can stay empty in the complete form because 1000 matches the policy; a note is required only
    // once the amount varies from it.
    QString varianceNote;
    bool acknowledged = true;

    // The arguments go by position, and neighbours share a type (two doubles, then four strings),
    // so a swapped pair would still compile. Keep this order in step with settleCheck.
    QVariantMap check() const
    {
        return money_rules::settleCheck(policyAmount, amountPaid, amountText, methodId, reference, sentOn,
                                        hasProof, varianceNote, acknowledged);
    }
};

// Builds the whole map settleCheck is expected to return. The maps are compared entire, so a key
// added to or dropped from settleCheck fails every row until it is changed here too.
QVariantMap result(bool valid, double amount, bool variance, bool overpaid, bool canSend)
{
    return QVariantMap{{"valid", valid},
                       {"amount", amount},
                       {"variance", variance},
                       {"overpaid", overpaid},
                       {"canSend", canSend}};
}

} // namespace

// Lets Form be a test column and be read back with QFETCH. The macro has to stand at global scope,
// hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(Form)

// The refund side: refund and channel vocabularies, the settlement check
// and the proof file's content type.
class TestMoneyRules : public QObject
{
    Q_OBJECT

private slots:
    // Known statuses match exactly, including case. Anything else comes back unchanged as its own
    // label with the gray tone, so "Pending" does not turn amber and an empty status gives an
    // empty label.
    void refundStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tone");
        QTest::newRow("pending") << "pending" << "You owe this" << "amber";
        QTest::newRow("completed") << "completed" << "Refunded" << "green";
        QTest::newRow("declined") << "declined" << "Declined" << "red";
        QTest::newRow("not_required") << "not_required" << "No refund due" << "gray";
        QTest::newRow("failed") << "failed" << "With Velmora" << "purple";
        QTest::newRow("other keeps underscores") << "in_transit" << "in_transit" << "gray";
        QTest::newRow("case differs") << "Pending" << "Pending" << "gray";
        QTest::newRow("empty") << "" << "" << "gray";
    }
    void refundStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QString, tone);
        // The parentheses around the map are needed: the preprocessor does not treat braces as
        // grouping and would split the macro's arguments at the commas inside.
        QCOMPARE(money_rules::refundStatus(status), (QVariantMap{{"label", label}, {"tone", tone}}));
    }

    void methodKindLabel_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::newRow("gcash") << "gcash" << "GCash";
        QTest::newRow("maya") << "maya" << "Maya";
        QTest::newRow("bank_transfer") << "bank_transfer" << "Bank transfer";
        QTest::newRow("other") << "other" << "Other";
        QTest::newRow("unknown unchanged") << "crypto_wallet" << "crypto_wallet";
        QTest::newRow("case differs") << "GCash" << "GCash";
        QTest::newRow("empty") << "" << "";
    }
    void methodKindLabel()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QCOMPARE(money_rules::methodKindLabel(kind), label);
    }

    // An amount that can be read is valid even when it can't be sent. For canSend the form must
    // also have a channel, a reference, a date, proof and the acknowledgement, must not be
    // overpaid, and needs a note if there is a variance.
    void settleCheck_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<QVariantMap>("expected");
        // A bad amount resets everything: the rest of the form is complete in these rows, yet
        // amount is 0 and every flag is false.
        const QVariantMap invalid = result(false, 0, false, false, false);
        // Applies one change to a fresh default Form and returns it by value, so a row differs
        // from the complete form only in what its lambda sets. The lambda runs at once, which
        // makes capturing the loop's text by reference sound.
        auto with = [](auto change) {
            Form f;
            change(f);
            return f;
        };

        QTest::newRow("complete, matching the policy") << Form() << result(true, 1000, false, false, true);
        // Includes spellings that some number parsers accept, such as "inf" and "nan", and
        // "1e400", which is beyond the range of a double. A grouping comma is refused, not skipped
        // or read as the end of the number.
        for (const char *text : {"", "   ", "0", "-5", "1,500", "₱1500", "1500 PHP", "abc", "inf", "-inf",
                                 "nan", "1e400", "0.0"}) {
            // The quoted text keeps the row names distinct, even for the empty and blank inputs.
            QTest::newRow(qPrintable(QStringLiteral("not an amount: \"%1\"").arg(QString::fromUtf8(text))))
                << with([&](Form &f) { f.amountText = QString::fromUtf8(text); }) << invalid;
        }
        // An amount is at least a centavo as it is sent, with two decimals.
        for (const char *text : {"0.004", "0.0049", "0.001"}) {
            QTest::newRow(qPrintable(QStringLiteral("rounds to nothing: \"%1\"").arg(QString::fromUtf8(text))))
                << with([&](Form &f) { f.amountText = QString::fromUtf8(text); }) << invalid;
        }
        QTest::newRow("a centavo")
            << with([](Form &f) { f.amountText = "0.01"; f.varianceNote = "Token"; })
            << result(true, 0.01, true, false, true);
        // The check for a minimum uses the rounded amount, but the map carries the amount as
        // typed: 0.005 passes as 0.01 and is still returned as 0.005.
        QTest::newRow("half a centavo, sent as a centavo")
            << with([](Form &f) { f.amountText = "0.005"; f.varianceNote = "Token"; })
            << result(true, 0.005, true, false, true);
        // 1500.5 is more than the 1200 paid but equals the policy set here. Overpaid means above
        // both, so the flag stays false.
        QTest::newRow("blanks around the amount")
            << with([](Form &f) { f.amountText = " 1500.50 "; f.policyAmount = 1500.5; })
            << result(true, 1500.5, false, false, true);
        // 999.999 is within half a centavo of the policy's 1000, so it needs no note.
        QTest::newRow("amount kept unrounded")
            << with([](Form &f) { f.amountText = "999.999"; })
            << result(true, 999.999, false, false, true);
        QTest::newRow("below the policy needs a note")
            << with([](Form &f) { f.amountText = "900"; }) << result(true, 900, true, false, false);
        QTest::newRow("below the policy with a note")
            << with([](Form &f) { f.amountText = "900"; f.varianceNote = "Kept the booking fee"; })
            << result(true, 900, true, false, true);
        QTest::newRow("note of blanks is no note")
            << with([](Form &f) { f.amountText = "900"; f.varianceNote = "  \t "; })
            << result(true, 900, true, false, false);
        QTest::newRow("above the policy, within what was paid")
            << with([](Form &f) { f.amountText = "1100"; }) << result(true, 1100, true, false, false);
        QTest::newRow("above the policy, within what was paid, noted")
            << with([](Form &f) { f.amountText = "1100"; f.varianceNote = "Goodwill"; })
            << result(true, 1100, true, false, true);
        QTest::newRow("above both is overpaid, whatever else")
            << with([](Form &f) { f.amountText = "1300"; f.varianceNote = "Goodwill"; })
            << result(true, 1300, true, true, false);
        // The two flags compare differently. Variance ignores a gap of 0.004, while overpaid looks
        // at the unrounded amount, and 1000.004 is greater than both 1000s.
        QTest::newRow("same centavos, still more than both")
            << with([](Form &f) { f.amountText = "1000.004"; f.amountPaid = 1000; })
            << result(true, 1000.004, false, true, false);
        // The smallest gap in the table that counts: 0.005 over the policy is a variance, 0.004 in
        // the row above is not. With 1200 paid it is not overpaid, and only the missing note holds
        // it back.
        QTest::newRow("half a centavo over the policy is a variance")
            << with([](Form &f) { f.amountText = "1000.005"; f.varianceNote = ""; })
            << result(true, 1000.005, true, false, false);
        QTest::newRow("equal to what was paid is not overpaid")
            << with([](Form &f) { f.amountText = "1200"; f.varianceNote = "Full refund"; })
            << result(true, 1200, true, false, true);
        // Far beyond a 64-bit integer, so a comparison made in whole integer centavos would
        // overflow here.
        QTest::newRow("huge amount is overpaid and a variance")
            << with([](Form &f) { f.amountText = "1e300"; })
            << result(true, 1e300, true, true, false);
        // From here on the amount matches the policy and a single other field changes, so valid
        // stays true and only canSend can react.
        QTest::newRow("not acknowledged")
            << with([](Form &f) { f.acknowledged = false; }) << result(true, 1000, false, false, false);
        QTest::newRow("no proof") << with([](Form &f) { f.hasProof = false; })
                                  << result(true, 1000, false, false, false);
        QTest::newRow("no channel") << with([](Form &f) { f.methodId.clear(); })
                                    << result(true, 1000, false, false, false);
        // The channel and the date are only tested for being empty, whereas blanks alone do not
        // pass as a reference or a note.
        QTest::newRow("channel of one blank counts")
            << with([](Form &f) { f.methodId = " "; }) << result(true, 1000, false, false, true);
        QTest::newRow("reference of blanks")
            << with([](Form &f) { f.reference = "   "; }) << result(true, 1000, false, false, false);
        QTest::newRow("no date") << with([](Form &f) { f.sentOn.clear(); })
                                 << result(true, 1000, false, false, false);
        QTest::newRow("date of one blank counts, not read as a date")
            << with([](Form &f) { f.sentOn = " "; }) << result(true, 1000, false, false, true);
    }
    void settleCheck()
    {
        QFETCH(Form, form);
        QFETCH(QVariantMap, expected);
        const QVariantMap got = form.check();
        QCOMPARE(got, expected);
        // QVariant equality converts between numeric types, so an int 0 would pass the map
        // comparison above. This makes sure amount is a double in invalid results as well.
        QCOMPARE(got.value("amount").typeId(), QMetaType::Double);
    }

    // What a settled amount is sent as: two decimals, C notation, no grouping.
    void settlementAmountText_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1500.0 << "1500.00";
        QTest::newRow("centavos") << 1500.5 << "1500.50";
        // Agrees with settleCheck, which accepts 0.005 and refuses 0.004, so an amount it lets
        // through is not sent as "0.00".
        QTest::newRow("rounds half up") << 0.005 << "0.01";
        QTest::newRow("rounds down") << 0.004 << "0.00";
        QTest::newRow("millions, no grouping") << 1234567.891 << "1234567.89";
    }
    void settlementAmountText()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(money_rules::settlementAmountText(amount), text);
    }

    // A channel is shown to customers only when its is_active is true; one
    // without it is hidden.
    void channelActive_data()
    {
        QTest::addColumn<QVariantMap>("method");
        QTest::addColumn<bool>("active");
        QTest::newRow("true") << QVariantMap{{"is_active", true}} << true;
        QTest::newRow("false") << QVariantMap{{"is_active", false}} << false;
        QTest::newRow("without is_active") << QVariantMap{{"id", "pm_1"}} << false;
        QTest::newRow("null") << QVariantMap{{"is_active", QVariant::fromValue(nullptr)}} << false;
        // QVariant::toBool would give true for both this text and the number 1, so the value's
        // type has to be checked, not just converted.
        QTest::newRow("text true") << QVariantMap{{"is_active", "true"}} << false;
        QTest::newRow("number 1") << QVariantMap{{"is_active", 1}} << false;
        QTest::newRow("empty record") << QVariantMap() << false;
    }
    void channelActive()
    {
        QFETCH(QVariantMap, method);
        QFETCH(bool, active);
        QCOMPARE(money_rules::channelActive(method), active);
    }

    // The extension is matched without regard to case, and an empty type marks a file whose
    // extension is not accepted.
    void proofContentType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("jpg") << "receipt.jpg" << "image/jpeg";
        QTest::newRow("JPEG") << "photo.JPEG" << "image/jpeg";
        QTest::newRow("png") << "screenshot.png" << "image/png";
        QTest::newRow("webp") << "a.webp" << "image/webp";
        QTest::newRow("heic") << "IMG_0001.HEIC" << "image/heic";
        QTest::newRow("HEIF is HEIC") << "shot.HEIF" << "image/heic";
        QTest::newRow("PDF") << "SCAN.PDF" << "application/pdf";
        // The dot in the folder name "proofs.v2" has no effect; only the ending ".pdf" decides.
        QTest::newRow("path is not handled") << "/home/ana/proofs.v2/bank.pdf" << "application/pdf";
        QTest::newRow("only the end counts") << "report.pdf.zip" << "";
        QTest::newRow("gif") << "photo.gif" << "";
        QTest::newRow("no dot") << "pdf" << "";
        QTest::newRow("empty") << "" << "";
    }
    void proofContentType()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QCOMPARE(money_rules::proofContentType(name), type);
    }

    // What a typed hours or display-order field reads as: base 10 only, and
    // a number too big for an int is held at its bound, never wrapped back
    // into the valid range.
    void leadingWholeNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        // The literal bounds in the rows below assume a 32-bit int.
        const int max = std::numeric_limits<int>::max();
        const int min = std::numeric_limits<int>::min();
        QTest::newRow("plain") << "48" << 48;
        QTest::newRow("blanks before, letters after") << "  48 hours" << 48;
        QTest::newRow("tab and newline before") << "\t\n12" << 12;
        QTest::newRow("decimal stops at the point") << "2.5" << 2;
        QTest::newRow("3.9 is 3") << "3.9" << 3;
        QTest::newRow("minus") << "-3" << -3;
        QTest::newRow("plus") << "+7" << 7;
        QTest::newRow("leading zeros") << "007" << 7;
        // Reading stops at the x after the first 0. Text without a leading number also gives 0, so
        // the result alone can't tell the two apart.
        QTest::newRow("hex is not read") << "0x10" << 0;
        QTest::newRow("exponent is not read") << "1e3" << 1;
        QTest::newRow("letters first") << "abc12" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("lone sign") << "-" << 0;
        // A sign counts only when a digit follows it directly.
        QTest::newRow("sign then blank") << "- 4" << 0;
        QTest::newRow("two signs") << "+-4" << 0;
        QTest::newRow("int max") << "2147483647" << max;
        QTest::newRow("one past int max") << "2147483648" << max;
        QTest::newRow("2^32 + 24 does not wrap to 24") << "4294967320" << max;
        // 400 digits overflow every built-in integer type and a double too, so the bound has to be
        // applied without first reading the full value into a wider type.
        QTest::newRow("many digits") << QString(400, QLatin1Char('9')) << max;
        QTest::newRow("int min") << "-2147483648" << min;
        // This is -(2^32 + 1), which would wrap to -1 in 32 bits.
        QTest::newRow("below int min") << "-4294967297" << min;
        // QChar::isDigit accepts these and the full-width digits, so only the characters 0 to 9
        // may be counted as digits.
        QTest::newRow("Arabic-Indic digits are not read") << QString::fromUtf8("\u0661\u0662") << 0;
        QTest::newRow("full-width digits are not read") << QString::fromUtf8("\uFF11\uFF12") << 0;
    }
    void leadingWholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(money_rules::leadingWholeNumber(text), number);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMoneyRules)
#include "tst_money_rules.moc"
