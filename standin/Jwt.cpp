/*
 * Signs claims into compact tokens and reads them back, with the random bytes and the comparison
 * this needs. Signing and verifying both run the encoded header and payload, joined by a dot,
 * through mac, so the two sides must build that input identically.
 */
#include "standin/Jwt.h"

#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace brivel::standin {

namespace {

constexpr auto kB64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray mac(const QByteArray &signingInput, const QByteArray &key)
{
    // The message comes first and the key second; the result is 32 bytes, or 43 characters once
    // encoded without padding.
    return QMessageAuthenticationCode::hash(signingInput, key, QCryptographicHash::Sha256);
}

} // namespace

QString signJwt(const QJsonObject &claims, const QByteArray &key)
{
    const QByteArray header = QJsonDocument(QJsonObject{{"alg", "HS256"}, {"typ", "JWT"}})
                                  .toJson(QJsonDocument::Compact).toBase64(kB64);
    const QByteArray payload = QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(kB64);
    const QByteArray input = header + '.' + payload;
    return QString::fromLatin1(input + '.' + mac(input, key).toBase64(kB64));
}

std::optional<QJsonObject> verifyJwt(const QString &token, const QByteArray &key)
{
    const QByteArray bytes = token.toLatin1();
    const QList<QByteArray> parts = bytes.split('.');
    // The base64url alphabet has no dot, so a token from signJwt splits into exactly three parts.
    // An empty signature gets past this test but fails the comparison, as its length is 0 and not
    // 32.
    if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty())
        return std::nullopt;
    const auto signature = QByteArray::fromBase64Encoding(
        parts[2], kB64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!signature)
        return std::nullopt;
    // Computed over the encoded text as received, so no JSON is parsed before the signature
    // matches.
    if (!equalConstantTime(*signature, mac(parts[0] + '.' + parts[1], key)))
        return std::nullopt;
    const auto header = QByteArray::fromBase64Encoding(parts[0], kB64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto payload = QByteArray::fromBase64Encoding(parts[1], kB64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!header || !payload)
        return std::nullopt;
    // Only HS256 is accepted, so an "alg": "none" token never passes.
    if (QJsonDocument::fromJson(*header).object().value("alg").toString() != QLatin1String("HS256"))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*payload, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QByteArray randomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    auto *gen = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<char>(gen->bounded(256));
    return out;
}

bool equalConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered with OR, which clears no bit: 0x41 against 0x43 leaves 0x02, and
    // diff stays nonzero whatever follows.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace brivel::standin
