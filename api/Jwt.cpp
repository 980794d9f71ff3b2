/*
 * Turns the middle part of a dot-separated token into claims: the text is split, decoded and
 * parsed as a JSON object, whose members are then read by type. A step that fails ends the work
 * with nullopt, while a missing tenant or expiry still yields claims.
 */
#include "api/Jwt.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include <cmath>

namespace brivel {

namespace {

// A claim of another JSON type, such as a number, reads as empty, which for user_id or role
// refuses the token.
QString textClaim(const QJsonObject &claims, const char *key)
{
    const QJsonValue value = claims.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// "exp" as whole seconds; 0 when missing, not a number or not a whole value.
qint64 expiryClaim(const QJsonObject &claims)
{
    const QJsonValue value = claims.value(QLatin1String("exp"));
    if (!value.isDouble())
        return 0;
    const double seconds = value.toDouble();
    if (!std::isfinite(seconds) || std::floor(seconds) != seconds)
        return 0;
    // Beyond what a date can hold is no usable expiry either.
    if (seconds > 9.0e15 || seconds < -9.0e15)
        return 0;
    // The checks above keep this conversion defined; for NaN or a value beyond qint64 it would not
    // be.
    return static_cast<qint64>(seconds);
}

} // namespace

std::optional<JwtClaims> decodeJwt(const QString &token)
{
    // Empty parts count: "a.b." has three and goes on, "a.b" has two and is refused.
    const QStringList parts = token.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;

    // Without the abort option Qt skips characters outside the alphabet and decodes the rest, so
    // damaged text could pass.
    const auto decoded = QByteArray::fromBase64Encoding(
        parts.at(1).toLatin1(),
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals
            | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(decoded.decoded, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;

    const QJsonObject object = doc.object();
    JwtClaims claims;
    claims.userId = textClaim(object, "user_id");
    claims.tenantId = textClaim(object, "tenant_id");
    claims.role = textClaim(object, "role");
    const qint64 exp = expiryClaim(object);
    if (exp > 0)
        claims.expiresAt = QDateTime::fromSecsSinceEpoch(exp, Qt::UTC);

    if (claims.userId.isEmpty() || claims.role.isEmpty())
        return std::nullopt;
    return claims;
}

} // namespace brivel
