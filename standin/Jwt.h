#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace brivel::standin {

// HS256 JSON Web Tokens: base64url(header).base64url(claims).base64url(signature).
QString signJwt(const QJsonObject &claims, const QByteArray &key);

// The claims of a token whose signature matches the key, nothing otherwise.
// Expiry is not checked here.
std::optional<QJsonObject> verifyJwt(const QString &token, const QByteArray &key);

// Whether two byte strings are equal, compared without stopping at the first
// difference (for signatures and digests).
bool equalConstantTime(const QByteArray &a, const QByteArray &b);

// Random bytes from the system generator.
QByteArray randomBytes(int count);

} // namespace brivel::standin
