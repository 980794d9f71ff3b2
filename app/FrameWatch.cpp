#include "app/FrameWatch.h"

#include <atomic>
#include <memory>

#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQuickWindow>

namespace brivel {

namespace {

struct Watch
{
    std::function<bool()> ready;
    std::function<void(qint64)> shown;
    // Set on the window's thread once `ready` held before a frame; taken over
    // by the render thread when that frame's scene is synchronised (the
    // window's thread is blocked meanwhile), so a frame rendered from an
    // earlier scene never counts.
    std::atomic<bool> readyBeforeFrame{false};
    std::atomic<bool> synced{false};
    std::atomic<bool> done{false};
    QList<QMetaObject::Connection> connections;
};

} // namespace

void whenFrameShows(QQuickWindow *window, const std::function<bool()> &ready, QObject *context,
                    const std::function<void(qint64)> &shown, const QElapsedTimer &clock)
{
    auto watch = std::make_shared<Watch>();
    watch->ready = ready;
    watch->shown = shown;
    watch->connections << QObject::connect(window, &QQuickWindow::afterAnimating, window, [watch] {
        if (!watch->readyBeforeFrame && watch->ready())
            watch->readyBeforeFrame = true;
    });
    watch->connections << QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window,
        [watch] {
            if (watch->readyBeforeFrame)
                watch->synced = true;
        },
        Qt::DirectConnection);
    watch->connections << QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [watch, window, context = QPointer<QObject>(context), &clock] {
            if (!watch->synced || watch->done.exchange(true))
                return;
            const qint64 at = clock.elapsed();
            // Back on the window's thread, where `context` can be asked.
            QMetaObject::invokeMethod(
                window,
                [watch, context, at] {
                    for (const QMetaObject::Connection &c : std::as_const(watch->connections))
                        QObject::disconnect(c);
                    if (context)
                        watch->shown(at);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

} // namespace brivel
