#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>

namespace brivel::testing {

// Runs the event loop until `done()` holds or `ms` pass; returns whether it
// held. Unlike QTest::qWaitFor, which sleeps 10 ms between two looks, it
// sleeps only until the next event arrives, so a chain of replies (keychain,
// HTTP, timers) costs their own time and not 10 ms a step. `done` must
// change only through events of this thread, as everything a test waits on
// here does.
template<typename F>
bool waitFor(F done, int ms = 5000)
{
    const QDeadlineTimer deadline(ms);
    // Wakes the loop at the deadline even when nothing else happens.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

} // namespace brivel::testing
