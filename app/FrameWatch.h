#pragma once

#include <QtGlobal>

#include <functional>

class QElapsedTimer;
class QObject;
class QQuickWindow;

namespace brivel {

// Calls `shown` once, on the window's thread and unless `context` is gone by
// then, with `clock`'s reading at the moment the first frame is swapped to
// the screen whose scene was synchronised while `ready()` held (`ready` is
// asked on the window's thread before each frame). Works with every render
// loop: with the threaded one the frame is rendered and swapped on another
// thread, and an earlier frame still in flight does not count. `clock` must
// outlive the window.
void whenFrameShows(QQuickWindow *window, const std::function<bool()> &ready, QObject *context,
                    const std::function<void(qint64 swappedAtMs)> &shown, const QElapsedTimer &clock);

} // namespace brivel
