#include <QtTest>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "api/ApiClient.h"
#include "api/AuthManager.h"
#include "api/TokenStore.h"
#include "rules/BuildConfig.h"
#include "standin/DemoAccounts.h"
#include "standin/Platform.h"
#include "tests/support/Wait.h"

#include <memory>

using brivel::ApiClient;
using brivel::AuthManager;
using brivel::TokenStore;
using namespace brivel::standin;

namespace {

// Shared by the demo accounts and by the extra account that init() adds, so signInAs() needs only
// an e-mail address.
const QString kPassword = QString::fromLatin1(demo::kPassword);
const QString kOwner = QString::fromLatin1(demo::kOwnerEmail);
const QString kStaff = QString::fromLatin1(demo::kStaffEmail);
const QString kNewStaff = QString::fromLatin1(demo::kNewStaffEmail);
const QString kSuspended = QString::fromLatin1(demo::kSuspendedEmail);
const QString kAdmin = QString::fromLatin1(demo::kAdminEmail);
const QString kCustomer = QString::fromLatin1(demo::kCustomerEmail);
// Belongs to the account that init() appends to each platform; it has the staff role but no venue.
const QString kUnattached = QStringLiteral("unattached@demo.velmora.ph");

// These texts are compared word for word with what AuthManager shows, so a change of wording there
// has to be repeated here.
const QString kSessionEnded = QStringLiteral("Your session has ended. Please sign in again.");
const QString kMismatch = QStringLiteral("That email and password don't match a Velm account.");
const QString kNotAttached = QStringLiteral(
    "This account isn't attached to a venue yet. Ask your venue's owner to check your staff access.");

// The domain comes from the build configuration, so the expected text follows it and no host name
// is fixed in the tests.
QString adminRefusal()
{
    return QStringLiteral("Brivel is the venue console. Platform admin accounts sign in on %1.")
        .arg(brivel::build::webDomain());
}

QString outsiderRefusal()
{
    return QStringLiteral("Brivel is for venue owners and their staff. To manage your bookings, "
                          "sign in on %1.")
        .arg(brivel::build::webDomain());
}

// Reads a keychain entry the way the next start would, waiting for the answer.
QString storedToken(const QString &account)
{
    // A separate store for the same account, so the answer comes from the keychain entry and not
    // from anything the session's own store remembers.
    TokenStore store(account);
    bool done = false;
    QString token;
    store.load([&](const QString &t) {
        done = true;
        token = t;
    });
    // A time-out returns a marker and not an empty string, because empty means "no entry".
    // Otherwise a keychain that never answered would pass the checks that nothing is stored.
    if (!brivel::testing::waitFor([&] { return done; }, 20000))
        return QStringLiteral("<timed out>");
    return token;
}

// Packs a response and a fault into the form that Platform::script() takes. Tests of Fault::Drop
// and Fault::Stall pass {} as the response, since the client is not meant to receive one.
Script answer(const Response &r, Fault fault = Fault::None)
{
    Script s;
    s.response = r;
    s.fault = fault;
    return s;
}

// One console session against a fresh stand-in: the REST client, a keychain
// entry of the test's own and the state machine.
struct Session
{
    // In the initialiser list the name account inside the brackets is the parameter, not the
    // member, so both the member and the store get the caller's value.
    explicit Session(Platform &platform, const QString &account)
        : account(account),
          api(QUrl(platform.baseUrl())),
          store(account),
          auth(&api, &store)
    {
    }
    // Members are built in the order declared here, not in the order of the initialiser list, so
    // the two must be kept in step.
    QString account;
    ApiClient api;
    TokenStore store;
    // Stays last: it is given pointers to api and store, so it has to be built after them and
    // destroyed before them.
    AuthManager auth;
};

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot whose name ends
// in _data fills the table for the test of the same name, which then runs once for each row, with
// init() and cleanup() around every run.
class TestAuth : public QObject
{
    Q_OBJECT

    static inline QStringList s_logged;
    // Whatever handler was active before initTestCase(), kept so that messages still reach the
    // normal test output after they have been recorded.
    static inline QtMessageHandler s_previousHandler = nullptr;
    // Static because qInstallMessageHandler() takes a plain function pointer; that is why the
    // recorded lines and the previous handler are static as well.
    static void logHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
    {
        s_logged << msg;
        if (s_previousHandler)
            s_previousHandler(type, context, msg);
    }

    // Declared before the session so that it outlives it, even when the test object is destroyed
    // without cleanup() having reset both.
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Session> s;
    int serial = 0;

    // Gives each session a keychain entry of its own, for example "auth-4711-3.test" for the third
    // one in process 4711. The keychain outlasts a single test, so a shared name would let one
    // test restore what another left behind; the process id keeps parallel runs apart.
    QString newAccount()
    {
        return QStringLiteral("auth-%1-%2.test").arg(QCoreApplication::applicationPid()).arg(++serial);
    }

    // Plants a valid stored session for the account, as an earlier run would
    // have left it; returns the planted refresh token.
    QString plantSession(const QString &email)
    {
        const QString token = platform->issueRefreshToken(email);
        // Saved through the session's own store, so the token lies under the account name that
        // start() will look up.
        s->store.save(token);
        // Reading the entry back confirms that start() will find it. A mismatch only warns, since
        // QVERIFY returns without a value and so does not fit a function that returns the token.
        if (storedToken(s->account) != token)
            qWarning("could not plant the stored session");
        return token;
    }

