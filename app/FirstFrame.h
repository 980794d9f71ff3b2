#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QQuickWindow;

namespace brivel {

class AuthManager;

// Runs a job once, right after the window's first frame from now on is on
// the screen, or when `fallbackMs` have passed without one (a window that is never
// shown must not hold the job back for good).
class AfterFirstFrame : public QObject
{
public:
    AfterFirstFrame(QQuickWindow *window, int fallbackMs, std::function<void()> job, QObject *parent = nullptr);

    bool done() const { return !m_job; }

private:
    void run();

    std::function<void()> m_job;
    QElapsedTimer m_clock;
    QTimer m_fallback;
};

// Start-up work that the first screen does not need: runs the job once,
// right after the window's first frame of a screen other than the starting
// screen (a window whose property holdStartingScreen is true still shows the
// starting screen), or sooner, as the session leaves the starting and
// sign-in screens: then before the next screen is made.
// Watch() the window once it exists.
class AfterFirstScreen : public QObject
{
public:
    AfterFirstScreen(AuthManager *auth, std::function<void()> job, QObject *parent = nullptr);

    void watch(QQuickWindow *window);
    bool done() const { return !m_job; }

private:
    void run();

    AuthManager *m_auth;
    std::function<void()> m_job;
    QElapsedTimer m_clock;
};

// Start-up trace: with BRIVEL_STARTUP_TRACE set, prints "startup: N ms WHAT"
// (milliseconds since `sinceStart` began) for each phase that main() marks.
void markStartup(const QElapsedTimer &sinceStart, const char *what);

// Start-up measurement, asked for with BRIVEL_EXIT_ON_FIRST_FRAME:
//   "starting"      the window's first frame (the starting screen, which the
//                   window holds for its first picture)
//   any other text  the first frame of the sign-in screen
// Prints "first-frame: N ms screen=NAME renderer=R keychain=K ms waited=W ms"
// (milliseconds since `sinceStart` began; NAME is the screen drawn; R is the
// scene graph the window draws with, see rendererName(); K is how long the
// stored session took to be looked up, from the session's start to its
// answer handled; W is how much of that came after the window's first frame,
// which is what the sign-in screen, built once both are in, waited for the
// keychain: 0 when it answered first; "-" for either when the keychain had
// not answered yet) and quits. Make it before the session starts, then
// watch() the window once it exists. Does nothing when the variable is not
// set.
class FirstFrameExit : public QObject
{
public:
    FirstFrameExit(AuthManager *auth, const QElapsedTimer &sinceStart, QObject *parent = nullptr);

    void watch(QQuickWindow *window);

private:
    AuthManager *m_auth;
    const QElapsedTimer &m_sinceStart;
    bool m_asked = false;
    qint64 m_sessionStartedAt = -1;
    qint64 m_keychainAt = -1;
    qint64 m_firstFrameAt = -1;
};

} // namespace brivel
