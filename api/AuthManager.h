#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "api/ReplyGuard.h"

namespace brivel {

class ApiClient;
class TokenStore;
struct ApiResult;

// The console's session, offered to the user interface as `Auth`: restores
// the stored session at start, signs a user in, forces the change of a
// temporary password, ends the session and publishes the signed-in user.
// It alone decides which accounts may use the console (a venue's owner and
// its staff), and it is the only writer of the token store.
class AuthManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY errorChanged)
    Q_PROPERTY(QString fullName READ fullName NOTIFY userChanged)
    Q_PROPERTY(QString email READ email NOTIFY userChanged)
    Q_PROPERTY(QString role READ role NOTIFY userChanged)
    Q_PROPERTY(QString roleLabel READ roleLabel NOTIFY userChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY userChanged)
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY userChanged)
    Q_PROPERTY(bool keychainAvailable READ keychainAvailable CONSTANT)

public:
    enum State {
        Starting = 0,           // a stored session is being restored
        SignedOut = 1,          // no session: the sign-in screen
        Unreachable = 2,        // the service did not answer while the session was restored
        MustChangePassword = 3, // signed in with a temporary password
        SignedIn = 4,           // the console shell
    };
    Q_ENUM(State)

    // Neither the client nor the store is owned.
    AuthManager(ApiClient *api, TokenStore *store, QObject *parent = nullptr);

    State state() const { return m_state; }
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    QString errorDetail() const { return m_errorDetail; }
    QString fullName() const { return m_fullName; }
    QString email() const { return m_email; }
    QString role() const { return m_role; }
    QString roleLabel() const;
    QString initials() const;
    bool isOwner() const;
    bool keychainAvailable() const;

    // Restores the stored session ("Try again" on the unreachable screen too).
    Q_INVOKABLE void start();
    Q_INVOKABLE void signIn(const QString &email, const QString &password);
    Q_INVOKABLE void changePassword(const QString &currentPassword, const QString &newPassword);
    // Local only: drops the tokens and the stored session; no server call.
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void clearError();

    // The pauses before the second and the third renewal attempt of a
    // restore whose renewal got no answer. Defaults: 1000 and 3000 ms.
    void setRestorePauses(int afterFirstMs, int afterSecondMs);

    // The text that refuses an account, "" when the console accepts it.
    static QString refusalFor(const QString &role, bool hasTenant);
    // Avatar initials from a full name, falling back to the e-mail; "T" for neither.
    static QString initialsFor(const QString &fullName, const QString &email);

signals:
    // Emitted just before `state` becomes `next`. A binding on `state`
    // (the window's choice of screen) hears stateChanged before any slot
    // connected in C++ does, and builds the next screen there and then:
    // what that screen needs from C++ is done here.
    void stateChanging(brivel::AuthManager::State next);
    void stateChanged();
    void busyChanged();
    void errorChanged();
    void userChanged();

private:
    void setState(State state);
    void setBusy(bool busy);
    void setError(const QString &text);
    void appendDetail(const QString &line);

    void restore(int attempt);
    void restoreFailed(const ApiResult &r);
    void loadMe();
    bool applyUser(const QJsonObject &user);
    void endSession(const QString &reason);
    void onSessionExpired(const QString &reason);
    void onTokenRotated(const QString &refreshToken);

    ApiClient *m_api;
    TokenStore *m_store;
    State m_state = Starting;
    bool m_busy = false;
    QString m_error;
    QString m_errorDetail;
    QString m_fullName;
    QString m_email;
    QString m_role;
    // Entry n: the pause after renewal attempt n of a restore failed without
    // an answer (entry 0 is never read).
    int m_restorePausesMs[3] = {0, 1000, 3000};
    // Ended whenever a session ends or a restore begins: answers, keychain
    // callbacks and retry timers of an earlier one are dropped unseen.
    ReplyGuard m_session;
};

} // namespace brivel
