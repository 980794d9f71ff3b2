/*
 * Checks how decodeJwt turns the text of a token into claims, or into nothing when the token is
 * unusable. Two small helpers build tokens from raw JSON, and a table of them runs through one
 * test that compares each claim. A second test assembles the middle part by hand to try its base64
 * alphabet and padding. The signatures are dummy text, because decoding reads the claims without
 * verifying them.
 */
#include <QtTest>

#include "api/Jwt.h"

using brivel::decodeJwt;

namespace {

// Tokens use the URL alphabet without padding, so the result holds no "+", "/" or "=".
QString part(const QByteArray &json)
{
    return QString::fromLatin1(json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The payload is encoded as given, not parsed, so a row can also pass JSON that is not an object.
QString token(const QByteArray &payload)
{
    return part(R"({"alg":"HS256","typ":"JWT"})") + '.' + part(payload) + QStringLiteral(".sig");
}

} // namespace

// Reading the claims of an access token.
class TestJwt : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void paddingAndAlphabet();
};

void TestJwt::decode_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("tenantId");
    QTest::addColumn<QString>("role");
    // The expiry is judged apart from validity: a token can decode and still have no usable
    // expiry.
    QTest::addColumn<qint64>("exp"); // -1: expiry invalid

    const QByteArray full = R"({"user_id":"u1","tenant_id":"t1","role":"staff","exp":1900000000})";
    QTest::newRow("all claims") << token(full) << true << "u1" << "t1" << "staff" << qint64(1900000000);
    // A tenant is optional. When it is absent, or not a string as in the next row, the claim is
    // empty and the token still counts.
    QTest::newRow("no tenant") << token(R"({"user_id":"u1","role":"tenant_admin","exp":1900000000})")
                               << true << "u1" << "" << "tenant_admin" << qint64(1900000000);
    QTest::newRow("tenant not a string") << token(R"({"user_id":"u1","tenant_id":5,"role":"staff"})")
                                         << true << "u1" << "" << "staff" << qint64(-1);
    QTest::newRow("exp missing") << token(R"({"user_id":"u1","role":"staff"})") << true << "u1" << "" << "staff" << qint64(-1);
    QTest::newRow("exp string") << token(R"({"user_id":"u1","role":"staff","exp":"1900000000"})") << true << "u1" << "" << "staff" << qint64(-1);
    // The number must be positive and whole and must fit the time type: 0, -5, 1900000000.5 and
    // 1e300 each leave the expiry invalid without rejecting the token.
    QTest::newRow("exp zero") << token(R"({"user_id":"u1","role":"staff","exp":0})") << true << "u1" << "" << "staff" << qint64(-1);
    QTest::newRow("exp negative") << token(R"({"user_id":"u1","role":"staff","exp":-5})") << true << "u1" << "" << "staff" << qint64(-1);
    QTest::newRow("exp fractional") << token(R"({"user_id":"u1","role":"staff","exp":1900000000.5})") << true << "u1" << "" << "staff" << qint64(-1);
    QTest::newRow("exp huge") << token(R"({"user_id":"u1","role":"staff","exp":1e300})") << true << "u1" << "" << "staff" << qint64(-1);

