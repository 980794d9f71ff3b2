/*
 * Serves sign-in, session renewal, the caller's own profile, the password change and the update
 * check. Login and refresh both end in sessionData(), which issues a new pair of tokens; the
 * refresh token from that pair is what a later renewal hands in and uses up. The profile and the
 * password change need a valid access token but no particular role or venue. Accounts, passwords
 * and release details come from the Platform's DemoData.
 */
#include "standin/Platform.h"

#include <QJsonObject>

namespace brivel::standin {

namespace {

// Both bounds are inclusive and count QString units, so a character outside the basic Unicode
// plane counts as two.
constexpr int kMinPasswordLength = 8;
constexpr int kMaxPasswordLength = 256;

// Each call stores another refresh token, so call it only once the caller has been accepted.
// "expires_in" is read from the same setting as the token's own lifetime, which keeps the two in
// step.
QJsonObject sessionData(Platform &p, const Account &a)
{
    return QJsonObject{
        {"access_token", p.issueAccessToken(a.email, p.accessTokenLifetime())},
        {"refresh_token", p.issueRefreshToken(a.email)},
        {"token_type", "Bearer"},
        {"expires_in", p.accessTokenLifetime()},
        {"user", a.toJson()},
    };
}

// Login and refresh reach this only after the password or refresh token has proved correct.
Response suspended()
{
    return Response::fail(403, QStringLiteral("This account has been suspended. Contact your venue's owner."),
                          QStringLiteral("account_suspended"));
}

Response login(Platform &p, const Request &r)
{
    const QJsonObject in = r.json();
    const QJsonValue email = in.value("email");
    const QJsonValue password = in.value("password");
    // The type is tested too: a JSON number or null would otherwise read as an empty string.
    if (!email.isString() || !password.isString() || email.toString().isEmpty()
        || password.toString().isEmpty()) {
        return Response::fail(422, QStringLiteral("Email and password are required."),
                              QStringLiteral("validation_error"));
    }
    // Spaces around the e-mail are dropped, while the password is taken exactly as typed.
    const Account *a = p.data().account(email.toString().trimmed());
    // Unknown e-mail and wrong password answer alike, so the answer does not
    // tell which accounts exist.
    if (!a || !DemoData::checkPassword(*a, password.toString()))
        return Response::fail(401, QStringLiteral("Invalid email or password."),
                              QStringLiteral("invalid_credentials"));
    // Checked after the password, so someone who doesn't know it can't learn that the account is
    // suspended.
    if (!a->isActive())
        return suspended();
    return Response::ok(sessionData(p, *a));
}

// Swaps one refresh token for a new pair. The client must keep the new refresh token, as the old
// one no longer works.
Response refresh(Platform &p, const Request &r)
{
    const QJsonValue token = r.json().value("refresh_token");
    if (!token.isString() || token.toString().isEmpty())
        return Response::fail(422, QStringLiteral("A refresh token is required."),
                              QStringLiteral("validation_error"));
    // The token is used up here, before the account is looked at, so it stays spent even when a
    // check below refuses.
    const auto email = p.consumeRefreshToken(token.toString());
    if (!email)
        return Response::fail(401, QStringLiteral("Your session has expired. Please sign in again."),
                              QStringLiteral("invalid_refresh_token"));
    // The token stores only an e-mail, so the account may no longer be found under it.
    const Account *a = p.data().account(*email);
    if (!a)
        return Response::fail(401, QStringLiteral("Your session has expired. Please sign in again."),
                              QStringLiteral("invalid_refresh_token"));
    if (!a->isActive())
        return suspended();
    QJsonObject data = sessionData(p, *a);
    // A renewal returns tokens only; the profile is available from "/me".
    data.remove("user");
    return Response::ok(data);
}

// Uses the check without a venue, so an account that the venue routes would refuse can still read
// its own profile.
Response me(Platform &p, const Request &r)
{
    Response refusal;
    const auto a = p.authorizeAnyAccount(r, &refusal);
    if (!a)
        return refusal;
    return Response::ok(a->toJson());
}

// The checks run from the request's form to the current password to the new one, and nothing is
// stored until all have passed.
Response changePassword(Platform &p, const Request &r)
{
    Response refusal;
    const auto who = p.authorizeAnyAccount(r, &refusal);
    if (!who)
        return refusal;
    const QJsonObject in = r.json();
    const QJsonValue current = in.value("current_password");
    const QJsonValue next = in.value("new_password");
    if (!current.isString() || !next.isString())
        return Response::fail(422, QStringLiteral("Current and new password are required."),
                              QStringLiteral("validation_error"));
    // `who` is a copy, so the stored account is fetched again to be changed.
    Account *a = p.data().account(who->email);
    // A wrong current password is 400, not 401: a 401 would make the console
    // renew its session and try again.
    if (!a || !DemoData::checkPassword(*a, current.toString()))
        return Response::fail(400, QStringLiteral("Your current password is incorrect."),
                              QStringLiteral("invalid_password"));
    const QString pw = next.toString();
    // Lengths 8 to 256 pass; 7 and 257 are refused.
    if (pw.size() < kMinPasswordLength || pw.size() > kMaxPasswordLength)
        return Response::fail(422, QStringLiteral("Your new password needs at least 8 characters."),
                              QStringLiteral("validation_error"));
    // The current password was verified above, so comparing plain texts is enough and the stored
    // form isn't needed.
    if (pw == current.toString())
        return Response::fail(422, QStringLiteral("Choose a password different from your current one."),
                              QStringLiteral("validation_error"));
    DemoData::setPassword(*a, pw);
    // Clears the flag on the stored account along with the new password, so later profiles and
    // checks read the updated record.
    a->mustChangePassword = false;
    return Response::ok(QJsonValue(QJsonValue::Null), QStringLiteral("Your password has been changed."));
}

// Needs no token. The platform name is required and echoed back but selects nothing: each platform
// gets the same release details.
Response appLatest(Platform &p, const Request &r)
{
    const QString platform = r.query.queryItemValue(QStringLiteral("platform"), QUrl::FullyDecoded);
    if (platform.isEmpty())
        return Response::fail(422, QStringLiteral("The platform is required."), QStringLiteral("validation_error"));
    const ReleaseInfo &rel = p.data().release;
    return Response::ok(QJsonObject{
        {"platform", platform},
        {"latest_version", rel.latestVersion},
        {"min_version", rel.minimumVersion},
        {"download_url", rel.downloadUrl},
        {"notes", rel.notes},
    });
}

} // namespace

// The handlers capture the Platform by reference, so it must outlive them. Each handler does its
// own token check where it needs one; the route table adds none here.
void installSessionRoutes(Platform &p)
{
    p.route("POST", "/auth/login", [&p](const Request &r) { return login(p, r); });
    p.route("POST", "/auth/refresh", [&p](const Request &r) { return refresh(p, r); });
    p.route("GET", "/me", [&p](const Request &r) { return me(p, r); });
    p.route("POST", "/auth/change-password", [&p](const Request &r) { return changePassword(p, r); });
    p.route("GET", "/app/latest", [&p](const Request &r) { return appLatest(p, r); });
}

} // namespace brivel::standin
