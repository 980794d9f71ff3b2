#pragma once

class QElapsedTimer;
class QQmlApplicationEngine;

namespace brivel {

class AuthManager;

// Start-up measurement: with BRIVEL_EXIT_ON_FIRST_FRAME set, prints
// "first-frame: N ms" (since `sinceStart` began) when the first frame of the
// sign-in screen has been swapped to the screen, and quits. Does nothing
// otherwise.
void exitOnFirstFrameIfAsked(QQmlApplicationEngine &engine, AuthManager *auth, const QElapsedTimer &sinceStart);

} // namespace brivel
