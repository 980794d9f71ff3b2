#include <QtTest>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <QThread>

#include "api/TokenStore.h"
#include "rules/BuildConfig.h"

using brivel::TokenStore;

namespace {

// Collects every warning logged while it lives.
class WarningLog
{
public:
    WarningLog() { s_lines.clear(); m_previous = qInstallMessageHandler(&WarningLog::handler); }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &msg)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_lines << msg;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// Reads the store's entry, waiting for the keychain's answer.
QString loadNow(TokenStore &store, bool *called = nullptr)
{
    bool done = false;
    QString token = QStringLiteral("<not called>");
    store.load([&](const QString &t) {
        done = true;
        token = t;
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        return QStringLiteral("<timed out>");
    if (called)
        *called = done;
    return token;
}

// Starts this binary in its child mode (runKeychainChild, below), with the
// given environment; returns once it has ended, or failed to within 30 s.
bool runChild(QProcess &child, QProcessEnvironment env)
{
    env.insert(QStringLiteral("BRIVEL_KEYCHAIN_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    return child.waitForFinished(30000);
}

// Each test function works on entries of its own, so a run never sees what an
// earlier run or another test left behind.
QString account(const char *name)
{
    return QStringLiteral("%1.%2.test").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid());
}

// Looks an entry up from outside the console, through the Secret Service's
// own command-line tool.
QString lookupOutside(const QString &key)
{
    QProcess p;
    p.start(QStringLiteral("secret-tool"),
            {QStringLiteral("lookup"), QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain"),
             QStringLiteral("server"), brivel::build::keychainService(), QStringLiteral("user"), key});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestTokenStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QFAIL("needs a Secret Service: run inside scripts/with-test-session.sh");
    }

    void firstStartFindsNothingQuietly()
    {
        WarningLog log;
        TokenStore store(account("first"));
        bool called = false;
        QCOMPARE(loadNow(store, &called), QString());
        QVERIFY(called);
        QCOMPARE(log.lines(), QStringList());
    }

    void writeReadBackDelete()
    {
        WarningLog log;
        const QString host = account("roundtrip");
        {
            TokenStore writer(host);
            QCOMPARE(writer.key(), QStringLiteral("refresh_token/") + host);
            writer.save(QStringLiteral("rt-first"));
            writer.save(QStringLiteral("rt-rotated"));
            // Jobs run in call order, so this read sees both writes.
            QCOMPARE(loadNow(writer), QStringLiteral("rt-rotated"));
        }
        // A new store object (a new run) reads the same entry, which lives
        // under the console's service name and the host's key.
        TokenStore reader(host);
        QCOMPARE(loadNow(reader), QStringLiteral("rt-rotated"));
        QCOMPARE(lookupOutside(reader.key()), QStringLiteral("rt-rotated"));

        reader.clear();
        QCOMPARE(loadNow(reader), QString());
        QCOMPARE(lookupOutside(reader.key()), QString());
        // Deleting what is not there is harmless and silent.
        reader.clear();
        QCOMPARE(loadNow(reader), QString());
        QCOMPARE(log.lines(), QStringList());
    }

    void hostsKeepSeparateEntries()
    {
        TokenStore a(account("host-a"));
        TokenStore b(account("host-b"));
        a.save(QStringLiteral("rt-a"));
        b.save(QStringLiteral("rt-b"));
        QCOMPARE(loadNow(a), QStringLiteral("rt-a"));
        QCOMPARE(loadNow(b), QStringLiteral("rt-b"));
        a.clear();
        QCOMPARE(loadNow(a), QString());
        QCOMPARE(loadNow(b), QStringLiteral("rt-b"));
        b.clear();
        QCOMPARE(loadNow(b), QString());
    }

    void emptyTokenReadsAsNoSession()
    {
        TokenStore store(account("empty"));
        store.save(QStringLiteral("rt-old"));
        store.save(QString());
        QCOMPARE(loadNow(store), QString());
        store.clear();
    }

    // The keychain's round trips go on while the application's thread is busy
    // (at start-up: making the window): with the thread blocked, handling
    // nothing but posted events, the stored token arrives all the same.
    void lookupGoesOnWhileTheApplicationIsBusy()
    {
        TokenStore store(account("busy"));
        store.save(QStringLiteral("rt-busy"));
        QCOMPARE(loadNow(store), QStringLiteral("rt-busy"));

        bool called = false;
        QString token;
        store.load([&](const QString &t) {
            called = true;
            token = t;
        });
        QElapsedTimer busy;
        busy.start();
        while (!called && busy.elapsed() < 20000) {
            QThread::msleep(10);
            QCoreApplication::sendPostedEvents();
        }
        QVERIFY(called);
        QCOMPARE(token, QStringLiteral("rt-busy"));
        store.clear();
        QCOMPARE(loadNow(store), QString());
    }

    // A store destroyed while its jobs run, or once they are done but before
    // their outcome reached it: the write still lands, the read's callback
    // never runs, and nothing touches the dead store later. The wait sleeps
    // without handling events, so no outcome can reach the store before it
    // goes, however fast the keychain answers.
    void storeDestroyedWhileJobsRun_data()
    {
        QTest::addColumn<int>("waitMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("jobs answered meanwhile") << 200;
    }

    void storeDestroyedWhileJobsRun()
    {
        QFETCH(int, waitMs);
        const QString host = account("gone");
        bool called = false;
        {
            TokenStore store(host);
            store.save(QStringLiteral("rt-kept"));
            store.load([&](const QString &) { called = true; });
            QThread::msleep(waitMs);
        }
        TokenStore later(host);
        QCOMPARE(loadNow(later), QStringLiteral("rt-kept"));
        QTest::qWait(100);
        QVERIFY(!called);
        later.clear();
        QCOMPARE(loadNow(later), QString());
    }

    // A console closed right after a sign-in, or right after a sign-out: the
    // write or deletion started just before the application ends still
    // lands, and the next start finds the session, or none.
    void changeStartedJustBeforeExitLands_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("save") << "save" << QString() << "rt-saved-at-exit";
        QTest::newRow("save over an older token") << "save" << "rt-older" << "rt-saved-at-exit";
        QTest::newRow("clear") << "clear" << "rt-signed-out" << QString();
    }

    void changeStartedJustBeforeExitLands()
    {
        QFETCH(QString, change);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const QString host = account("exit");
        TokenStore store(host);
        if (!before.isEmpty()) {
            store.save(before);
            QCOMPARE(loadNow(store), before);
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRIVEL_KEYCHAIN_CHILD_CHANGE"), change);
        env.insert(QStringLiteral("BRIVEL_KEYCHAIN_CHILD_ACCOUNT"), host);
        QVERIFY(runChild(child, env));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(loadNow(store), after);
        store.clear();
        QCOMPARE(loadNow(store), QString());
    }

    // Without a Secret Service every operation fails at once; a child run of
    // this binary on a dead bus shows what the store logs and calls back.
    void noSecretServiceLogsWithoutTheToken()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=/nonexistent/brivel-dead-bus"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
        QVERIFY(runChild(child, env));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const QString err = QString::fromUtf8(child.readAllStandardError());
        QCOMPARE(child.exitCode(), 0);

        QCOMPARE(out.trimmed(), QStringLiteral("loaded:[]"));
        const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const auto count = [&](const QString &prefix) {
            return std::count_if(lines.begin(), lines.end(),
                                 [&](const QString &l) { return l.startsWith(prefix); });
        };
        QCOMPARE(count(QStringLiteral("[keychain] write failed (you will be asked to sign in next launch): ")), 1);
        QCOMPARE(count(QStringLiteral("[keychain] delete failed: ")), 1);
        QCOMPARE(count(QStringLiteral("[keychain] read failed: ")), 1);
        QVERIFY2(!err.contains(QStringLiteral("child-secret-token")), qPrintable(err));
    }
};

// Child mode: one write, one delete and one read against whatever keychain
// the environment points at; prints what the read called back with. With
// BRIVEL_KEYCHAIN_CHILD_CHANGE=save or clear it saves a token under the
// account BRIVEL_KEYCHAIN_CHILD_ACCOUNT, or clears its entry, and ends at
// once instead, as a console closed just after a sign-in or sign-out does.
static int runKeychainChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString change = qEnvironmentVariable("BRIVEL_KEYCHAIN_CHILD_CHANGE");
    if (!change.isEmpty()) {
        TokenStore store(qEnvironmentVariable("BRIVEL_KEYCHAIN_CHILD_ACCOUNT"));
        if (change == QLatin1String("save"))
            store.save(QStringLiteral("rt-saved-at-exit"));
        else
            store.clear();
        return 0;
    }
    TokenStore store(QStringLiteral("child.test"));
    store.save(QStringLiteral("child-secret-token"));
    store.clear();
    store.load([](const QString &token) {
        QTextStream(stdout) << "loaded:[" << token << "]\n";
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(2); });
    return app.exec();
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("BRIVEL_KEYCHAIN_CHILD"))
        return runKeychainChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestTokenStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_token_store.moc"