    // Rows that must fail still have to fill each column, though decode() returns before it
    // fetches these.
    const QString none;
    QTest::newRow("empty token") << QString() << false << none << none << none << qint64(-1);
    // Sections 0 to 1 keep the header and payload and drop the signature with its dot.
    QTest::newRow("two parts") << token(full).section('.', 0, 1) << false << none << none << none << qint64(-1);
    QTest::newRow("four parts") << token(full) + QStringLiteral(".x") << false << none << none << none << qint64(-1);
    QTest::newRow("empty middle") << QStringLiteral("aGVhZA..sig") << false << none << none << none << qint64(-1);
    QTest::newRow("middle not JSON") << QStringLiteral("a.") + part("not json") + QStringLiteral(".s") << false << none << none << none << qint64(-1);
    QTest::newRow("middle an array") << token(R"([{"user_id":"u1","role":"staff"}])") << false << none << none << none << qint64(-1);
    // The user id and the role are required: a wrong type, a missing claim or an empty role
    // rejects the whole token, unlike a faulty tenant or expiry.
    QTest::newRow("user id a number") << token(R"({"user_id":7,"role":"staff","exp":1900000000})") << false << none << none << none << qint64(-1);
    QTest::newRow("no role") << token(R"({"user_id":"u1","exp":1900000000})") << false << none << none << none << qint64(-1);
    QTest::newRow("empty role") << token(R"({"user_id":"u1","role":"","exp":1900000000})") << false << none << none << none << qint64(-1);
    // The third part must be present but its characters are not examined.
    QTest::newRow("signature outside base64url") << token(full).section('.', 0, 1) + QStringLiteral(".!!+/ ==")
                                                 << true << "u1" << "t1" << "staff" << qint64(1900000000);
}

void TestJwt::decode()
{
    QFETCH(QString, token);
    QFETCH(bool, valid);

    const auto claims = decodeJwt(token);
    QCOMPARE(claims.has_value(), valid);
    // Reading claims from an empty optional would be undefined behaviour.
    if (!valid)
        return;
    QFETCH(QString, userId);
    QFETCH(QString, tenantId);
    QFETCH(QString, role);
    QFETCH(qint64, exp);
    QCOMPARE(claims->userId, userId);
    QCOMPARE(claims->tenantId, tenantId);
    QCOMPARE(claims->role, role);
    if (exp < 0) {
        QVERIFY(!claims->expiresAt.isValid());
    } else {
        QCOMPARE(claims->expiresAt.toSecsSinceEpoch(), exp);
        // Seconds since the epoch are the same in any time zone, so the check above would not
        // notice a local time.
        QCOMPARE(claims->expiresAt.timeSpec(), Qt::UTC);
    }
}

// The middle part must be strict base64url; padding is optional but exact.
void TestJwt::paddingAndAlphabet()
{
    // Look for a payload whose standard base64 uses "+" or "/" and ends in
    // exactly one "=", so that both the alphabet and the padding are tried.
    QByteArray standard, url;
    for (int n = 1; n < 12; ++n) {
        const QByteArray payload = R"({"user_id":")" + QByteArray(n, 'u') + R"(","role":">>>???"})";
        standard = payload.toBase64();
        url = payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        if ((standard.contains('+') || standard.contains('/')) && standard.endsWith('=') && !standard.endsWith("=="))
            break;
    }
    QVERIFY(standard.endsWith('=') && !standard.endsWith("=="));
    // 32 bytes give 43 characters unpadded, so exactly one "=" completes the last group of four.
    QVERIFY(url.size() % 4 == 3);
    // The header is a single "h", too short to encode a byte, so an accepted token also shows that
    // the header is not decoded.
    const auto make = [](const QByteArray &middle) {
        return QStringLiteral("h.") + QString::fromLatin1(middle) + QStringLiteral(".s");
    };

    QVERIFY(decodeJwt(make(url)).has_value());                            // unpadded
    QVERIFY(decodeJwt(make(url + "=")).has_value());                      // correctly padded
    // The padding here is the same as in the accepted case above, so the alphabet alone causes the
    // refusal.
    QVERIFY(!decodeJwt(make(standard)).has_value());                      // "+" or "/"
    QVERIFY(!decodeJwt(make(url + "==")).has_value());                    // padding past a multiple of four
    // This and the next case are 44 characters long, a multiple of four, so a length check would
    // not refuse them. By default QByteArray::fromBase64 skips characters it does not know, so
    // strictness has to be asked for.
    QVERIFY(!decodeJwt(make(url.left(4) + "=" + url.mid(4))).has_value()); // "=" inside
    QVERIFY(!decodeJwt(make(url.left(8) + " " + url.mid(8))).has_value()); // a blank
}

QTEST_GUILESS_MAIN(TestJwt)
#include "tst_jwt.moc"
