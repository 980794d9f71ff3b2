#pragma once

#include <memory>

#include <QObject>
#include <QTest>

#include "standin/Platform.h"

namespace brivel::testing {

// Waits for the stand-in's answers to one call (method and exact path,
// below the API base), counted from the moment the waiter is made, so an
// answer that comes before wait() is not missed:
//
//   AnswerWait respond(*platform, "POST", "/tenant/reservation-requests/rq_1012/respond");
//   requests->respond("rq_1012", "approved", {});
//   QVERIFY(respond.wait());           // the first answer
//   QCOMPARE(respond.lastStatus(), 200);
//
// A dropped call counts as an answer with status 0; a stalled one never
// comes.
class AnswerWait
{
public:
    AnswerWait(standin::Platform &platform, const QByteArray &method, const QString &path)
        : m_context(std::make_unique<QObject>())
    {
        QObject::connect(&platform, &standin::Platform::answered, m_context.get(),
                         [this, method, path](const standin::Request &r, int status) {
                             if (r.method != method || r.path != path)
                                 return;
                             ++m_count;
                             m_lastStatus = status;
                             m_last = r;
                         });
    }

    // True once `count` answers have come, false after `ms` without them.
    bool wait(int count = 1, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return m_count >= count; }, ms);
    }

    int count() const { return m_count; }
    int lastStatus() const { return m_lastStatus; }
    const standin::Request &last() const { return m_last; }

private:
    std::unique_ptr<QObject> m_context;   // ends the connection with the waiter
    int m_count = 0;
    int m_lastStatus = -1;
    standin::Request m_last;
};

} // namespace brivel::testing
