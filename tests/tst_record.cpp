/*
 * Checks how members of a server record, held as a QVariantMap, are read as text, list, map, count
 * or amount, and what a member of the wrong type reads as. Records parsed from JSON carry the
 * variant types Qt gives to JSON values, while the count table builds its variants directly to
 * reach types and limits by hand. The readers take a bare value or a record with a key, and the
 * forms must agree. A refusal looks different by reader: empty text, list or map, the caller's
 * fallback for a count, and an empty optional for an amount.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "tests/support/Records.h"

#include "rules/Record.h"

using namespace brivel;
using brivel::testing::rec;

namespace {

// One server record with a member of every kind the readers meet.
const QVariantMap &sample()
{
    // Built on the first call and shared by the slots after that, so the returned reference stays
    // valid for the whole run.
    static const QVariantMap record = rec(R"j({"name":"Front desk","count":12345,"amount":1500.5,
        "negative":-3,"large":4294967296,"flag":true,"off":false,"gone":null,"nested":{"a":1},
        "list":["mon","wed"],"empty_list":[],"blank":"  ","ten":"10"})j");
    return record;
}

} // namespace

// The one reader of a server record's members: as text, a list, a map, a
// count and an amount, and what each reads for a member of another type.
class TestRecord : public QObject
{
    Q_OBJECT

private slots:
    // Numbers read as plain decimal text, but booleans read as empty, where QVariant's own
    // toString would give "true" or "false".
    void text_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << "name" << "Front desk";
        QTest::newRow("whole number") << "count" << "12345";
        QTest::newRow("fraction") << "amount" << "1500.5";
        QTest::newRow("negative") << "negative" << "-3";
        // This is 2 to the power 32; squeezed through a 32-bit int it would come out as 0.
        QTest::newRow("beyond int") << "large" << "4294967296";
        QTest::newRow("numeric text kept") << "ten" << "10";
        QTest::newRow("true is no text") << "flag" << "";
        QTest::newRow("false is no text") << "off" << "";
        QTest::newRow("null") << "gone" << "";
        QTest::newRow("nested object") << "nested" << "";
        QTest::newRow("list") << "list" << "";
        QTest::newRow("missing") << "absent" << "";
        QTest::newRow("blanks kept") << "blank" << "  ";
    }
    void text()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        // The temporary Latin-1 array lives until the end of the full expression, so the pointer
        // stays valid during the call.
        QCOMPARE(record::text(sample(), key.toLatin1().constData()), text);
        QCOMPARE(record::text(sample(), key), text);
        // For an absent key, value() gives an invalid QVariant, so the "missing" row also covers
        // the reader that takes a bare value.
        QCOMPARE(record::text(sample().value(key)), text);
    }

    // A list or a map only when the member is one; every other member reads empty.
    void listAndMap_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("listSize");
        QTest::addColumn<int>("mapSize");
        QTest::newRow("list") << "list" << 2 << 0;
        QTest::newRow("empty list") << "empty_list" << 0 << 0;
        QTest::newRow("object") << "nested" << 0 << 1;
        // QVariant's toStringList would turn this text into a list with one entry; the reader must
        // not.
        QTest::newRow("text is no list of one") << "name" << 0 << 0;
        QTest::newRow("number") << "count" << 0 << 0;
        QTest::newRow("null") << "gone" << 0 << 0;
        QTest::newRow("missing") << "absent" << 0 << 0;
    }
    void listAndMap()
    {
        QFETCH(QString, key);
        QFETCH(int, listSize);
        QFETCH(int, mapSize);
        QCOMPARE(record::list(sample(), key).size(), listSize);
        QCOMPARE(record::list(sample(), key.toLatin1().constData()).size(), listSize);
        QCOMPARE(record::map(sample(), key).size(), mapSize);
        QCOMPARE(record::map(sample(), key.toLatin1().constData()).size(), mapSize);
        // A right size could still hide wrong entries, so rows that expect some also compare the
        // contents.
        if (listSize > 0)
            QCOMPARE(record::list(sample(), key), sample().value(key).toList());
        if (mapSize > 0)
            QCOMPARE(record::map(sample(), key), sample().value(key).toMap());
    }

    // A count is a number without a fraction that fits an int; anything else
    // is the fallback.
    void count_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("count");
        QTest::newRow("whole") << QVariant(12) << 12;
        // JSON numbers can arrive as doubles, so a double without a fraction counts; 2.5 is
        // refused and not rounded.
        QTest::newRow("whole as a double") << QVariant(3.0) << 3;
        QTest::newRow("negative") << QVariant(-2) << -2;
        QTest::newRow("zero") << QVariant(0) << 0;
        QTest::newRow("int's largest") << QVariant(qlonglong(2147483647)) << 2147483647;
        // One past the largest int must give the fallback, not wrap round to -2147483648.
        QTest::newRow("beyond int") << QVariant(qlonglong(2147483648LL)) << -1;
        QTest::newRow("fraction") << QVariant(2.5) << -1;
        // Converting infinity to int is undefined in C++, so it has to be ruled out before a cast.
        QTest::newRow("not finite") << QVariant(qInf()) << -1;
        QTest::newRow("numeric text") << QVariant(QStringLiteral("10")) << -1;
        QTest::newRow("boolean") << QVariant(true) << -1;
        // A JSON null becomes a variant holding nullptr, which is not the same as the invalid
        // variant of an absent member; both give the fallback.
        QTest::newRow("null") << QVariant::fromValue(nullptr) << -1;
        QTest::newRow("missing") << QVariant() << -1;
        QTest::newRow("list") << QVariant(QVariantList{1}) << -1;
    }
    void count()
    {
        QFETCH(QVariant, value);
        QFETCH(int, count);
        // The fallback is -1 because no accepted row has that value, while a refusal read as 0
        // would look like the "zero" row.
        QCOMPARE(record::count(value, -1), count);
        const QVariantMap row{{QStringLiteral("n"), value}};
        QCOMPARE(record::count(row, "n", -1), count);
        QCOMPARE(record::count(row, QStringLiteral("n"), -1), count);
        QCOMPARE(record::count(row, "absent"), 0);   // the fallback by default
    }

    // Members as they come from the server: whole numbers through JSON.
    void countsFromJson()
    {
        QCOMPARE(record::count(sample(), "count"), 12345);
        QCOMPARE(record::count(sample(), "negative"), -3);
        // Refused, hence the default fallback of 0. Truncation to 32 bits would give 0 too, so the
        // "beyond int" row above is what tells the two apart.
        QCOMPARE(record::count(sample(), "large"), 0);
        QCOMPARE(record::count(sample(), "amount"), 0);
        QCOMPARE(record::count(sample(), "ten"), 0);
        QCOMPARE(record::count(sample(), "flag"), 0);
    }
    // An amount as a record carries it, read from JSON as the console reads
    // every reply: numbers and plain decimal text read, a member the record
    // does not carry is 0, and nothing else is a figure.
    void amount_data()
    {
        // The rows hold raw JSON, so the quotes decide whether a number or a text is read. The 0.0
        // in refused rows is filler and is not compared.
        QTest::addColumn<QByteArray>("json");   // the value of {"a": ...}
        QTest::addColumn<bool>("reads");
        QTest::addColumn<double>("amount");
        QTest::newRow("whole number") << QByteArray("12500") << true << 12500.0;
        QTest::newRow("decimal number") << QByteArray("625.5") << true << 625.5;
        QTest::newRow("negative number") << QByteArray("-210") << true << -210.0;
        QTest::newRow("zero") << QByteArray("0") << true << 0.0;
        // 2 to the power 53 plus 1 has no exact double; it reads as the even neighbour, one lower.
        QTest::newRow("big whole number") << QByteArray("9007199254740993") << true << 9007199254740992.0;
        QTest::newRow("text") << QByteArray(R"("625.5")") << true << 625.5;
        QTest::newRow("text with a sign") << QByteArray(R"("-20.00")") << true << -20.0;
        QTest::newRow("text with a plus") << QByteArray(R"("+3")") << true << 3.0;
        QTest::newRow("text without a whole part") << QByteArray(R"(".5")") << true << 0.5;
        QTest::newRow("text ending in a point") << QByteArray(R"("7.")") << true << 7.0;
        QTest::newRow("null is none carried") << QByteArray("null") << true << 0.0;
        QTest::newRow("thousands separator") << QByteArray(R"("1,500")") << false << 0.0;
        QTest::newRow("decimal comma") << QByteArray(R"("625,50")") << false << 0.0;
        QTest::newRow("peso sign") << QByteArray(R"("₱625")") << false << 0.0;
        QTest::newRow("blanks around") << QByteArray(R"(" 625 ")") << false << 0.0;
        QTest::newRow("exponent") << QByteArray(R"("1e3")") << false << 0.0;
        QTest::newRow("two points") << QByteArray(R"("1.2.3")") << false << 0.0;
        QTest::newRow("sign alone") << QByteArray(R"("-")") << false << 0.0;
        QTest::newRow("point alone") << QByteArray(R"(".")") << false << 0.0;
        // Differs from null: a text is present but is no figure, so the result is empty and not 0.
        QTest::newRow("empty text") << QByteArray(R"("")") << false << 0.0;
        QTest::newRow("words") << QByteArray(R"("pending")") << false << 0.0;
        QTest::newRow("nan") << QByteArray(R"("nan")") << false << 0.0;
        QTest::newRow("infinity") << QByteArray(R"("inf")") << false << 0.0;
        // Plain digits throughout, but 400 nines exceed the largest double, so the converted value
        // has to be tested for being finite too.
        QTest::newRow("too big to be finite") << QByteArray('"' + QByteArray(400, '9') + '"') << false << 0.0;
        QTest::newRow("Arabic-Indic digits") << QByteArray(R"("٦٢٥")") << false << 0.0;
        QTest::newRow("true") << QByteArray("true") << false << 0.0;
        QTest::newRow("false") << QByteArray("false") << false << 0.0;
        QTest::newRow("object") << QByteArray(R"({"value": 5})") << false << 0.0;
        QTest::newRow("array") << QByteArray("[5]") << false << 0.0;
    }
    void amount()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        QFETCH(double, amount);
        const QVariantMap row = QJsonDocument::fromJson("{\"a\": " + json + "}").object().toVariantMap();
        // Malformed JSON parses to an empty object; without this check a broken row would pass for
        // an absent member and read 0.
        QVERIFY2(row.contains("a"), "bad fixture");
        for (const std::optional<double> &got :
             {record::amount(row.value("a")), record::amount(row, "a"), record::amount(row, QStringLiteral("a"))}) {
            // QCOMPARE leaves the slot on a mismatch, so the dereference below is reached with a
            // value present.
            QCOMPARE(got.has_value(), reads);
            if (reads)
                QCOMPARE(*got, amount);
        }
        QCOMPARE(record::amount(row, "absent"), std::optional<double>(0.0));   // a missing member
        QCOMPARE(record::amount(QVariant()), std::optional<double>(0.0));
    }
};

QTEST_GUILESS_MAIN(TestRecord)
#include "tst_record.moc"
