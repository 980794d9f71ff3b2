#include "app/FirstFrame.h"

#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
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
    const QObject *loader = window->findChild<QObject *>(QStringLiteral("screen"));
    const QObject *item = loader ? loader->property("item").value<QObject *>() : nullptr;
    return item ? item->objectName() : QString();
}

} // namespace

void markStartup(const QElapsedTimer &sinceStart, const char *what)
{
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
    if (window)
        whenFrameShows(window, [] { return true; }, this, [this](qint64) { run(); }, m_clock);
}

void AfterFirstFrame::run()
{
    if (!m_job)
        return;
    m_fallback.stop();
    const std::function<void()> job = std::move(m_job);
    m_job = nullptr;
    job();
}

AfterFirstScreen::AfterFirstScreen(AuthManager *auth, std::function<void()> job, QObject *parent)
    : QObject(parent), m_auth(auth), m_job(std::move(job))
{
    m_clock.start();
    connect(m_auth, &AuthManager::stateChanged, this, [this] {
        const AuthManager::State state = m_auth->state();
        if (state != AuthManager::Starting && state != AuthManager::SignedOut)
            run();
    });
}

void AfterFirstScreen::watch(QQuickWindow *window)
{
    if (!window || done())
        return;
    const QPointer<AuthManager> auth(m_auth);
    whenFrameShows(
        window, [auth] { return auth && auth->state() != AuthManager::Starting; }, this,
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

void exitOnFirstFrameIfAsked(QQmlApplicationEngine &engine, AuthManager *auth, const QElapsedTimer &sinceStart)
{
    if (!qEnvironmentVariableIsSet("BRIVEL_EXIT_ON_FIRST_FRAME"))
        return;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return;
    const QString wanted = qEnvironmentVariable("BRIVEL_EXIT_ON_FIRST_FRAME") == QLatin1String("starting")
                               ? QStringLiteral("startingPage")
                               : QStringLiteral("loginPage");

    // How long the session took from start() (busy from then on) to leaving
    // Starting: with nothing stored, the keychain's own round trip.
    auto startedAt = std::make_shared<qint64>(-1);
    auto keychainMs = std::make_shared<qint64>(-1);
    QObject::connect(auth, &AuthManager::busyChanged, window, [auth, startedAt, &sinceStart] {
        if (*startedAt < 0 && auth->busy())
            *startedAt = sinceStart.elapsed();
    });
    QObject::connect(auth, &AuthManager::stateChanged, window, [auth, startedAt, keychainMs, &sinceStart] {
        if (*keychainMs < 0 && *startedAt >= 0 && auth->state() != AuthManager::Starting)
            *keychainMs = sinceStart.elapsed() - *startedAt;
    });

    whenFrameShows(
        window, [window, wanted] { return screenName(window) == wanted; }, window,
        [window, wanted, keychainMs, &sinceStart](qint64 at) {
            markStartup(sinceStart, "measured frame shown");
            const QByteArray keychain = *keychainMs < 0 ? QByteArray("-") : QByteArray::number(*keychainMs);
            std::fprintf(stderr, "first-frame: %lld ms screen=%s renderer=%s keychain=%s ms\n",
                         static_cast<long long>(at), qPrintable(wanted), qPrintable(rendererName(window)),
                         keychain.constData());
            QCoreApplication::exit(0);
        },
        sinceStart);
}

} // namespace brivel
