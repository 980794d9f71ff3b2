/*
 * Runs a controller's calls through a single slot. The flag m_running is raised by run() and
 * lowered by the reply's handler or by reset(). The caller's handlers travel inside the reply's
 * closure, behind a session serial, so state, announcement and follow-up work happen together or
 * not at all.
 */
#include "controllers/OneAction.h"

#include <QObject>

#include "api/ApiClient.h"

namespace brivel {

OneAction::OneAction(QObject *context, std::function<void()> announce)
    : m_context(context), m_announce(std::move(announce))
{
}

bool OneAction::run(const QString &key, const Send &send, Handler then, Handler settle)
{
    if (m_running)
        return false;
    m_running = true;
    m_key = key;
    m_error.clear();
    // The slot is already taken here, so a listener that calls run() from this announcement gets
    // false.
    m_announce();

    ApiReply *reply = send();
    const ReplyGuard::Serial session = m_session.current();
    QObject::connect(reply, &ApiReply::finished, m_context,
                     m_session.whileCurrent(session, [this, then = std::move(then),
                                                      settle = std::move(settle)](const ApiResult &result) {
                         // The slot is freed before the handlers run, so either of them may start
                         // the next action.
                         m_running = false;
                         m_key.clear();
                         if (!result.ok)
                             m_error = result.error;
                         if (settle)
                             settle(result);
                         m_announce();
                         if (then)
                             then(result);
                     }));
    return true;
}

void OneAction::fail(const QString &message)
{
    m_error = message;
    m_announce();
}

void OneAction::clearError()
{
    if (m_error.isEmpty())
        return;
    m_error.clear();
    m_announce();
}

bool OneAction::reset()
{
    m_session.endSession();
    // Read before the fields below are emptied, or the result would always be false.
    const bool changed = m_running || !m_error.isEmpty();
    m_running = false;
    m_key.clear();
    m_error.clear();
    return changed;
}

} // namespace brivel
