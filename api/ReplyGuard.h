#pragma once

#include <QtGlobal>

namespace brivel {

// Tells the answers an object still wants from stale ones: every request
// takes a serial when it is sent, and its answer is applied only while that
// serial is current. A newer request of the same kind (next()) or the end of
// the session (endSession(): a sign-out, a reset) makes every serial handed
// out before it stale, so a late answer changes nothing.
//
//     ReplyGuard m_loads;                           // a member of the controller
//
//     const ReplyGuard::Serial serial = m_loads.next();
//     ApiReply *reply = m_api->get(kListPath, query);
//     connect(reply, &ApiReply::finished, this, [this, serial](const ApiResult &r) {
//         if (!m_loads.isCurrent(serial))
//             return;                               // replaced, or its session ended
//         ...apply r...
//     });
//
//     void reset() { m_loads.endSession(); ... }    // nothing sent so far lands
//
// Requests that run side by side and replace nothing (row actions, proof
// links) take current() instead of next(): all of them stay current until
// the session ends.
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

private:
    Serial m_serial = 0;
};

} // namespace brivel
