/*
 * Compares the multipart bytes ApiClient produces with bodies written out by hand, then sends a
 * real upload to a local server and inspects what arrived. The encoder rows use the fixed boundary
 * "B", so their expected bytes do not depend on the clock. A generated boundary changes with the
 * time, so the upload test cuts it out of the received Content-Type and encodes the same fields
 * with it again. That last check shows that the body survives the trip, while the layout itself is
 * proved by the encoder rows.
 */
#include <QtTest>

#include "api/ApiClient.h"
#include "standin/Platform.h"

using brivel::ApiClient;
using brivel::ApiResult;
using brivel::MultipartField;
using brivel::standin::Platform;
using brivel::standin::Request;
using brivel::standin::Response;

// Lets a list of fields be a column of test data, which Qt Test stores by its meta type. The macro
// has to stand at global scope, outside the namespace of the type.
Q_DECLARE_METATYPE(QList<brivel::MultipartField>)

// The multipart body, byte for byte, and the upload as it reaches the server.
class TestMultipart : public QObject
{
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
    void boundary();
    void uploadReachesServer();
};

void TestMultipart::encode_data()
{
    QTest::addColumn<QList<MultipartField>>("fields");
    QTest::addColumn<QByteArray>("expected");

    // With no parts, the closing delimiter stands alone and no opening one comes before it.
    QTest::newRow("empty list") << QList<MultipartField>{} << QByteArray("--B--\r\n");

    QTest::newRow("plain field")
        << QList<MultipartField>{{"note", "hello", {}, {}}}
        << QByteArray("--B\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhello\r\n--B--\r\n");

    // The length 7 is given because the data holds a zero byte: three bytes, the zero and "jpg".
    // Built from the bare literal, the array would end after three bytes and the row would no
    // longer cover binary data.
    QTest::newRow("amount then proof")
        << QList<MultipartField>{{"amount", "1500.00", {}, {}},
                                 {"proof", QByteArray("\xff\xd8\xff\x00jpg", 7), "receipt.jpg", "image/jpeg"}}
        << QByteArray("--B\r\nContent-Disposition: form-data; name=\"amount\"\r\n\r\n1500.00\r\n"
                      "--B\r\nContent-Disposition: form-data; name=\"proof\"; filename=\"receipt.jpg\"\r\n"
                      "Content-Type: image/jpeg\r\n\r\n" + QByteArray("\xff\xd8\xff\x00jpg", 7) + "\r\n--B--\r\n");

    QTest::newRow("content type without file name")
        << QList<MultipartField>{{"meta", "{}", {}, "application/json"}}
        << QByteArray("--B\r\nContent-Disposition: form-data; name=\"meta\"\r\nContent-Type: application/json\r\n\r\n{}\r\n--B--\r\n");

    // A quote would end the quoted parameter early and a line break would start a new header line,
    // so both are taken out and not escaped: a"b is sent as ab.
    QTest::newRow("quotes and line breaks removed")
        << QList<MultipartField>{{"a\"b", "x", "ev\"il\r\nname.pdf", "application/pdf"}}
        << QByteArray("--B\r\nContent-Disposition: form-data; name=\"ab\"; filename=\"evilname.pdf\"\r\n"
                      "Content-Type: application/pdf\r\n\r\nx\r\n--B--\r\n");

    // Whether a part has a filename is decided on the name as given, before cleaning. Two quotes
    // clean to nothing, yet the parameter stays, unlike in the plain field above, where no name
    // was given.
    QTest::newRow("file name of quotes only keeps an empty filename")
        << QList<MultipartField>{{"proof", "x", "\"\"", {}}}
        << QByteArray("--B\r\nContent-Disposition: form-data; name=\"proof\"; filename=\"\"\r\n\r\nx\r\n--B--\r\n");

    QTest::newRow("non-ASCII in UTF-8")
        << QList<MultipartField>{{QStringLiteral("pañgalan"), "x", QStringLiteral("résibo ₱.png"), "image/png"}}
        << (QByteArray("--B\r\nContent-Disposition: form-data; name=\"") + QStringLiteral("pañgalan").toUtf8()
            + "\"; filename=\"" + QStringLiteral("résibo ₱.png").toUtf8()
            + "\"\r\nContent-Type: image/png\r\n\r\nx\r\n--B--\r\n");

    // Data is never escaped, even where it looks like a delimiter. Keeping the parts apart rests
    // on a boundary that does not occur in the data.
    QTest::newRow("data with CRLF and the boundary unchanged")
        << QList<MultipartField>{{"d", "line\r\n--B\r\nend", {}, {}}}
        << QByteArray("--B\r\nContent-Disposition: form-data; name=\"d\"\r\n\r\nline\r\n--B\r\nend\r\n--B--\r\n");
}

void TestMultipart::encode()
{
    QFETCH(QList<MultipartField>, fields);
    QFETCH(QByteArray, expected);
    QCOMPARE(ApiClient::encodeMultipart(fields, "B"), expected);
}

void TestMultipart::boundary()
{
    // The two clock readings enclose the call, so the time inside the boundary can be checked
    // without a tolerance.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QByteArray b = ApiClient::makeBoundary();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    QVERIFY(b.startsWith("----BrivelBoundary"));
    // The prefix is 18 characters long: four dashes, six for "Brivel" and eight for "Boundary".
    // What follows is the time in milliseconds as lowercase hex without a leading zero.
    const QByteArray hex = b.mid(18);
    QVERIFY2(QRegularExpression("^[1-9a-f][0-9a-f]*$").match(QString::fromLatin1(hex)).hasMatch(), b.constData());
    bool ok = false;
    const qint64 ms = hex.toLongLong(&ok, 16);
    QVERIFY(ok);
    QVERIFY(ms >= before && ms <= after);
}

// The upload goes out as an authenticated POST with its own Content-Type,
// and the server can read its parts back.
void TestMultipart::uploadReachesServer()
{
    Platform platform;
    QVERIFY(platform.listen());
    platform.route("POST", "/tenant/refunds/:id/settle", [](const Request &) {
        return Response::ok(QJsonObject{{"status", "sent"}});
    });
    ApiClient api(QUrl(platform.baseUrl()));
    api.setTokens(QStringLiteral("opaque-access"), QString());

    const QByteArray jpeg("\xff\xd8\xff\xe0 fake jpeg \r\n bytes", 24);
    auto *reply = api.postMultipart(QStringLiteral("/tenant/refunds/rf_1/settle"),
                                    {{"amount", "1500.00", {}, {}},
                                     {"proof", jpeg, "receipt.jpg", "image/jpeg"}});
    QSignalSpy spy(reply, &brivel::ApiReply::finished);
    QVERIFY(spy.wait(5000));
    QVERIFY(spy.first().first().value<ApiResult>().ok);

    const auto log = platform.requestsTo(QStringLiteral("/tenant/refunds/rf_1/settle"));
    QCOMPARE(log.size(), 1);
    const Request &r = log.first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.header("Authorization"), QByteArray("Bearer opaque-access"));
    const QByteArray type = r.header("Content-Type");
    QVERIFY2(type.startsWith("multipart/form-data; boundary=----BrivelBoundary"), type.constData());
    // The 9 skips "boundary=" itself, leaving the value up to the end of the header.
    const QByteArray boundary = type.mid(type.indexOf("boundary=") + 9);
    QCOMPARE(r.body, ApiClient::encodeMultipart({{"amount", "1500.00", {}, {}},
                                                 {"proof", jpeg, "receipt.jpg", "image/jpeg"}},
                                                boundary));
}

QTEST_GUILESS_MAIN(TestMultipart)
#include "tst_multipart.moc"
