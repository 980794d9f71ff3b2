// The Platform's sessions: signed access tokens, single-use refresh tokens
// and the checks every authenticated route makes.
#include "standin/Platform.h"

#include "standin/Jwt.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace brivel::standin {

namespace {

// Refresh tokens are stored and looked up by this raw 32-byte digest, so issuing and consuming
// must hash the text the same way.
QByteArray sha256(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

} // namespace

// Tokens already issued keep the expiry written into them.
void Platform::setAccessTokenLifetime(int seconds)
{
    m_accessLifetime = seconds;
}

QString Platform::issueAccessToken(const QString &email, int lifetimeSeconds)
{
    // With no matching account the claims fall back to the e-mail, and check() later looks that
    // value up as an account id.
    const Account *a = m_data.account(email);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QJsonObject claims{
        {"sub", a ? a->id : email},
        {"user_id", a ? a->id : email},
        {"email", a ? a->email : email},
        {"role", a ? a->role : QString()},
        {"iat", now},
        {"exp", now + lifetimeSeconds},
        {"jti", QString::fromLatin1(randomBytes(9).toBase64(QByteArray::Base64UrlEncoding))},
    };
    // An account without a tenant gets no "tenant_id" claim. check() compares the tenant of the
    // stored account, not this claim.
    if (a && !a->tenantId.isEmpty())
        claims.insert("tenant_id", a->tenantId);
    return signJwt(claims, m_signingKey);
}

// Returns the plain token, which is not kept here. The e-mail is stored in lower case because
// revokeRefreshTokens() compares it that way. Keys are digests, so one account can hold several
// tokens at once.
QString Platform::issueRefreshToken(const QString &email)
{
    const QString token = QString::fromLatin1(
        randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // Only a digest is stored, as a server keeps it.
    m_refreshTokens.insert(sha256(token), email.toLower());
    return token;
}

// Finding a token also removes it, so a second call with the same token yields nothing.
std::optional<QString> Platform::consumeRefreshToken(const QString &token)
{
    if (token.isEmpty())
        return std::nullopt;
    const auto it = m_refreshTokens.find(sha256(token));
    if (it == m_refreshTokens.end())
        return std::nullopt;
    // Copied out first, because erase() invalidates the iterator.
    const QString email = it.value();
    m_refreshTokens.erase(it);
    return email;
}

void Platform::revokeRefreshTokens(const QString &email)
{
    const QString lower = email.toLower();
    // erase() already returns the next entry, so the iterator advances by itself only when nothing
    // was removed.
    for (auto it = m_refreshTokens.begin(); it != m_refreshTokens.end();) {
        if (it.value() == lower)
            it = m_refreshTokens.erase(it);
        else
            ++it;
    }
}

// Who a call comes from, for its idempotency key: the account of a validly
// signed bearer token, else the public scope (the sign-in and the renewal).
QByteArray Platform::callerScope(const Request &r) const
{
    const QByteArray auth = r.header("Authorization");
    if (auth.startsWith("Bearer ")) {
        // "Bearer " is 7 characters long, hence mid(7). The "account:" prefix keeps these scopes
        // apart from "public".
        if (const auto claims = verifyJwt(QString::fromLatin1(auth.mid(7).trimmed()), m_signingKey))
            return "account:" + claims->value("user_id").toString().toUtf8();
    }
    return "public";
}

std::optional<Account> Platform::authorize(const Request &r, Response *refusal, bool ownerOnly) const
{
    return check(r, refusal, ownerOnly ? Access::Owner : Access::VenueMember);
}

std::optional<Account> Platform::authorizeAnyAccount(const Request &r, Response *refusal) const
{
    return check(r, refusal, Access::AnyAccount);
}

// The caller's identity is settled first (401), then its rights (403), so a 403 is given only to
// an active account with an unexpired token.
std::optional<Account> Platform::check(const Request &r, Response *refusal, Access access) const
{
    // Callers that don't need the answer may pass a null `refusal`.
    auto refuse = [refusal](const Response &resp) -> std::optional<Account> {
        if (refusal)
            *refusal = resp;
        return std::nullopt;
    };
    const QByteArray auth = r.header("Authorization");
    if (!auth.startsWith("Bearer ") || auth.size() <= 7)
        return refuse(Response::fail(401, QStringLiteral("Authentication required."), QStringLiteral("unauthorized")));
    const auto claims = verifyJwt(QString::fromLatin1(auth.mid(7).trimmed()), m_signingKey);
    if (!claims)
        return refuse(Response::fail(401, QStringLiteral("Invalid token."), QStringLiteral("invalid_token")));
    // A missing or non-integer "exp" reads as 0 and so counts as expired.
    const qint64 exp = claims->value("exp").toInteger(0);
    // The expiry second itself is too late: with "exp" 1000, the token works at 999 and is refused
    // at 1000.
    if (exp <= QDateTime::currentSecsSinceEpoch())
        return refuse(Response::fail(401, QStringLiteral("Token expired."), QStringLiteral("token_expired")));
    // The account is read afresh on each call, so a changed role or a suspension also applies to
    // tokens issued earlier.
    const Account *a = m_data.accountById(claims->value("user_id").toString());
    if (!a || !a->isActive())
        return refuse(Response::fail(401, QStringLiteral("Invalid token."), QStringLiteral("invalid_token")));
    const bool member = (a->isOwner() || a->role == QLatin1String("staff")) && a->tenantId == m_data.tenantId;
    if (access != Access::AnyAccount && !member)
        return refuse(Response::fail(403, QStringLiteral("This account has no access to this venue."), QStringLiteral("forbidden")));
    if (access == Access::Owner && !a->isOwner())
        return refuse(Response::fail(403, QStringLiteral("Only the venue owner can do this."), QStringLiteral("forbidden")));
    // The caller gets a copy; changing it leaves the stored account as it was.
    return *a;
}

} // namespace brivel::standin
