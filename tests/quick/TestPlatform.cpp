#include "TestPlatform.h"

#include "api/ApiClient.h"
#include "api/AuthManager.h"
#include "api/TokenStore.h"
#include "app/AppInfo.h"
#include "app/Backend.h"
#include "app/UpdateChecker.h"
#include "standin/DemoAccounts.h"
#include "standin/Platform.h"

#include <QJsonDocument>
#include <QJsonObject>

using brivel::standin::Fault;
using brivel::standin::Response;
using brivel::standin::Script;

namespace {

// Counting and lookup both build their key here, so answeredCount("get", "/x") finds what was
// counted as "GET /x". Only the method is folded; the path must match exactly.
QString answerKey(const QString &method, const QString &path)
{
    return method.toUpper() + QLatin1Char(' ') + path;
}

QVariantMap toMap(const brivel::standin::Request &r)
{
    // A map holds one value per name, so a repeated parameter keeps its last value: "?a=1&a=2"
    // reads as a = "2". Repeated headers behave the same way.
    QVariantMap query;
    for (const auto &item : r.query.queryItems(QUrl::FullyDecoded))
        query.insert(item.first, item.second);
    QVariantMap headers;
    for (const auto &h : r.headers)
        headers.insert(QString::fromLatin1(h.first).toLower(), QString::fromUtf8(h.second));
    // The authorization entry only says whether the header starts with "Bearer "; the full value
    // is still found under headers.
    return QVariantMap{
        {QStringLiteral("method"), QString::fromLatin1(r.method)},
        {QStringLiteral("path"), r.path},
        {QStringLiteral("query"), query},
        {QStringLiteral("body"), QString::fromUtf8(r.body)},
        {QStringLiteral("json"), r.json().toVariantMap()},
        {QStringLiteral("authorization"), r.header("Authorization").startsWith("Bearer ")},
        {QStringLiteral("headers"), headers},
    };
}

Script faulty(Fault fault, int times)
{
    Script s;
    s.fault = fault;
    s.times = times;
    return s;
}

} // namespace

TestPlatform::TestPlatform(brivel::standin::Platform *platform, brivel::Backend *backend,
                           QObject *parent)
    : QObject(parent), m_platform(platform), m_backend(backend)
{
    // Nothing leaves the machine: what would be opened is only recorded.
    brivel::setUrlOpener([this](const QUrl &url) {
        m_opened.append(url.toString());
        emit openedChanged();
    });
    // Each checkUpdate() moves this clock past the one-minute limit.
    m_backend->update()->setClock([this] { return m_updateClockMs; });
    // With this object as the context, the connection ends when it is destroyed, though the
    // platform lives on.
    connect(m_platform, &brivel::standin::Platform::answered, this,
            [this](const brivel::standin::Request &r, int status) {
                const QString method = QString::fromLatin1(r.method);
                // Counted before the signal goes out, so a handler that calls answeredCount()
                // already sees this answer included. A key not seen before starts from 0.
                ++m_answers[answerKey(method, r.path)];
                emit answered(method, r.path, status);
            });
}

TestPlatform::~TestPlatform()
{
    // The installed opener captures this object, so it is replaced by an empty one before the
    // object goes away.
    brivel::setUrlOpener({});
}

QString TestPlatform::apiBase() const { return m_platform->baseUrl(); }
QString TestPlatform::password() const { return QString::fromLatin1(brivel::standin::demo::kPassword); }
QString TestPlatform::ownerEmail() const { return QString::fromLatin1(brivel::standin::demo::kOwnerEmail); }
QString TestPlatform::staffEmail() const { return QString::fromLatin1(brivel::standin::demo::kStaffEmail); }
QString TestPlatform::newStaffEmail() const { return QString::fromLatin1(brivel::standin::demo::kNewStaffEmail); }
QString TestPlatform::suspendedEmail() const { return QString::fromLatin1(brivel::standin::demo::kSuspendedEmail); }
QString TestPlatform::adminEmail() const { return QString::fromLatin1(brivel::standin::demo::kAdminEmail); }
QString TestPlatform::customerEmail() const { return QString::fromLatin1(brivel::standin::demo::kCustomerEmail); }

// Covers the platform and the records kept here, not the backend: time-outs and restore pauses set
// by a test stay in force until they are set again, and the update clock keeps its value.
void TestPlatform::reset()
{
    m_platform->reset();
    m_answers.clear();
    clearOpened();
}

void TestPlatform::answer(const QString &method, const QString &path, int status,
                          const QJSValue &envelope, int delayMs, int times)
{
    Script s;
    // Anything that is not a JavaScript object, such as a string or an array, turns into an empty
    // map here and is answered as {}. Keys come out in sorted order, not in the order the test
    // wrote them.
    const QJsonObject body = QJsonObject::fromVariantMap(envelope.toVariant().toMap());
    s.response = Response::raw(status, QJsonDocument(body).toJson(QJsonDocument::Compact),
                               "application/json");
    s.delayMs = delayMs;
    s.times = times;
    m_platform->script(method.toLatin1(), path, s);
}

