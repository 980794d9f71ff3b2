#pragma once

#include <QtGlobal>

#include <utility>

namespace brivel {

// Tells the answers an object still wants from stale ones: every request
// takes a serial when it is sent, and its answer is applied only while that
// serial is current. A newer request of the same kind (next()) or the end of
// the session (endSession(): a sign-out, a reset) makes every serial handed
// out before it stale, so a late answer changes nothing.
//
// An answer that is applied or dropped is checked by whileCurrent(): it
// wraps the handler into the slot to connect, which calls it only while the
// serial is current and does nothing otherwise. The slot takes whatever the
// signal passes (an ApiResult, nothing at all from a timer) and hands it on.
// isCurrent() is left for a stale call that is answered in another way (the
// client's own calls, which get the session-ended result) and for a callback
// without a context object.
//
//     ReplyGuard m_loads;                           // a member of the controller
//
//     const ReplyGuard::Serial serial = m_loads.next();
//     ApiReply *reply = m_api->get(kListPath, query);
//     connect(reply, &ApiReply::finished, this, m_loads.whileCurrent(serial, [this](const ApiResult &r) {
//         ...apply r...                             // not reached once replaced, or its session ended
//     }));
//
//     void reset() { m_loads.endSession(); ... }    // nothing sent so far lands
//
// Requests that run side by side and replace nothing (row actions, the
// header's counts) take current() instead of next(): all of them stay
// current until the session ends. A fetch that replaces the earlier ones of
// its own thing (one row's proof link) takes next() of that thing's guard. Two guards are checked by nesting: the outer one first,
// so the inner guard is only read while the outer serial holds.
//
// The slot keeps a pointer to the guard: the guard must stay where it is
// while the slot can run. A member of the object given as the connection's
// context does (the connection ends with that object).
class ReplyGuard
{
public:
    using Serial = quint64;

    // A serial for a request that replaces every earlier one.
    Serial next() { return ++m_serial; }
    // The serial of now, for a request that replaces nothing.
    Serial current() const { return m_serial; }
    bool isCurrent(Serial serial) const { return serial == m_serial; }
    // No serial handed out so far is current any more.
    void endSession() { ++m_serial; }

    // The slot that runs `handler` with the signal's arguments while
    // `serial` is current, and drops the call once it is stale.
    template<typename Handler>
    auto whileCurrent(Serial serial, Handler handler) const
    {
        return [guard = this, serial, handler = std::move(handler)](auto &&...args) -> void {
            if (guard->isCurrent(serial))
                handler(std::forward<decltype(args)>(args)...);
        };
    }

private:
    Serial m_serial = 0;
};

} // namespace brivel
