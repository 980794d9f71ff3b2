/*
 * Runs the console's sign-in states, from restoring a stored session to signing out. start() loads
 * the stored refresh token, restore() renews it with retries, and loadMe() fetches the user, whom
 * applyUser() accepts or turns away; signIn() joins this path at applyUser(). Answers are wrapped
 * in m_session.whileCurrent() with the serial read when the call is made, so one that lands after
 * a new start() or endSession() is dropped. ApiClient holds the tokens in memory, TokenStore keeps
 * the refresh token, and the client's two signals keep this class in step with renewals.
 */
#include "api/AuthManager.h"

#include "api/ApiClient.h"
#include "api/ApiResult.h"
#include "api/TokenStore.h"
#include "rules/BuildConfig.h"

#include <QJsonValue>
#include <QPointer>
#include <QTimer>

namespace brivel {

namespace {

constexpr int kRestoreAttempts = 3;

// A member of a server record as text; any other JSON type reads as "".
QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// Why the console turns away this user record; empty when it accepts it.
QString refusalOf(const QJsonObject &user)
{
    // A tenant_id that isn't a JSON string, such as 7, reads as empty text and counts as no
    // tenant.
    return AuthManager::refusalFor(text(user, "role"), !text(user, "tenant_id").isEmpty());
}

// The platform answered and refused the session itself, as opposed to
// failing to answer or failing inside.
bool refusesSession(int status) { return status == 401 || status == 403; }

} // namespace

AuthManager::AuthManager(ApiClient *api, TokenStore *store, QObject *parent)
    : QObject(parent), m_api(api), m_store(store)
{
    connect(m_api, &ApiClient::refreshTokenRotated, this, &AuthManager::onTokenRotated);
    connect(m_api, &ApiClient::sessionExpired, this, &AuthManager::onSessionExpired);
}

void AuthManager::setRestorePauses(int afterFirstMs, int afterSecondMs)
{
    // Indexed by the number of the attempt that failed: after attempt 1 restore() waits for
    // element 1, after attempt 2 for element 2, and attempt 3 ends without a pause.
    m_restorePausesMs[1] = afterFirstMs;
    m_restorePausesMs[2] = afterSecondMs;
}

QString AuthManager::roleLabel() const
{
    if (m_role == QLatin1String("tenant_admin"))
        return QStringLiteral("Tenant Admin");
    if (m_role == QLatin1String("staff"))
        return QStringLiteral("Staff");
    return QString();
}

QString AuthManager::initials() const { return initialsFor(m_fullName, m_email); }

bool AuthManager::isOwner() const { return m_role == QLatin1String("tenant_admin"); }

bool AuthManager::keychainAvailable() const { return m_store->available(); }

// "Night Front Desk" gives "ND", from the first and last word; a single word, as an email usually
// is, gives its first two letters; with neither name nor email the result is "T".
QString AuthManager::initialsFor(const QString &fullName, const QString &email)
{
    const QString source = (fullName.trimmed().isEmpty() ? email : fullName).trimmed();
    const QStringList parts = source.split(QChar(u' '), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("T");
    if (parts.size() == 1)
        return parts.first().left(2).toUpper();
    return (parts.first().left(1) + parts.last().left(1)).toUpper();
}

QString AuthManager::refusalFor(const QString &role, bool hasTenant)
{
    if (role == QLatin1String("tenant_admin") || role == QLatin1String("staff")) {
        if (hasTenant)
            return QString();
        return QStringLiteral("This account isn't attached to a venue yet. Ask your venue's "
                              "owner to check your staff access.");
    }
    if (role == QLatin1String("super_admin"))
        return QStringLiteral("Brivel is the venue console. Platform admin accounts sign in on ")
               + build::webDomain() + QLatin1Char('.');
    // Any other role lands here, an empty one included, so a record that can't be read is turned
    // away rather than let in.
    return QStringLiteral("Brivel is for venue owners and their staff. To manage your bookings, "
                          "sign in on ")
           + build::webDomain() + QLatin1Char('.');
}

// ---- setters ------------------------------------------------------------------

void AuthManager::setState(State state)
{
    if (m_state == state)
        return;
    emit stateChanging(state);
    m_state = state;
    emit stateChanged();
}

void AuthManager::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void AuthManager::setError(const QString &text)
{
    if (m_error == text)
        return;
    m_error = text;
    emit errorChanged();
}

void AuthManager::appendDetail(const QString &line)
{
    if (!m_errorDetail.isEmpty())
        m_errorDetail += QLatin1Char('\n');
    m_errorDetail += line;
}

// ---- restoring the stored session ----------------------------------------------

void AuthManager::start()
{
    // A restore still pending from before (a retry timer, a late answer) no
    // longer counts.
    const ReplyGuard::Serial epoch = m_session.next();
    setState(Starting);
    setError(QString());
    m_errorDetail.clear();
    setBusy(true);

    QPointer<AuthManager> self(this);
    // The callback is given no context object, so it checks through the QPointer that this manager
    // still exists.
    m_store->load([self, epoch](const QString &token) {
        if (!self || !self->m_session.isCurrent(epoch))
            return;
        if (token.isEmpty()) {
            self->setBusy(false);
            self->setState(SignedOut);
            return;
        }
        // The refresh token must be in the client before restore(): with none, startRefresh()
        // answers session-ended at once. The empty access token is filled by the renewal.
        self->m_api->setTokens(QString(), token);
        self->restore(1);
    });
}

void AuthManager::restore(int attempt)
{
    const ReplyGuard::Serial epoch = m_session.current();
    ApiReply *reply = m_api->refreshSession();
    connect(reply, &ApiReply::finished, this, m_session.whileCurrent(epoch, [this, attempt, epoch](const ApiResult &r) {
        if (r.ok) {
            loadMe();
            return;
        }
        if (refusesSession(r.status)) {
            // The platform no longer knows this session: forget it for good.
            setBusy(false);
            m_api->clearTokens();
            m_store->clear();
            setError(r.error);
            // A refused renewal also emits sessionExpired after this answer; the state is
            // SignedOut by then, so onSessionExpired() ignores it.
            setState(SignedOut);
            return;
        }
        if (r.status != 0) {
            // The service answered but failed (5xx, not an envelope, ...): the
            // session may well be valid, so it stays stored for "Try again".
            restoreFailed(r);
            return;
        }
        appendDetail(QStringLiteral("attempt %1: %2").arg(attempt).arg(r.detail));
        if (attempt < kRestoreAttempts) {
            // The timer needs its own guard: restore() reads the current serial afresh, so one
            // left from a dropped restore would carry on inside the new one.
            QTimer::singleShot(m_restorePausesMs[attempt], this,
                               m_session.whileCurrent(epoch, [this, attempt] { restore(attempt + 1); }));
            return;
        }
        restoreFailed(r);
    }));
}

// Ends a restore on the unreachable screen; the stored token is kept.
void AuthManager::restoreFailed(const ApiResult &r)
{
    setBusy(false);
    // Emits even when the text is unchanged, unlike setError(), since m_errorDetail may differ
    // although the text does not.
    m_error = r.error;
    emit errorChanged();
    setState(Unreachable);
}

void AuthManager::loadMe()
{
    setBusy(true);
    const ReplyGuard::Serial epoch = m_session.current();
    ApiReply *reply = m_api->get(QStringLiteral("/me"));
    connect(reply, &ApiReply::finished, this, m_session.whileCurrent(epoch, [this](const ApiResult &r) {
        setBusy(false);
        if (r.ok) {
            applyUser(r.data.toObject());
            return;
        }
        if (refusesSession(r.status)) {
            endSession(r.error);
            return;
        }
        if (r.status == 0)
            m_errorDetail = QStringLiteral("loading your account: ") + r.detail;
        // Also reached after a password change, so a signed-in console can move to Unreachable;
        // the tokens stay.
        restoreFailed(r);
    }));
}

bool AuthManager::applyUser(const QJsonObject &user)
{
    const QString refusal = refusalOf(user);
    if (!refusal.isEmpty()) {
        endSession(refusal);
        return false;
    }
    m_fullName = text(user, "full_name");
    m_email = text(user, "email");
    m_role = text(user, "role");
    // The fields are announced before the state, so listeners to stateChanged() find the new user
    // in place.
    emit userChanged();
    setError(QString());
    // A missing or non-boolean flag reads as false and leads to SignedIn.
    const bool mustChange = user.value(QLatin1String("must_change_password")).toBool(false);
    setState(mustChange ? MustChangePassword : SignedIn);
    return true;
}

// ---- user actions ---------------------------------------------------------------

void AuthManager::signIn(const QString &email, const QString &password)
{
    if (m_busy)
        return;
    const QString e = email.trimmed();
    if (e.isEmpty() || password.isEmpty()) {
        setError(QStringLiteral("Enter your email and password."));
        return;
    }
    // Clearing first makes a second identical failure emit errorChanged() again, because
    // setError() skips a text that is already set.
    setError(QString());
    setBusy(true);

    const ReplyGuard::Serial epoch = m_session.current();
    const QJsonObject body{{QStringLiteral("email"), e}, {QStringLiteral("password"), password}};
    ApiReply *reply = m_api->postPublic(QStringLiteral("/auth/login"), body);
    connect(reply, &ApiReply::finished, this, m_session.whileCurrent(epoch, [this](const ApiResult &r) {
        setBusy(false);
        if (r.ok) {
            const QJsonObject data = r.data.toObject();
            const QJsonObject user = data.value(QLatin1String("user")).toObject();
            const QString refusal = refusalOf(user);
            if (!refusal.isEmpty()) {
                // The answer's tokens are dropped: nothing is held or stored.
                setError(refusal);
                return;
            }
            const QString refreshToken = text(data, "refresh_token");
            // Set before applyUser(), whose state change may lead listeners to make calls at once.
            // setTokens() ends the client's session serial, not the one this class keeps.
            m_api->setTokens(text(data, "access_token"), refreshToken);
            m_store->save(refreshToken);
            applyUser(user);
            return;
        }
        if (r.status == 401)
            setError(QStringLiteral("That email and password don't match a Velm account."));
        else
            setError(r.error);
    }));
}

void AuthManager::changePassword(const QString &currentPassword, const QString &newPassword)
{
    if (m_busy)
        return;
    if (newPassword.size() < 8) {
        setError(QStringLiteral("Your new password needs at least 8 characters."));
        return;
    }
    setError(QString());
    setBusy(true);

    const ReplyGuard::Serial epoch = m_session.current();
    const QJsonObject body{{QStringLiteral("current_password"), currentPassword},
                           {QStringLiteral("new_password"), newPassword}};
    ApiReply *reply = m_api->post(QStringLiteral("/auth/change-password"), body);
    connect(reply, &ApiReply::finished, this, m_session.whileCurrent(epoch, [this](const ApiResult &r) {
        if (r.ok) {
            // m_busy stays set: loadMe() clears it when its answer lands, and applyUser() then
            // picks the state from the fresh must_change_password.
            loadMe();
            return;
        }
        // If the failure came from a refused renewal, sessionExpired follows and
        // onSessionExpired() ends the session from MustChangePassword or SignedIn.
        setBusy(false);
        setError(r.error);
    }));
}

void AuthManager::signOut() { endSession(QString()); }

void AuthManager::clearError() { setError(QString()); }

// ---- ending the session -----------------------------------------------------------

void AuthManager::endSession(const QString &reason)
{
    // Whatever is still on its way for this session is dropped when it lands.
    m_session.endSession();
    // Calls of this session still queued or held in the client now end with its session-ended
    // result.
    m_api->clearTokens();
    m_store->clear();
    m_fullName.clear();
    m_email.clear();
    m_role.clear();
    emit userChanged();
    setBusy(false);
    setError(reason);
    // Comes last, so that stateChanged() finds the tokens, the user fields and the error already
    // settled.
    setState(SignedOut);
}

void AuthManager::onSessionExpired(const QString &reason)
{
    // While starting, the restore handles the renewal's own answer.
    if (m_state == MustChangePassword || m_state == SignedIn)
        endSession(reason);
}

void AuthManager::onTokenRotated(const QString &refreshToken)
{
    // Once signed out there is no session to keep: a renewal that ends late
    // must not store a token that would sign the user back in next start.
    if (m_state == SignedOut)
        return;
    // Starting counts as a live session too: a restore may rotate the token, and the next start
    // has to load the new one.
    m_store->save(refreshToken);
}

} // namespace brivel