void TestPlatform::fail(const QString &method, const QString &path, int status,
                        const QString &error, const QString &code, int times)
{
    Script s;
    s.response = Response::fail(status, error, code);
    s.times = times;
    m_platform->script(method.toLatin1(), path, s);
}

void TestPlatform::stall(const QString &method, const QString &path, int times)
{
    m_platform->script(method.toLatin1(), path, faulty(Fault::Stall, times));
}

void TestPlatform::drop(const QString &method, const QString &path, int times)
{
    m_platform->script(method.toLatin1(), path, faulty(Fault::Drop, times));
}

void TestPlatform::loseAnswer(const QString &method, const QString &path, int times)
{
    m_platform->script(method.toLatin1(), path, faulty(Fault::LoseAnswer, times));
}

void TestPlatform::delay(const QString &method, const QString &path, int ms)
{
    m_platform->setDelay(method.toLatin1(), path, ms);
}

void TestPlatform::clearScripts()
{
    m_platform->clearScripts();
}

void TestPlatform::plantSession(const QString &email)
{
    // The store runs its keychain jobs in order, so a restore started after
    // this reads the planted token.
    m_backend->tokens()->save(m_platform->issueRefreshToken(email));
}

QVariantList TestPlatform::requests() const
{
    // The list is a snapshot. Requests that arrive later do not show up in it, so a test that
    // waits must call again.
    QVariantList out;
    for (const auto &r : m_platform->requests())
        out.append(toMap(r));
    return out;
}

QVariantList TestPlatform::requestsTo(const QString &path) const
{
    QVariantList out;
    for (const auto &r : m_platform->requestsTo(path))
        out.append(toMap(r));
    return out;
}

void TestPlatform::clearRequests()
{
    m_platform->clearRequests();
    // Counts start again from 0 together with the log. A count saved earlier is useless after
    // this: with 3 saved, the next answer gives 1, and a wait for more than 3 goes on. Save it
    // after clearing.
    m_answers.clear();
}

int TestPlatform::answeredCount(const QString &method, const QString &path) const
{
    // A call that was never answered gives 0, and the lookup adds no entry.
    return m_answers.value(answerKey(method, path));
}

QString TestPlatform::fileLink(const QString &name, int lifetimeSeconds) const
{
    return m_platform->fileLink(name, lifetimeSeconds);
}

void TestPlatform::setFileLinkLifetime(int seconds)
{
    m_platform->setFileLinkLifetime(seconds);
}

void TestPlatform::clearOpened()
{
    // An already empty list sends no signal, so a signal spy sees real changes only.
    if (m_opened.isEmpty())
        return;
    m_opened.clear();
    emit openedChanged();
}

void TestPlatform::setRelease(const QString &latest, const QString &minimum,
                              const QString &downloadUrl, const QString &notes)
{
    // Must be a reference: the platform's own data is edited, and a copy would be lost on return.
    // All four fields are overwritten, so an empty argument blanks its field instead of keeping
    // the old value.
    auto &release = m_platform->data().release;
    release.latestVersion = latest;
    release.minimumVersion = minimum;
    release.downloadUrl = downloadUrl;
    release.notes = notes;
}

// An unknown state leaves the previous one in place and only logs a warning, so a misspelt state
// shows up in the test's output, not as a failure here.
void TestPlatform::setIdentityCheck(const QString &state)
{
    using brivel::standin::IdentityCheck;
    IdentityCheck &identity = m_platform->data().identity;
    if (state == QLatin1String("verified"))
        identity = IdentityCheck::Verified;
    else if (state == QLatin1String("under_review"))
        identity = IdentityCheck::UnderReview;
    else if (state == QLatin1String("not_verified"))
        identity = IdentityCheck::NotVerified;
    else
        qWarning("TestPlatform.setIdentityCheck: no state \"%s\"", qPrintable(state));
}

void TestPlatform::setAccountName(const QString &email, const QString &name)
{
    // The lookup gives a null pointer when no account has this address; then nothing changes
    // except for the warning.
    if (brivel::standin::Account *account = m_platform->data().account(email))
        account->name = name;
    else
        qWarning("TestPlatform.setAccountName: no account \"%s\"", qPrintable(email));
}

void TestPlatform::checkUpdate()
{
    // The clock has to move before the check, which reads it. It starts at 0 and stands still
    // between calls, so the first check runs at the gap plus 1000 ms and the second at twice that,
    // always one second more than the gap apart.
    m_updateClockMs += brivel::UpdateChecker::kMinGapMs + 1000;
    m_backend->update()->check();
}

void TestPlatform::setTimeouts(int callMs, int refreshMs)
{
    m_backend->api()->setTransferTimeouts(callMs, refreshMs);
}

void TestPlatform::setRestorePauses(int firstMs, int secondMs)
{
    m_backend->auth()->setRestorePauses(firstMs, secondMs);
}
