/*
 * Checks how ApiResult::fromHttp turns a status number and raw body bytes into a result, using a
 * table of cases and a few direct calls. Qt Test runs fromHttp() once for each row that
 * fromHttp_data() adds, and the values are fetched by column name, so the two must stay in step.
 * The payload is checked apart, in dataIsPassedOnUnchanged(), because the table has no column for
 * it. The slots share no state and can run in any order.
 */
#include <QtTest>

#include "api/ApiResult.h"

using brivel::ApiResult;

// How an HTTP status and body become a call result.
class TestApiResult : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds the table by the test's name plus _data, so renaming one slot alone would
    // leave fromHttp() without its rows.
    void fromHttp_data();
    void fromHttp();
    void dataIsPassedOnUnchanged();
};

void TestApiResult::fromHttp_data()
{
    // Rows stream their values in this order and the types must match. That is why bodies are
    // wrapped in QByteArray: a bare literal would be stored as a QString.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");

    const QString noAnswer = QStringLiteral("Couldn't reach Velm. Check your internet connection and try again.");

    // Status 0 means that no HTTP answer came, so even a body claiming success must give a
    // failure, with its message "hi" dropped.
    QTest::newRow("no answer ignores the body")
        << 0 << QByteArray(R"({"success":true,"data":{"a":1},"message":"hi"})")
        << false << noAnswer << QString() << QString();
    QTest::newRow("success")
        << 200 << QByteArray(R"({"success":true,"data":{"a":1},"message":"Saved."})")
        << true << QString() << QString() << QStringLiteral("Saved.");
    QTest::newRow("success without data")
        << 201 << QByteArray(R"({"success":true})") << true << QString() << QString() << QString();
    // The flag has to be the JSON boolean true. The string here and the 1 in the next row both
    // fail, and with no error text to show, the status goes into a general sentence.
    QTest::newRow("success as the string true")
        << 200 << QByteArray(R"({"success":"true","data":{}})")
        << false << QStringLiteral("Something went wrong (HTTP 200).") << QString() << QString();
    QTest::newRow("success as a number")
        << 200 << QByteArray(R"({"success":1})")
        << false << QStringLiteral("Something went wrong (HTTP 200).") << QString() << QString();
    // A missing flag counts as failure even on a 2xx status, and the envelope's own error and code
    // are still used.
    QTest::newRow("2xx without success")
        << 200 << QByteArray(R"({"data":{},"error":"Nope.","code":"x"})")
        << false << QStringLiteral("Nope.") << QStringLiteral("x") << QString();
    // Success needs both a 2xx status and the flag, so 400 overrules the true in the body.
    QTest::newRow("non-2xx envelope claiming success")
        << 400 << QByteArray(R"({"success":true,"error":"Bad input.","code":"invalid"})")
        << false << QStringLiteral("Bad input.") << QStringLiteral("invalid") << QString();
    QTest::newRow("code from the data object")
        << 422 << QByteArray(R"({"success":false,"error":"Verify your identity first.","data":{"code":"identity_verification_required"}})")
        << false << QStringLiteral("Verify your identity first.") << QStringLiteral("identity_verification_required") << QString();
    QTest::newRow("envelope code wins over data code")
        << 409 << QByteArray(R"({"success":false,"error":"E","code":"outer","data":{"code":"inner"}})")
        << false << QStringLiteral("E") << QStringLiteral("outer") << QString();
    // A numeric code is not turned into text: 42 gives an empty code, not "42".
    QTest::newRow("numeric code, no data code")
        << 400 << QByteArray(R"({"success":false,"error":"E","code":42,"data":{}})")
        << false << QStringLiteral("E") << QString() << QString();
    // The fallback to the data object depends on finding a string, not on the key being absent: 42
    // is passed over and "inner" is taken.
    QTest::newRow("numeric code, string data code")
        << 400 << QByteArray(R"({"success":false,"error":"E","code":42,"data":{"code":"inner"}})")
        << false << QStringLiteral("E") << QStringLiteral("inner") << QString();
    QTest::newRow("data code not a string")
        << 400 << QByteArray(R"({"success":false,"error":"E","data":{"code":7}})")
        << false << QStringLiteral("E") << QString() << QString();
    // An error that is no string, or is empty as in the next row, would leave the failure
    // unexplained, so the general sentence replaces it.
    QTest::newRow("error as an object")
        << 403 << QByteArray(R"({"success":false,"error":{"text":"x"}})")
        << false << QStringLiteral("Something went wrong (HTTP 403).") << QString() << QString();
    QTest::newRow("empty error")
        << 400 << QByteArray(R"({"success":false,"error":""})")
        << false << QStringLiteral("Something went wrong (HTTP 400).") << QString() << QString();
    QTest::newRow("failure keeps its message")
        << 400 << QByteArray(R"({"success":false,"error":"E","message":"More about it."})")
        << false << QStringLiteral("E") << QString() << QStringLiteral("More about it.");
    QTest::newRow("message not a string")
        << 200 << QByteArray(R"({"success":true,"message":5})") << true << QString() << QString() << QString();
    // An empty body is no envelope, so even this 2xx status must come out as a failure.
    QTest::newRow("204 empty body")
        << 204 << QByteArray() << false << QStringLiteral("Unexpected response from Velm (HTTP 204).") << QString() << QString();
    // Without an envelope the status picks the sentence: 413 has its own, as does 502, while 404
    // and 200 share the "unexpected response" one. An envelope's error text wins over these, as
    // the next row shows.
    QTest::newRow("413 html")
        << 413 << QByteArray("<html>Request Entity Too Large</html>")
        << false << QStringLiteral("That file is too large to upload.") << QString() << QString();
    QTest::newRow("413 envelope")
        << 413 << QByteArray(R"({"success":false,"error":"Proof must be under 5 MB."})")
        << false << QStringLiteral("Proof must be under 5 MB.") << QString() << QString();
    QTest::newRow("502 html")
        << 502 << QByteArray("<html>Bad Gateway</html>")
        << false << QStringLiteral("Velm is having trouble right now (HTTP 502). Try again in a moment.") << QString() << QString();
    QTest::newRow("500 envelope")
        << 500 << QByteArray(R"({"success":false,"error":"Database is down."})")
        << false << QStringLiteral("Database is down.") << QString() << QString();
    QTest::newRow("404 html")
        << 404 << QByteArray("<html>Not Found</html>")
        << false << QStringLiteral("Unexpected response from Velm (HTTP 404).") << QString() << QString();
    // Valid JSON is not enough. The top level must be an object, so the flag inside this array
    // does not count.
    QTest::newRow("200 top-level array")
        << 200 << QByteArray(R"([{"success":true}])")
        << false << QStringLiteral("Unexpected response from Velm (HTTP 200).") << QString() << QString();
    QTest::newRow("200 top-level string")
        << 200 << QByteArray(R"("ok")")
        << false << QStringLiteral("Unexpected response from Velm (HTTP 200).") << QString() << QString();
    QTest::newRow("200 truncated JSON")
        << 200 << QByteArray(R"({"success":true,"data":)")
        << false << QStringLiteral("Unexpected response from Velm (HTTP 200).") << QString() << QString();
}

