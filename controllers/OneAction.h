#pragma once

#include <functional>

#include <QString>

#include "api/ReplyGuard.h"

class QObject;

namespace brivel {

struct ApiResult;
class ApiReply;

// One action at a time for a controller: the key of the action on its way
// (a row's id, or a name of the controller's own), the text of the last one
// that failed, and the session its answer must still belong to.
//
//     OneAction m_action{this, [this] { emit busyChanged(); }};
//
//     m_action.run(id, [=] { return m_api->post(path, body); },
//                  [this](const ApiResult &r) { ...after the answer... });
//
// run() is ignored while an action runs. It sends the call, shows the key
// and empties the error, and announces that. Its answer, unless reset()
// came in between: the key goes, a failure's text becomes error(), then
// `settle` writes whatever else the controller shows with the busy state
// (a form's error), the change is announced once, and `then` runs (the
// notice, the reload, `mutated`).
class OneAction
{
public:
    using Send = std::function<ApiReply *()>;
    using Handler = std::function<void(const ApiResult &)>;

    // `context` receives the answers; `announce` tells that key() or
    // error() changed (the controller's busyChanged).
    OneAction(QObject *context, std::function<void()> announce);

    bool running() const { return m_running; }
    // The key of the action on its way; empty while none runs.
    QString key() const { return m_key; }
    // The text of the last action that failed; emptied by the next one.
    QString error() const { return m_error; }

    // Returns whether the action was started (false while another runs).
    bool run(const QString &key, const Send &send, Handler then, Handler settle = {});
    // An action refused before anything was sent: its text as the error.
    void fail(const QString &message);
    void clearError();
    // Drops the action on its way (its answer changes nothing) and empties
    // the key and the error, without announcing; returns whether either
    // was set, for the controller to announce.
    bool reset();

private:
    QObject *m_context;
    std::function<void()> m_announce;
    bool m_running = false;
    QString m_key;
    QString m_error;
    // Ended by reset(): an answer of the ended session does not land.
    ReplyGuard m_session;
};

} // namespace brivel