    // Starts the session, waits for the sign-in screen, then signs in. It can be used again after
    // signOut(), but it needs an empty keychain entry: if start() restores a session, signedOut()
    // times out and the result is false. Pass MustChangePassword for an account that has to choose
    // a new password first.
    bool signInAs(const QString &email, AuthManager::State expected = AuthManager::SignedIn)
    {
        if (!signedOut())
            return false;
        s->auth.signIn(email, kPassword);
        return brivel::testing::waitFor([&] { return !s->auth.busy() && s->auth.state() == expected; }, 10000);
    }

    bool waitFor(AuthManager::State state, int ms = 10000)
    {
        // The state alone is not enough. A refused sign-in never leaves SignedOut, so without the
        // busy check a wait for that state would end at once, before the platform had answered.
        return brivel::testing::waitFor([&] { return s->auth.state() == state && !s->auth.busy(); }, ms);
    }

    // The sign-in screen: a start that found no stored session.
    bool signedOut()
    {
        // start() returns while the keychain is still being read, so the state has to be waited
        // for.
        s->auth.start();
        return waitFor(AuthManager::SignedOut);
    }

    // Address in the newest login request as the platform received it, or an empty string if there
    // was none, so that a missing request shows up as a failed comparison.
    QString loginEmailSent() const
    {
        const auto logins = platform->requestsTo(QStringLiteral("/auth/login"));
        return logins.isEmpty() ? QString() : logins.last().json().value("email").toString();
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase() keeps the tests from running, so a missing session bus gives
        // one clear message instead of a keychain time-out in test after test.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QFAIL("needs a Secret Service: run inside scripts/with-test-session.sh");
        s_previousHandler = qInstallMessageHandler(&TestAuth::logHandler);
    }

    void init()
    {
        platform = std::make_unique<Platform>();
        // Has to listen before the session is built, because Session reads baseUrl() in its
        // constructor.
        QVERIFY(platform->listen());
        // A staff member whose venue link is missing: the console must refuse it.
        Account a;
        a.id = QStringLiteral("usr_unattached");
        a.email = kUnattached;
        a.name = QStringLiteral("Nico Unlinked");
        a.role = QStringLiteral("staff");
        // The account needs a working password, so that its sign-in gets past the platform and it
        // is the missing venue that decides.
        DemoData::setPassword(a, kPassword);
        platform->data().accounts.append(a);
        s = std::make_unique<Session>(*platform, newAccount());
    }