void TestApiResult::fromHttp()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QFETCH(QString, code);
    QFETCH(QString, message);

    const ApiResult r = ApiResult::fromHttp(status, body);
    QCOMPARE(r.status, status);
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.error, error);
    QCOMPARE(r.code, code);
    QCOMPARE(r.message, message);
    QVERIFY(r.detail.isEmpty());
    // A failure always explains itself; a success never carries an error.
    QCOMPARE(r.error.isEmpty(), r.ok);
}

void TestApiResult::dataIsPassedOnUnchanged()
{
    // No envelope: data is null.
    QVERIFY(ApiResult::fromHttp(0, R"({"data":1})").data.isNull());
    QVERIFY(ApiResult::fromHttp(502, "oops").data.isNull());

    // An envelope without data leaves it undefined; read as an object it is empty.
    const ApiResult bare = ApiResult::fromHttp(200, R"({"success":true})");
    // Undefined differs from null, so a caller can tell a missing data key from an explicit null,
    // which is checked further down.
    QVERIFY(bare.data.isUndefined());
    QVERIFY(bare.data.toObject().isEmpty());

    // Whatever JSON type data is, it arrives as sent.
    QCOMPARE(ApiResult::fromHttp(200, R"({"success":true,"data":[1,2]})").data.toArray().size(), 2);
    QCOMPARE(ApiResult::fromHttp(200, R"({"success":true,"data":"text"})").data.toString(), QStringLiteral("text"));
    QVERIFY(ApiResult::fromHttp(200, R"({"success":true,"data":null})").data.isNull());
    // A failed call keeps its data too, so details such as the rejected field stay readable.
    const ApiResult failed = ApiResult::fromHttp(422, R"({"success":false,"error":"E","data":{"field":"amount"}})");
    QCOMPARE(failed.data.toObject().value("field").toString(), QStringLiteral("amount"));
}

QTEST_GUILESS_MAIN(TestApiResult)
#include "tst_api_result.moc"
