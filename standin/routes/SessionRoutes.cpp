// Sessions and the update check: "/auth/login", "/auth/refresh", "/me",
// "/auth/change-password", "/app/latest".
#include "standin/Routing.h"

namespace brivel::standin {

namespace {

// Both limits are compared with QString's size, which counts UTF-16 units: most letters count one,
// an emoji usually two.
constexpr int kMinPasswordLength = 8;
constexpr int kMaxPasswordLength = 256;

// Issues a new pair of tokens on each call. Login and refresh share it, so a field added here
// reaches both unless refresh removes it, as it does the user.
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

// Login and refresh give this answer only after the password or the token has been accepted, so a
// stranger who merely knows an e-mail gets the ordinary 401.
Response suspended()
{
    return Response::fail(403, QStringLiteral("This account has been suspended. Contact your venue's owner."),
                          QStringLiteral("account_suspended"));
}

Response login(const Call &call)
{
    const QJsonObject in = call.json();
    const QJsonValue email = in.value("email");
    const QJsonValue password = in.value("password");
    // The types are tested first because toString turns a number or null into an empty string.
    if (!email.isString() || !password.isString() || email.toString().isEmpty()
        || password.toString().isEmpty()) {
        return Response::fail(422, QStringLiteral("Email and password are required."),
                              QStringLiteral("validation_error"));
    }
    // Spaces around the e-mail are dropped, but the password is checked exactly as typed.
    const Account *a = call.data().account(email.toString().trimmed());
    // Unknown e-mail and wrong password answer alike, so the answer does not
    // tell which accounts exist.
    if (!a || !DemoData::checkPassword(*a, password.toString()))
        return Response::fail(401, QStringLiteral("Invalid email or password."),
                              QStringLiteral("invalid_credentials"));
    if (!a->isActive())
        return suspended();
    return Response::ok(sessionData(call.platform, *a));
}

// Trades a refresh token for a new pair. The reply carries a new refresh token too, which the
// caller should keep in place of the one it sent.
Response refresh(const Call &call)
{
    const QJsonValue token = call.json().value("refresh_token");
    if (!token.isString() || token.toString().isEmpty())
        return Response::fail(422, QStringLiteral("A refresh token is required."),
                              QStringLiteral("validation_error"));
    const auto email = call.platform.consumeRefreshToken(token.toString());
    // A token that yields no e-mail and one whose account is not found both end in the same 401.
    const Account *a = email ? call.data().account(*email) : nullptr;
    if (!a)
        return Response::fail(401, QStringLiteral("Your session has expired. Please sign in again."),
                              QStringLiteral("invalid_refresh_token"));
    // Checked again at each renewal, so an account suspended after login can't extend its session.
    if (!a->isActive())
        return suspended();
    QJsonObject data = sessionData(call.platform, *a);
    data.remove("user");
    return Response::ok(data);
}

Response changePassword(const Call &call)
{
    const QJsonObject in = call.json();
    const QJsonValue current = in.value("current_password");
    const QJsonValue next = in.value("new_password");
    if (!current.isString() || !next.isString())
        return Response::fail(422, QStringLiteral("Current and new password are required."),
                              QStringLiteral("validation_error"));
    // Looked up afresh to get the stored account, which the new password and the cleared flag are
    // written to.
    Account *a = call.data().account(call.account.email);
    // A wrong current password is 400, not 401: a 401 would make the console
    // renew its session and try again.
    if (!a || !DemoData::checkPassword(*a, current.toString()))
        return Response::fail(400, QStringLiteral("Your current password is incorrect."),
                              QStringLiteral("invalid_password"));
    const QString pw = next.toString();
    // Both ends are included: 8 and 256 units pass, 7 and 257 don't.
    if (pw.size() < kMinPasswordLength || pw.size() > kMaxPasswordLength)
        return Response::fail(422, QStringLiteral("Your new password needs at least 8 characters."),
                              QStringLiteral("validation_error"));
    // The current password has been proved right by now, so comparing with what was typed is as
    // good as comparing with the stored one.
    if (pw == current.toString())
        return Response::fail(422, QStringLiteral("Choose a password different from your current one."),
                              QStringLiteral("validation_error"));
    DemoData::setPassword(*a, pw);
    // Cleared only after the new password is set, so a refused attempt leaves the demand for a
    // change in place.
    a->mustChangePassword = false;
    return Response::ok(QJsonValue(QJsonValue::Null), QStringLiteral("Your password has been changed."));
}

Response appLatest(const Call &call)
{
    // Required and echoed back, but it doesn't choose the release: the same one is returned for
    // every platform.
    const QString platform = call.query(QStringLiteral("platform"));
    if (platform.isEmpty())
        return Response::fail(422, QStringLiteral("The platform is required."), QStringLiteral("validation_error"));
    const ReleaseInfo &rel = call.data().release;
    return Response::ok(QJsonObject{
        {"platform", platform},
        {"latest_version", rel.latestVersion},
        {"min_version", rel.minimumVersion},
        {"download_url", rel.downloadUrl},
        {"notes", rel.notes},
    });
}

} // namespace

void installSessionRoutes(Platform &platform)
{
    // Login, refresh and the update check are public because a caller may have no valid access
    // token when it needs them.
    Routes(platform)
        .publicRoute("POST", "/auth/login", login)
        .publicRoute("POST", "/auth/refresh", refresh)
        .anyAccount("GET", "/me", [](const Call &call) { return Response::ok(call.account.toJson()); })
        .anyAccount("POST", "/auth/change-password", changePassword)
        .publicRoute("GET", "/app/latest", appLatest);
}

} // namespace brivel::standin
