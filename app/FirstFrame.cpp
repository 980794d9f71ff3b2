/*
 * Times start-up work and measurements against frames that reach the screen. Each class hands
 * whenFrameShows() a readiness test and a callback; AfterFirstFrame and AfterFirstScreen also
 * listen for a second trigger, a timer or a session state change, and whichever comes first takes
 * the job out of m_job, so the other finds it empty. FirstFrameExit instead collects times from
 * the session's signals and the first frame, then prints them and quits when the measured screen
 * shows.
 */
#include "app/FirstFrame.h"

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QQuickWindow>

#include "api/AuthManager.h"
#include "app/FrameWatch.h"
#include "app/SceneGraph.h"

namespace brivel {

namespace {

// The object name of the screen the window shows, "" before there is one.
QString screenName(QQuickWindow *window)
{
    // Looks up the object named "screen" and follows its item property; a missing link on the way
    // gives the empty string, which the measurement's test treats as not ready.
    const QObject *loader = window->findChild<QObject *>(QStringLiteral("screen"));
    const QObject *item = loader ? loader->property("item").value<QObject *>() : nullptr;
    return item ? item->objectName() : QString();
}

} // namespace

void markStartup(const QElapsedTimer &sinceStart, const char *what)
{
    // Read once per process, so setting the variable after the first call changes nothing.
    static const bool tracing = qEnvironmentVariableIsSet("BRIVEL_STARTUP_TRACE");
    if (tracing)
        std::fprintf(stderr, "startup: %lld ms %s\n", static_cast<long long>(sinceStart.elapsed()), what);
}

AfterFirstFrame::AfterFirstFrame(QQuickWindow *window, int fallbackMs, std::function<void()> job, QObject *parent)
    : QObject(parent), m_job(std::move(job))
{
    m_clock.start();
    m_fallback.setSingleShot(true);
    connect(&m_fallback, &QTimer::timeout, this, &AfterFirstFrame::run);
    m_fallback.start(fallbackMs);
    // Without a window only the timer can release the job.
    if (window)
        whenFrameShows(window, [] { return true; }, this, [this](qint64) { run(); }, m_clock);
}

void AfterFirstFrame::run()
{
    if (!m_job)
        return;
    m_fallback.stop();
    // The job leaves m_job before it is called, so done() is already true inside it and a call
    // back into run() stops at the check above. A moved-from std::function has no guaranteed
    // state, hence the explicit null.
    const std::function<void()> job = std::move(m_job);
    m_job = nullptr;
    job();
}

AfterFirstScreen::AfterFirstScreen(AuthManager *auth, std::function<void()> job, QObject *parent)
    : QObject(parent), m_auth(auth), m_job(std::move(job))
{
    m_clock.start();
    // Moves to Starting or SignedOut leave the job to the frame watch.
    connect(m_auth, &AuthManager::stateChanging, this, [this](AuthManager::State next) {
        if (next != AuthManager::Starting && next != AuthManager::SignedOut)
            run();
    });
}

void AfterFirstScreen::watch(QQuickWindow *window)
{
    if (!window || done())
        return;
    const QPointer<AuthManager> auth(m_auth);
    const QPointer<QQuickWindow> shown(window);
    // A window holding the starting screen for its first picture shows it
    // whatever the session's state.
    whenFrameShows(
        window,
        [auth, shown] {
            return auth && auth->state() != AuthManager::Starting && shown &&
                   !shown->property("holdStartingScreen").toBool();
        },
        this,
        [this](qint64) { run(); }, m_clock);
}

void AfterFirstScreen::run()
{
    if (!m_job)
        return;
    const std::function<void()> job = std::move(m_job);
    m_job = nullptr;
    disconnect(m_auth, nullptr, this, nullptr);
    job();
}

FirstFrameExit::FirstFrameExit(AuthManager *auth, const QElapsedTimer &sinceStart, QObject *parent)
    : QObject(parent), m_auth(auth), m_sinceStart(sinceStart),
      m_asked(qEnvironmentVariableIsSet("BRIVEL_EXIT_ON_FIRST_FRAME"))
{
    if (!m_asked)
        return;
    // How long the session took from start() (busy from then on) to leaving
    // Starting: with nothing stored, the keychain's own round trip.
    connect(m_auth, &AuthManager::busyChanged, this, [this] {
        // Only the first busy period counts; -1 means not yet recorded.
        if (m_sessionStartedAt < 0 && m_auth->busy())
            m_sessionStartedAt = m_sinceStart.elapsed();
    });
    connect(m_auth, &AuthManager::stateChanged, this, [this] {
        if (m_keychainAt < 0 && m_sessionStartedAt >= 0 && m_auth->state() != AuthManager::Starting)
            m_keychainAt = m_sinceStart.elapsed();
    });
}

void FirstFrameExit::watch(QQuickWindow *window)
{
    if (!m_asked || !window)
        return;
    const bool anyScreen = qEnvironmentVariable("BRIVEL_EXIT_ON_FIRST_FRAME") == QLatin1String("starting");
    const QPointer<QQuickWindow> shown(window);
    // Registered ahead of the measuring watch, so a frame that satisfies both stores
    // m_firstFrameAt before the report reads it.
    whenFrameShows(
        window, [] { return true; }, this, [this](qint64 at) { m_firstFrameAt = at; }, m_sinceStart);
    whenFrameShows(
        window,
        [shown, anyScreen] {
            const QString name = shown ? screenName(shown) : QString();
            return anyScreen ? !name.isEmpty() : name == QLatin1String("loginPage");
        },
        this,
        [this, shown](qint64 at) {
            markStartup(m_sinceStart, "measured frame shown");
            const bool answered = m_keychainAt >= 0;
            const QByteArray keychain =
                answered ? QByteArray::number(m_keychainAt - m_sessionStartedAt) : QByteArray("-");
            // The first frame's own watch reports first when both frames are
            // one (the "starting" measurement).
            const qint64 firstFrameAt = m_firstFrameAt >= 0 ? m_firstFrameAt : at;
            // With busy at 120 ms, the answer at 180 and the first frame at 150, keychain is 60
            // and waited is 30; a first frame at 200 would give -20, which is raised to 0.
            const QByteArray waited =
                answered ? QByteArray::number(std::max<qint64>(0, m_keychainAt - firstFrameAt)) : QByteArray("-");
            std::fprintf(stderr, "first-frame: %lld ms screen=%s renderer=%s keychain=%s ms waited=%s ms\n",
                         static_cast<long long>(at), qPrintable(shown ? screenName(shown) : QString()),
                         qPrintable(rendererName(shown)), keychain.constData(), waited.constData());
            QCoreApplication::exit(0);
        },
        m_sinceStart);
}

} // namespace brivel