    void cleanup()
    {
        // No secret reaches the log, whatever the test did.
        for (const QString &line : std::as_const(s_logged)) {
            QVERIFY2(!line.contains(kPassword), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("Bearer")), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("eyJ")), qPrintable(line));   // a JWT's opening
        }
        // Emptied so that the next test answers only for its own lines.
        s_logged.clear();
        // The session goes first, because its client may still have calls open to the platform.
        s.reset();
        platform.reset();
    }

    // ---- rules -------------------------------------------------------------------

    void refusal_data()
    {
        // An empty expected text means the account may use the console. Plain literals can fill
        // the QString columns because Qt Test converts them.
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("hasTenant");
        QTest::addColumn<QString>("expected");
        QTest::newRow("owner") << "tenant_admin" << true << QString();
        QTest::newRow("staff") << "staff" << true << QString();
        // A missing venue matters only for the two roles that are let in at all.
        QTest::newRow("owner without venue") << "tenant_admin" << false << kNotAttached;
        QTest::newRow("staff without venue") << "staff" << false << kNotAttached;
        // The role is judged before the venue: an administrator gets the same text with or without
        // one, never the "not attached" text.
        QTest::newRow("platform admin") << "super_admin" << true << adminRefusal();
        QTest::newRow("platform admin, no venue") << "super_admin" << false << adminRefusal();
        QTest::newRow("customer") << "customer" << true << outsiderRefusal();
        QTest::newRow("empty role") << "" << true << outsiderRefusal();
        // Roles are matched exactly. "Staff" and "staff " are not "staff", and a role that is not
        // recognised is treated as an outsider.
        QTest::newRow("case matters") << "Staff" << true << outsiderRefusal();
        QTest::newRow("no trimming") << "staff " << true << outsiderRefusal();
    }
    void refusal()
    {
        QFETCH(QString, role);
        QFETCH(bool, hasTenant);
        QFETCH(QString, expected);
        QCOMPARE(AuthManager::refusalFor(role, hasTenant), expected);
    }

    void initials_data()
    {
        // The rule behind the rows: with several words, the first letter of the first and of the
        // last, so "Maria de la Cruz" gives MC; with a single word, its first two letters, so
        // "ana" gives AN. A blank name falls back to the e-mail address.
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first and last") << "Maria de la Cruz" << "m@x.ph" << "MC";
        QTest::newRow("one name") << "ana" << "a@x.ph" << "AN";
        QTest::newRow("one letter") << "q" << "" << "Q";
        QTest::newRow("blank name: e-mail") << "   " << "jun@x.ph" << "JU";
        QTest::newRow("e-mail with a blank") << "" << " lea b@x.ph " << "LB";
        // A tab does not separate words, so this is one word and gives its first two letters, not
        // AC.
        QTest::newRow("only spaces split") << "Ana\tCruz" << "" << "AN";
        QTest::newRow("extra spaces") << "  Jun   Villareal  " << "" << "JV";
        // With neither a name nor an address the result is a fixed T, which is also what
        // signOutIsLocal() expects once the user is gone.
        QTest::newRow("nothing") << "" << "" << "T";
        // Both initials take two bytes in UTF-8, so the letters have to be picked and upper-cased
        // as characters and not as bytes.
        QTest::newRow("unicode upper-case") << "élise ñino" << "" << "ÉÑ";
    }
    void initials()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, email);
        QFETCH(QString, expected);
        QCOMPARE(AuthManager::initialsFor(fullName, email), expected);
    }

    // ---- signing in -----------------------------------------------------------------

    void signInOwnerAndStaff_data()
    {
        // What the user enters, as opposed to the address that must reach the platform. The staff
        // row has two leading blanks and a trailing tab, which have to be trimmed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("roleLabel");
        QTest::addColumn<bool>("owner");
        QTest::newRow("owner") << kOwner << kOwner << "tenant_admin" << "Tenant Admin" << true;
        QTest::newRow("staff, e-mail with blanks") << ("  " + kStaff + "\t") << kStaff << "staff"
                                                   << "Staff" << false;
    }
    void signInOwnerAndStaff()
    {
        QFETCH(QString, typed);
        QFETCH(QString, email);
        QFETCH(QString, role);
        QFETCH(QString, roleLabel);
        QFETCH(bool, owner);
        QVERIFY(signedOut());
        // The spies are attached after signedOut(), so the changes made by start() are not
        // counted.
        QSignalSpy states(&s->auth, &AuthManager::stateChanged);
        QSignalSpy busy(&s->auth, &AuthManager::busyChanged);

        s->auth.signIn(typed, kPassword);
        // Must already hold when signIn() returns; waits for a refused sign-in depend on it,
        // because their state never changes.
        QVERIFY(s->auth.busy());
        QVERIFY(waitFor(AuthManager::SignedIn));

        QCOMPARE(loginEmailSent(), email);
        const auto login = platform->requestsTo(QStringLiteral("/auth/login")).last();
        // Signing in is done without a bearer token; a header that was not sent compares equal to
        // an empty one here.
        QCOMPARE(login.header("Authorization"), QByteArray());
        QCOMPARE(login.json().value("password").toString(), kPassword);
        // One step straight from SignedOut to SignedIn, with no state in between; busy changes
        // twice, once on and once off.
        QCOMPARE(states.count(), 1);
        QCOMPARE(busy.count(), 2);
        QCOMPARE(s->auth.email(), email);
        QCOMPARE(s->auth.role(), role);
        QCOMPARE(s->auth.roleLabel(), roleLabel);
        QCOMPARE(s->auth.isOwner(), owner);
        QVERIFY(!s->auth.fullName().isEmpty());
        QCOMPARE(s->auth.error(), QString());
        // The session's refresh token is kept for the next start.
        QVERIFY(!s->api.refreshToken().isEmpty());
        QCOMPARE(storedToken(s->account), s->api.refreshToken());
        // The sign-in answer is all it takes: no "/me" and no renewal.
        QCOMPARE(platform->requestsTo(QStringLiteral("/me")).size(), 0);
        QCOMPARE(platform->requestsTo(QStringLiteral("/auth/refresh")).size(), 0);
    }

    void signInNeedsBothFields_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        // The address counts as missing when nothing is left after trimming. The password counts
        // as missing only when it is really empty, as the next test shows.
        QTest::newRow("no e-mail") << "" << "secret";
        QTest::newRow("blank e-mail") << " \t " << "secret";
        QTest::newRow("no password") << "owner@demo.velmora.ph" << "";
    }
    void signInNeedsBothFields()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QVERIFY(signedOut());
        s->auth.signIn(email, password);
        QCOMPARE(s->auth.error(), QStringLiteral("Enter your email and password."));
        QVERIFY(!s->auth.busy());
        // Lets the event loop run, so that a request sent by mistake would have reached the
        // platform before the count.
        QTest::qWait(50);
        // Counts requests to every path, so it also shows that start() with nothing stored sends
        // none.
        QCOMPARE(platform->requests().size(), 0);
    }

    void signInPasswordIsSentAsTyped()
    {
        // Three blanks are a password like any other: sent untouched, refused
        // by the platform, answered with the mismatch text.
        QVERIFY(signedOut());
        s->auth.signIn(kOwner, QStringLiteral("   "));
        QVERIFY(waitFor(AuthManager::SignedOut));
        QCOMPARE(platform->requestsTo(QStringLiteral("/auth/login")).last().json().value("password").toString(),
                 QStringLiteral("   "));
        QCOMPARE(s->auth.error(), kMismatch);
    }

    void signInWhileBusyChangesNothing()
    {
        QVERIFY(signedOut());
        s->auth.signIn(kOwner, QStringLiteral("wrong-password"));
        // Attached after the first signIn(), so only the two calls made while it is busy can add
        // to the count.
        QSignalSpy errors(&s->auth, &AuthManager::errorChanged);
        s->auth.signIn(QString(), QString());   // would set the missing-fields text
        s->auth.signIn(kStaff, kPassword);
        QCOMPARE(errors.count(), 0);
        QVERIFY(brivel::testing::waitFor([&] { return !s->auth.busy(); }, 10000));
        // One login with the mismatch text means the first call ran to its end. Had the staff call
        // replaced it, its correct password would have signed in.
        QCOMPARE(platform->requestsTo(QStringLiteral("/auth/login")).size(), 1);
        QCOMPARE(s->auth.error(), kMismatch);
    }

    // Each refused or failed sign-in shows its text, keeps no token and stores nothing.
    void signInRefused_data()
    {
        QTest::addColumn<QString>("email");
        // 1 is a success with tokens but no user, 2 a 502 with an HTML page, 3 a connection
        // dropped without an answer.
        QTest::addColumn<int>("scripted");   // 0: the stand-in's real answer
        QTest::addColumn<QString>("error");
        QTest::newRow("wrong password") << kOwner << 0 << kMismatch;
        QTest::newRow("platform admin") << kAdmin << 0 << adminRefusal();
        QTest::newRow("customer") << kCustomer << 0 << outsiderRefusal();
        QTest::newRow("staff without venue") << kUnattached << 0 << kNotAttached;
        QTest::newRow("suspended") << kSuspended << 0
                                   << "This account has been suspended. Contact your venue's owner.";
        // Without a user there is no role, and an empty role gets the outsider text, just as in
        // refusal().
        QTest::newRow("answer without user") << kOwner << 1 << outsiderRefusal();
        QTest::newRow("server failing") << kOwner << 2
                                        << "Velm is having trouble right now (HTTP 502). Try again in a moment.";
        QTest::newRow("no answer") << kOwner << 3
                                   << "Couldn't reach Velm. Check your internet connection and try again.";
    }
    void signInRefused()
    {
        QFETCH(QString, email);
        QFETCH(int, scripted);
        QFETCH(QString, error);
        const QString login = QStringLiteral("/auth/login");
        if (scripted == 1)
            platform->script("POST", login, answer(Response::ok(QJsonObject{
                                                {"access_token", platform->issueAccessToken(kOwner, 900)},
                                                {"refresh_token", platform->issueRefreshToken(kOwner)}})));
        else if (scripted == 2)
            platform->script("POST", login, answer(Response::raw(502, "<html>Bad gateway</html>", "text/html")));
        else if (scripted == 3)
            platform->script("POST", login, answer({}, Fault::Drop));
        QVERIFY(signedOut());
        QSignalSpy states(&s->auth, &AuthManager::stateChanged);

        // Only the "wrong password" row meets both conditions and sends a bad password. The other
        // rows send the right one, so their refusal must have another cause.
        s->auth.signIn(email, scripted == 0 && error == kMismatch ? QStringLiteral("not-the-password") : kPassword);
        QVERIFY(brivel::testing::waitFor([&] { return !s->auth.busy(); }, 10000));

        QCOMPARE(s->auth.error(), error);
        QCOMPARE(s->auth.state(), AuthManager::SignedOut);
        // No signal at all, so the console did not open even for a moment before the refusal.
        QCOMPARE(states.count(), 0);
        QCOMPARE(s->auth.role(), QString());
        // In the "answer without user" row a valid token pair did arrive, so empty tokens here
        // show that the client dropped what it had been given.
        QCOMPARE(s->api.accessToken(), QString());
        QCOMPARE(s->api.refreshToken(), QString());
        QCOMPARE(storedToken(s->account), QString());
        s->auth.clearError();
        QCOMPARE(s->auth.error(), QString());
    }

    void forcedPasswordChange()
    {
        QVERIFY(signInAs(kNewStaff, AuthManager::MustChangePassword));
        // The session is stored although the password is still to be changed, so a restart leads
        // back to the same demand and not to the sign-in screen.
        QVERIFY(!storedToken(s->account).isEmpty());

        // Seven characters are refused before anything is sent.
        s->auth.changePassword(kPassword, QStringLiteral("1234567"));
        QCOMPARE(s->auth.error(), QStringLiteral("Your new password needs at least 8 characters."));
        QTest::qWait(50);
        QCOMPARE(platform->requestsTo(QStringLiteral("/auth/change-password")).size(), 0);

        // A wrong current password: the platform's text, still to be changed.
        s->auth.changePassword(QStringLiteral("not-it"), QStringLiteral("BrandNew!2025"));
        QVERIFY(brivel::testing::waitFor([&] { return !s->auth.busy(); }, 10000));
        QCOMPARE(s->auth.error(), QStringLiteral("Your current password is incorrect."));
        // A refused change does not end the session; the user stays where they are and can try
        // again.
        QCOMPARE(s->auth.state(), AuthManager::MustChangePassword);

        // Eight characters go out untrimmed; busy lasts until "/me" answers,
        // whose record then decides the state.
        platform->setDelay("GET", QStringLiteral("/me"), 300);
        // Exactly eight characters: six plus a blank on either side. Trimming would leave six,
        // which the length check refuses, so the blanks must count and must be sent.
        const QString fresh = QStringLiteral(" 8chars ");
        s->auth.changePassword(kPassword, fresh);
        // The text of the failed try is gone as soon as a new one begins, not only when it
        // succeeds.
        QCOMPARE(s->auth.error(), QString());
        QVERIFY(brivel::testing::waitFor([&] { return platform->requestsTo(QStringLiteral("/me")).size() == 1; }, 10000));
        // The password is already changed here, but the answer to "/me" is held back for 300 ms.
        // That gap is what lets these two lines see the state before the user record arrives.
        QVERIFY(s->auth.busy());
        QCOMPARE(s->auth.state(), AuthManager::MustChangePassword);
        QVERIFY(waitFor(AuthManager::SignedIn));
        const auto sent = platform->requestsTo(QStringLiteral("/auth/change-password")).last().json();
        QCOMPARE(sent.value("current_password").toString(), kPassword);
        QCOMPARE(sent.value("new_password").toString(), fresh);
        QCOMPARE(s->auth.email(), kNewStaff);
    }

    void passwordChangeAnswerAfterSignOutIsDropped()
    {
        QVERIFY(signInAs(kNewStaff, AuthManager::MustChangePassword));
        // Delays the answer so that signOut() falls between the request and its reply.
        platform->setDelay("POST", QStringLiteral("/auth/change-password"), 300);
        s->auth.changePassword(kPassword, QStringLiteral("BrandNew!2025"));
        // Waits until the platform has the request; signing out earlier might stop it from being
        // sent and leave nothing to test.
        QVERIFY(brivel::testing::waitFor(
            [&] { return platform->requestsTo(QStringLiteral("/auth/change-password")).size() == 1; }, 10000));
        s->auth.signOut();
        // Well beyond the 300 ms delay, so the late answer has had time to arrive and do harm.
        QTest::qWait(700);
        QCOMPARE(s->auth.state(), AuthManager::SignedOut);
        QCOMPARE(s->auth.email(), QString());
        QVERIFY(!s->auth.busy());
        // An answer that was still acted on would have asked for the user record next.
        QCOMPARE(platform->requestsTo(QStringLiteral("/me")).size(), 0);
    }

    // ---- restoring the stored session -------------------------------------------------

    void startWithNothingStored()
    {
        QSignalSpy errors(&s->auth, &AuthManager::errorChanged);
        s->auth.start();
        // Both must be true as soon as start() returns, while the keychain is still being read.
        QCOMPARE(s->auth.state(), AuthManager::Starting);
        QVERIFY(s->auth.busy());
        QVERIFY(waitFor(AuthManager::SignedOut));
        QCOMPARE(s->auth.error(), QString());
        QCOMPARE(errors.count(), 0);
        QCOMPARE(platform->requests().size(), 0);
    }

    void restoreSignsInAndKeepsTheRotatedToken()
    {
        const QString planted = plantSession(kOwner);
        s->auth.start();
        QVERIFY(waitFor(AuthManager::SignedIn));
        QCOMPARE(s->auth.email(), kOwner);
        QVERIFY(s->auth.isOwner());
        const auto renewals = platform->requestsTo(QStringLiteral("/auth/refresh"));
        // A restore takes exactly two calls: one renewal with the stored token, then one request
        // for the user record.
        QCOMPARE(renewals.size(), 1);
        QCOMPARE(renewals.first().json().value("refresh_token").toString(), planted);
        QCOMPARE(platform->requestsTo(QStringLiteral("/me")).size(), 1);
        // The planted token was single use: the keychain now holds its successor.
        QVERIFY(s->api.refreshToken() != planted);
        QCOMPARE(storedToken(s->account), s->api.refreshToken());

        // A second start (a new run) restores from the rotated token.
        Session next(*platform, s->account);
        // This session's client begins without tokens, so the keychain entry is all it can restore
        // from.
        next.auth.start();
        QVERIFY(brivel::testing::waitFor([&] { return next.auth.state() == AuthManager::SignedIn; }, 10000));
    }

    void restoreOfTheForcedChangeAccount()
    {
        // The keychain holds just a token and not the need for a new password; that has to come
        // from the platform again at each start.
        plantSession(kNewStaff);
        s->auth.start();
        QVERIFY(waitFor(AuthManager::MustChangePassword));
    }

    // A renewal the platform refuses ends the stored session; one that fails
    // on the platform's side keeps it for "Try again".
    void restoreRenewalFailures_data()
    {
        // 0 is a token the platform does not know, 1 the token of a suspended account, 2 a 500
        // with the platform's own error text, 3 a 502 with an HTML page, 4 an HTML page sent with
        // status 200.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("expectedState");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown token: 401") << 0 << false << int(AuthManager::SignedOut) << kSessionEnded;
        QTest::newRow("suspended: 403") << 1 << false << int(AuthManager::SignedOut)
                                        << "This account has been suspended. Contact your venue's owner.";
        // An error that comes in the platform's envelope is shown in its own words; the 502 page
        // below has none, so a general text with the status takes its place.
        QTest::newRow("500 envelope") << 2 << true << int(AuthManager::Unreachable)
                                      << "Database unavailable.";
        QTest::newRow("502 page") << 3 << true << int(AuthManager::Unreachable)
                                  << "Velm is having trouble right now (HTTP 502). Try again in a moment.";
        // Success by status only: something between the client and the platform, such as a captive
        // portal, may have answered. That says nothing about the token, so the session is kept.
        QTest::newRow("200, not an envelope") << 4 << true << int(AuthManager::Unreachable)
                                              << "Unexpected response from Velm (HTTP 200).";
    }
    void restoreRenewalFailures()
    {
        QFETCH(int, kind);
        QFETCH(bool, kept);
        QFETCH(int, expectedState);
        QFETCH(QString, error);
        const QString refresh = QStringLiteral("/auth/refresh");
        QString planted;
        if (kind == 0) {
            planted = QStringLiteral("rt-this-platform-never-issued");
            // Saved directly and not through plantSession(), which would have the platform issue
            // the token and so know it.
            s->store.save(planted);
        } else {
            planted = plantSession(kind == 1 ? kSuspended : kOwner);
        }
        if (kind == 2)
            platform->script("POST", refresh, answer(Response::fail(500, QStringLiteral("Database unavailable.")), Fault::None));
        if (kind == 3)
            platform->script("POST", refresh, answer(Response::raw(502, "<html>Bad gateway</html>", "text/html")));
        if (kind == 4)
            platform->script("POST", refresh, answer(Response::raw(200, "<html>captive portal</html>", "text/html")));

        s->auth.start();
        QVERIFY(waitFor(AuthManager::State(expectedState)));
        QCOMPARE(s->auth.error(), error);
        QCOMPARE(s->auth.role(), QString());
        // One attempt: only an unanswered renewal is tried again.
        QCOMPARE(platform->requestsTo(refresh).size(), 1);
        // The user record is asked for only after a renewal has succeeded.
        QCOMPARE(platform->requestsTo(QStringLiteral("/me")).size(), 0);
        // When kept, it is the very token that was planted, because no successful renewal has
        // replaced it.
        QCOMPARE(storedToken(s->account), kept ? planted : QString());
        if (!kept)
            return;

        // "Try again" once the platform is back restores the kept session.
        platform->clearScripts();
        s->auth.start();
        // Starting again clears the old error at once, before the new attempt has an answer.
        QCOMPARE(s->auth.error(), QString());
        QVERIFY(waitFor(AuthManager::SignedIn));
        QCOMPARE(s->auth.email(), kOwner);
    }

    // The one test of the real pauses between attempts (1 s, then 3 s);
    // every other test of an unreachable start may shorten them.
    void restoreWithoutAnswerTriesThreeTimes()
    {
        const QString planted = plantSession(kOwner);
        // The platform takes the renewal and never answers; the renewal's
        // transfer time-out is cut short so the test need not wait 12 s.
        platform->script("POST", QStringLiteral("/auth/refresh"), answer({}, Fault::Stall));
        // The second value is the renewal's time-out. With 300 ms the attempts begin at about 0 s,
        // 1.3 s (0.3 + 1) and 4.6 s (1.6 + 3), and the last one gives up at about 4.9 s.
        s->api.setTransferTimeouts(30000, 300);
        QSignalSpy errors(&s->auth, &AuthManager::errorChanged);
        QElapsedTimer clock;
        clock.start();

        s->auth.start();
        QTest::qWait(2800);   // between the second and the third attempt
        QCOMPARE(s->auth.state(), AuthManager::Starting);
        QVERIFY(s->auth.busy());
        QCOMPARE(platform->requestsTo(QStringLiteral("/auth/refresh")).size(), 2);

        QVERIFY(waitFor(AuthManager::Unreachable, 15000));
        // The two pauses alone add up to 4 s. The bound leaves out the time-outs, so it fails only
        // if a pause was cut short.
        QVERIFY2(clock.elapsed() >= 4000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(platform->requestsTo(QStringLiteral("/auth/refresh")).size(), 3);
        QCOMPARE(s->auth.error(), QStringLiteral("Couldn't reach Velm. Check your internet connection and try again."));
        QVERIFY(errors.count() >= 1);
        // One line for each attempt, in order and numbered from 1.
        const QStringList lines = s->auth.errorDetail().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(lines[i].startsWith(QStringLiteral("attempt %1: POST /auth/refresh: ").arg(i + 1)),
                     qPrintable(lines[i]));
        // The detail is meant to be read by people, so it must not contain the refresh token.
        QVERIFY(!s->auth.errorDetail().contains(planted));
        QCOMPARE(storedToken(s->account), planted);

        // Signing out from the unreachable screen forgets the stored session
        // and leaves the technical lines for whoever reads them.
        const QString detail = s->auth.errorDetail();
        s->auth.signOut();
        QCOMPARE(s->auth.state(), AuthManager::SignedOut);
        QCOMPARE(s->auth.error(), QString());
        QCOMPARE(s->auth.errorDetail(), detail);
        QCOMPARE(storedToken(s->account), QString());
    }

    // The renewal succeeded; then the user record decides.
    void restoreUserRecordFailures_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("kind");       // 0: real answer, 1: 500, 2: dropped, 3: 401, 4: 403
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("expectedState");
        QTest::addColumn<QString>("error");
        QTest::newRow("platform admin") << kAdmin << 0 << false << int(AuthManager::SignedOut) << adminRefusal();
        QTest::newRow("staff without venue") << kUnattached << 0 << false << int(AuthManager::SignedOut)
                                             << kNotAttached;
        // A bare 500 without an envelope gives the general text, while the 401 and 403 rows below
        // carry their own text, which is shown unchanged.
        QTest::newRow("500") << kOwner << 1 << true << int(AuthManager::Unreachable)
                             << "Velm is having trouble right now (HTTP 500). Try again in a moment.";
        QTest::newRow("no answer") << kOwner << 2 << true << int(AuthManager::Unreachable)
                                   << "Couldn't reach Velm. Check your internet connection and try again.";
        // A refusal of the user record ends the session even though the renewal just before it
        // went through.
        QTest::newRow("401") << kOwner << 3 << false << int(AuthManager::SignedOut) << "Token revoked.";
        QTest::newRow("403") << kOwner << 4 << false << int(AuthManager::SignedOut) << "Account closed.";
    }
    void restoreUserRecordFailures()
    {
        QFETCH(QString, email);
        QFETCH(int, kind);
        QFETCH(bool, kept);
        QFETCH(int, expectedState);
        QFETCH(QString, error);
        const QString me = QStringLiteral("/me");
        if (kind == 1)
            platform->script("GET", me, answer(Response::raw(500, "Internal Server Error")));
        if (kind == 2)
            platform->script("GET", me, answer({}, Fault::Drop));
        if (kind == 3)
            platform->script("GET", me, answer(Response::fail(401, QStringLiteral("Token revoked."))));
        if (kind == 4)
            platform->script("GET", me, answer(Response::fail(403, QStringLiteral("Account closed."))));
        plantSession(email);

        s->auth.start();
        QVERIFY(waitFor(AuthManager::State(expectedState)));
        QCOMPARE(s->auth.error(), error);
        QCOMPARE(s->auth.role(), QString());
        // Names the step that failed, which tells this case apart from an unanswered renewal whose
        // lines begin with "attempt".
        if (kind == 2)
            QVERIFY2(s->auth.errorDetail().startsWith(QStringLiteral("loading your account: GET /me: ")),
                     qPrintable(s->auth.errorDetail()));
        const QString stored = storedToken(s->account);
        if (kept) {
            // The renewal rotated the token; the keychain holds the new one.
            QCOMPARE(stored, s->api.refreshToken());
            QVERIFY(!stored.isEmpty());
            platform->clearScripts();
            // Works only if the rotated token was stored before "/me" failed: the planted one was
            // used up by the first renewal.
            s->auth.start();
            QVERIFY(waitFor(AuthManager::SignedIn));
        } else {
            // The renewal had already produced a new token, so both the keychain and the client
            // have to drop it; otherwise the next start would restore an account that was just
            // refused.
            QCOMPARE(stored, QString());
            QCOMPARE(s->api.refreshToken(), QString());
        }
    }

    // ---- ending the session -------------------------------------------------------------

    void signOutIsLocal()
    {
        QVERIFY(signInAs(kOwner));
        // Taken after signing in, so the comparison below covers the sign-out alone. An unchanged
        // count means that signing out needs no connection.
        const int before = platform->requests().size();
        QSignalSpy user(&s->auth, &AuthManager::userChanged);
        s->auth.signOut();
        QCOMPARE(s->auth.state(), AuthManager::SignedOut);
        // The name, address and role go together in a single signal, so a listener does not see a
        // half-cleared user.
        QCOMPARE(user.count(), 1);
        QCOMPARE(s->auth.fullName(), QString());
        QCOMPARE(s->auth.email(), QString());
        QCOMPARE(s->auth.initials(), QStringLiteral("T"));
        QVERIFY(!s->auth.isOwner());
        QCOMPARE(s->api.accessToken(), QString());
        QCOMPARE(s->api.refreshToken(), QString());
        QCOMPARE(storedToken(s->account), QString());
        QCOMPARE(platform->requests().size(), before);

        Session next(*platform, s->account);
        next.auth.start();
        QVERIFY(brivel::testing::waitFor([&] { return next.auth.state() == AuthManager::SignedOut; }, 10000));
    }

    void refusedRenewalWhileSignedInEndsTheSession()
    {
        platform->setAccessTokenLifetime(60);   // every call renews first
        QVERIFY(signInAs(kStaff));
        // Revoked only after signing in, so the session begins normally and its first renewal is
        // the one refused.
        platform->revokeRefreshTokens(kStaff);
        // The answer to this call does not matter; it is made because it forces a renewal.
        s->api.get(QStringLiteral("/tenant/site-content"));
        QVERIFY(waitFor(AuthManager::SignedOut));
        QCOMPARE(s->auth.error(), kSessionEnded);
        QCOMPARE(s->auth.role(), QString());
        QCOMPARE(storedToken(s->account), QString());
    }

    void renewalWhileSignedInStoresTheRotatedToken()
    {
        platform->setAccessTokenLifetime(60);
        QVERIFY(signInAs(kOwner));
        const QString first = s->api.refreshToken();
        bool done = false;
        connect(s->api.get(QStringLiteral("/tenant/site-content")), &brivel::ApiReply::finished, this,
                [&](const brivel::ApiResult &) { done = true; });
        // The renewal comes before the call itself, so once the call has finished the new token
        // must be in place.
        QVERIFY(brivel::testing::waitFor([&] { return done; }, 10000));
        QVERIFY(s->api.refreshToken() != first);
        QCOMPARE(storedToken(s->account), s->api.refreshToken());
    }

    // A renewal still on its way when the user signs out must not leave a
    // session behind that the next start would restore.
    void lateRenewalAfterSignOutStoresNothing()
    {
        platform->setAccessTokenLifetime(60);
        QVERIFY(signInAs(kOwner));
        // Set after signing in; the next call then starts a renewal that stays unanswered for 400
        // ms.
        platform->setDelay("POST", QStringLiteral("/auth/refresh"), 400);
        s->api.get(QStringLiteral("/tenant/site-content"));
        QVERIFY(brivel::testing::waitFor(
            [&] { return platform->requestsTo(QStringLiteral("/auth/refresh")).size() == 1; }, 10000));
        s->auth.signOut();
        QTest::qWait(900);   // the renewal has been answered meanwhile

        QCOMPARE(s->auth.state(), AuthManager::SignedOut);
        QCOMPARE(s->auth.error(), QString());
        // A late answer that was still accepted would put a new token into the client here and
        // into the keychain below.
        QCOMPARE(s->api.refreshToken(), QString());
        QCOMPARE(storedToken(s->account), QString());
        Session next(*platform, s->account);
        next.auth.start();
        QVERIFY(brivel::testing::waitFor([&] { return next.auth.state() == AuthManager::SignedOut; }, 10000));
    }

    // The same with someone else signed in by the time the old renewal ends:
    // the new session is neither ended nor overwritten.
    void lateRenewalAfterAnotherSignInLeavesTheNewSession()
    {
        platform->setAccessTokenLifetime(60);
        QVERIFY(signInAs(kOwner));
        platform->setDelay("POST", QStringLiteral("/auth/refresh"), 600);
        s->api.get(QStringLiteral("/tenant/site-content"));
        QVERIFY(brivel::testing::waitFor(
            [&] { return platform->requestsTo(QStringLiteral("/auth/refresh")).size() == 1; }, 10000));
        s->auth.signOut();
        // From here on a renewal is answered without delay, so only the owner's old one can arrive
        // late.
        platform->setDelay("POST", QStringLiteral("/auth/refresh"), 0);
        // Its start() reads the same keychain entry, so this also fails if the owner's sign-out
        // left a token there.
        QVERIFY(signInAs(kStaff));
        // Staff makes no call in this test, so nothing should rotate the token; a different value
        // afterwards could only come from the owner's renewal.
        const QString staffToken = s->api.refreshToken();
        QTest::qWait(900);

        QCOMPARE(s->auth.state(), AuthManager::SignedIn);
        QCOMPARE(s->auth.email(), kStaff);
        QCOMPARE(s->api.refreshToken(), staffToken);
        QCOMPARE(storedToken(s->account), staffToken);
    }

    // An action of the owner still on its way when the owner signs out and
    // staff signs in: its late 401 must not renew or resend it as staff.
    void callOfAnEndedSessionIsNeverSentAsTheNext()
    {
        const QString path = QStringLiteral("/tenant/reservation-requests/rq_1/respond");
        Script refusal = answer(Response::fail(401, QStringLiteral("Token expired.")));
        // Long enough for the owner to sign out and staff to sign in before the refusal arrives;
        // the check of answered below confirms that it was.
        refusal.delayMs = 1500;
        // Only the first request gets the scripted refusal. A repeat would get the platform's
        // normal answer and be counted as a second request to this path.
        refusal.times = 1;
        platform->script("POST", path, refusal);
        QVERIFY(signInAs(kOwner));
        // Copied now, because signing out clears it and the header check below needs it.
        const QString ownerToken = s->api.accessToken();
        bool answered = false;
        brivel::ApiResult result;
        connect(s->api.post(path, {{"outcome", "approved"}}), &brivel::ApiReply::finished, this,
                [&](const brivel::ApiResult &r) {
                    answered = true;
                    result = r;
                });
        QVERIFY(QTest::qWaitFor([&] { return platform->requestsTo(path).size() == 1; }, 10000));

        s->auth.signOut();
        QVERIFY(signInAs(kStaff));
        QVERIFY(!answered);   // still stalled while staff signed in
        // Counted once staff is signed in, so that only a renewal set off by the late 401 can
        // raise the number.
        const int refreshesBefore = platform->requestsTo(QStringLiteral("/auth/refresh")).size();
        QVERIFY(QTest::qWaitFor([&] { return answered; }, 10000));
        // Gives a resend or a renewal that should not happen the time to reach the platform.
        QTest::qWait(200);

        QCOMPARE(result.status, 401);
        // The caller keeps the status 401 but gets the session-ended text in place of the
        // platform's "Token expired.", because the session that made the call is over.
        QCOMPARE(result.error, kSessionEnded);
        const auto sent = platform->requestsTo(path);
        QCOMPARE(sent.size(), 1);
        // The single request carries the owner's token, so the action was not repeated under the
        // staff account.
        QCOMPARE(sent.first().header("Authorization"), "Bearer " + ownerToken.toUtf8());
        QCOMPARE(platform->requestsTo(QStringLiteral("/auth/refresh")).size(), refreshesBefore);
        // Staff's session goes on as if nothing happened.
        QCOMPARE(s->auth.state(), AuthManager::SignedIn);
        QCOMPARE(s->auth.email(), kStaff);
        QCOMPARE(storedToken(s->account), s->api.refreshToken());
    }
};

// Supplies main() with a QCoreApplication, whose event loop the waits, the network calls and the
// keychain need; no display is required. The generated moc file is included below because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestAuth)
#include "tst_auth.moc"
