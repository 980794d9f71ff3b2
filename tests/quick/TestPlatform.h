#pragma once

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace brivel {
class Backend;
namespace standin {
class Platform;
}
} // namespace brivel

// The QML tests' handle on the world around the console, offered to every
// test document as the singleton `TestPlatform` of module `BrivelTest` 1.0
// (import BrivelTest). One in-process stand-in platform on loopback and one
// backend pointed at it serve all test functions of a file; tests reset
// what they touched in init().
//
// What a test can do through it:
//   reset()                       fresh demo venue, no scripts, empty request
//                                 log, nothing captured as opened
//   answer(m, path, status, envelope [, delayMs, times])
//                                 answer with exactly this JSON object
//   fail(m, path, status, error [, code, times])
//                                 answer {"success":false,"error":..}
//   stall(m, path [, times])      read the request and never answer
//   drop(m, path [, times])       close the connection without answering
//   loseAnswer(m, path [, times]) run the real route, then close the
//                                 connection before its answer (Qt sends
//                                 the request once more by itself)
//   delay(m, path, ms)            delay the real route's answer
//   clearScripts()
//   plantSession(email)           store a valid refresh token for the account
//                                 in the keychain, as a previous run would;
//                                 then Auth.start() restores it
//   requests() / requestsTo(path) the request log: {method, path, query
//                                 (map), body (text), json (object),
//                                 authorization (bool: a bearer token was sent),
//                                 headers (map, names in lower case)}
//   clearRequests()
//   answeredCount(m, path)        how many calls to m path the stand-in has
//                                 answered since the last reset() or
//                                 clearRequests(): wait for an answer with
//                                   const n = TestPlatform.answeredCount("GET", p)
//                                   ...
//                                   tryVerify(() => TestPlatform.answeredCount("GET", p) > n)
//   answered(method, path, status) signal, for each of those answers
//                                 (status 0: closed without an answer)
//   fileLink(name [, lifetime])   a signed link to a file of the stand-in's
//                                 file store (see standin/FileStore.h)
//   setFileLinkLifetime(seconds)  the lifetime of the links handed out from
//                                 now on (300 until reset)
//   opened, clearOpened()         every URL the console handed to the system
//                                 (browser, mail) instead of opening it
//   setRelease(latest, minimum, downloadUrl, notes)
//                                 what "/app/latest" answers from now on
//   setIdentityCheck(state)       the venue's identity check from now on:
//                                 "verified" (the demo's), "under_review"
//                                 or "not_verified"; until it is verified
//                                 no channel can be added or changed
//   setAccountName(email, name)   the account's full name from the next
//                                 sign-in on (until reset)
//   checkUpdate()                 one update check right away (the one-minute
//                                 limit is stepped over); wait for
//                                 Update.changed or its values afterwards
//   setTimeouts(callMs, refreshMs) the REST client's transfer time-outs
//   setRestorePauses(firstMs, secondMs)
//                                 Auth's pauses between unanswered renewal
//                                 attempts of a restore (1000 and 3000 ms)
//   password, ownerEmail, staffEmail, newStaffEmail, suspendedEmail,
//   adminEmail, customerEmail     the demo venue's sign-in details
//   apiBase                       the stand-in's API base address
class TestPlatform : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList opened READ opened NOTIFY openedChanged)
    Q_PROPERTY(QString apiBase READ apiBase CONSTANT)
    Q_PROPERTY(QString password READ password CONSTANT)
    Q_PROPERTY(QString ownerEmail READ ownerEmail CONSTANT)
    Q_PROPERTY(QString staffEmail READ staffEmail CONSTANT)
    Q_PROPERTY(QString newStaffEmail READ newStaffEmail CONSTANT)
    Q_PROPERTY(QString suspendedEmail READ suspendedEmail CONSTANT)
    Q_PROPERTY(QString adminEmail READ adminEmail CONSTANT)
    Q_PROPERTY(QString customerEmail READ customerEmail CONSTANT)

public:
    TestPlatform(brivel::standin::Platform *platform, brivel::Backend *backend,
                 QObject *parent = nullptr);
    ~TestPlatform() override;

    QStringList opened() const { return m_opened; }
    QString apiBase() const;
    QString password() const;
    QString ownerEmail() const;
    QString staffEmail() const;
    QString newStaffEmail() const;
    QString suspendedEmail() const;
    QString adminEmail() const;
    QString customerEmail() const;

    Q_INVOKABLE void reset();
    Q_INVOKABLE void answer(const QString &method, const QString &path, int status,
                            const QJSValue &envelope, int delayMs = 0, int times = -1);
    Q_INVOKABLE void fail(const QString &method, const QString &path, int status,
                          const QString &error, const QString &code = QString(), int times = -1);
    Q_INVOKABLE void stall(const QString &method, const QString &path, int times = -1);
    Q_INVOKABLE void drop(const QString &method, const QString &path, int times = -1);
    Q_INVOKABLE void loseAnswer(const QString &method, const QString &path, int times = -1);
    Q_INVOKABLE void delay(const QString &method, const QString &path, int ms);
    Q_INVOKABLE void clearScripts();

    Q_INVOKABLE void plantSession(const QString &email);

    Q_INVOKABLE QVariantList requests() const;
    Q_INVOKABLE QVariantList requestsTo(const QString &path) const;
    Q_INVOKABLE void clearRequests();
    Q_INVOKABLE int answeredCount(const QString &method, const QString &path) const;
    Q_INVOKABLE QString fileLink(const QString &name, int lifetimeSeconds = 0) const;
    Q_INVOKABLE void setFileLinkLifetime(int seconds);
    Q_INVOKABLE void clearOpened();

    Q_INVOKABLE void setRelease(const QString &latest, const QString &minimum,
                                const QString &downloadUrl, const QString &notes);
    Q_INVOKABLE void setIdentityCheck(const QString &state);
    Q_INVOKABLE void setAccountName(const QString &email, const QString &name);
    Q_INVOKABLE void checkUpdate();
    Q_INVOKABLE void setTimeouts(int callMs, int refreshMs);
    Q_INVOKABLE void setRestorePauses(int firstMs, int secondMs);

signals:
    void openedChanged();
    void answered(const QString &method, const QString &path, int status);

private:
    brivel::standin::Platform *m_platform;
    brivel::Backend *m_backend;
    QStringList m_opened;
    QHash<QString, int> m_answers;   // "METHOD path" -> answers since the last reset
    qint64 m_updateClockMs = 0;
};
