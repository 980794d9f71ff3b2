#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace brivel {

// The claims of an access token that the console reads. They only time the
// session renewal; they never decide what the user may do.
struct JwtClaims
{
    QString userId;     // "user_id"
    QString tenantId;   // "tenant_id"; empty when missing
    QString role;       // "role"
    QDateTime expiresAt; // "exp" in UTC; invalid when missing, not whole or not above 0
};

// Reads the claims of a token (header and signature are not examined).
// Nothing when the token is not three parts, the middle part is not strict
// base64url of a JSON object, or "user_id" or "role" is missing.
std::optional<JwtClaims> decodeJwt(const QString &token);

} // namespace brivel
