#include "api/TokenStore.h"

#include "rules/BuildConfig.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#endif

#include <qt6keychain/keychain.h>

namespace brivel {

namespace {

// The keychain service name under which the entry lives.
QString kService() { return build::keychainService(); }

// What a finished job said, read on the keychain's thread and handed on.
struct Outcome
{
    QKeychain::Error error = QKeychain::NoError;
    QString text;
    QString errorText;
};

// The one thread every keychain job of the process runs on, one job after
// another in the order they were started. The keychain library's Secret
// Service client works through a chain of D-Bus round trips, each step
// dispatched on the event loop of the thread that started the job: on the
// window's thread the chain stood still whenever the window was busy (making
// its screens, drawing a frame), so a start-up lookup answered only after
// them. Here it goes on meanwhile, and only its outcome comes to the store's
// thread. Made on first use; ended when the application object goes, once
// the writes and deletions still running are done (a token saved or cleared
// just before the console closed still lands) or after kShutdownWaitMs. A
// read still running then is given up: nobody is left to use its answer, and
// it may be waiting for the user to unlock the keychain.
class KeychainThread : public QObject
{
public:
    static KeychainThread &instance()
    {
        if (!s_instance) {
            s_instance = new KeychainThread;
            qAddPostRoutine(&KeychainThread::shutdown);
        }
        return *s_instance;
    }

    // Runs `job` (made with no parent on the caller's thread, which must be
    // the application's) on the keychain thread; `handler` runs on the
    // application's thread with its outcome, unless `receiver` is gone by
    // then. The job deletes itself once finished. Every job but a read
    // changes the keychain, and is waited for at the end.
    void run(QKeychain::Job *job, QObject *receiver, std::function<void(const Outcome &)> handler)
    {
        const auto *read = qobject_cast<const QKeychain::ReadPasswordJob *>(job);
        const bool changes = read == nullptr;
        job->setAutoDelete(true);
        job->moveToThread(&m_thread);
        if (changes)
            ++m_changing;
        const QPointer<QObject> to(receiver);
        connect(
            job, &QKeychain::Job::finished, job,
            [this, job, read, changes, to, handler = std::move(handler)](QKeychain::Job *) {
                Outcome outcome{job->error(), read ? read->textData() : QString(), job->errorString()};
                QMetaObject::invokeMethod(
                    this, [to, handler, outcome] {
                        if (to)
                            handler(outcome);
                    },
                    Qt::QueuedConnection);
                if (changes)
                    --m_changing;
            },
            Qt::DirectConnection);
        QMetaObject::invokeMethod(job, [job] { job->start(); }, Qt::QueuedConnection);
    }

private:
    static constexpr int kShutdownWaitMs = 5000;

    KeychainThread()
    {
        m_thread.setObjectName(QStringLiteral("keychain"));
        m_thread.start();
    }

    static void shutdown()
    {
        KeychainThread *self = s_instance;
        s_instance = nullptr;
        QElapsedTimer waited;
        waited.start();
        while (self->m_changing > 0 && waited.elapsed() < kShutdownWaitMs)
            QThread::msleep(2);
        self->m_thread.quit();
        self->m_thread.wait();
        delete self;
    }

    static inline KeychainThread *s_instance = nullptr;
    QThread m_thread;
    std::atomic<int> m_changing{0};
};

} // namespace

TokenStore::TokenStore(const QString &account, QObject *parent)
    : QObject(parent), m_key(QStringLiteral("refresh_token/") + account)
{
}

// The jobs run on the keychain's thread and are no children of the store:
// one still running carries on without it (a write still lands), and its
// outcome, handed to the store only while it exists, goes nowhere.
TokenStore::~TokenStore() = default;

void TokenStore::load(LoadCallback callback)
{
    auto *job = new QKeychain::ReadPasswordJob(kService());
    job->setKey(m_key);
    KeychainThread::instance().run(job, this, [callback = std::move(callback)](const Outcome &outcome) {
        switch (outcome.error) {
        case QKeychain::NoError:
            callback(outcome.text);
            return;
        case QKeychain::EntryNotFound:
            callback(QString());
            return;
        default:
            qWarning().noquote() << "[keychain] read failed:" << outcome.errorText;
            callback(QString());
            return;
        }
    });
}

void TokenStore::save(const QString &refreshToken)
{
    auto *job = new QKeychain::WritePasswordJob(kService());
    job->setKey(m_key);
    job->setTextData(refreshToken);
    KeychainThread::instance().run(job, this, [](const Outcome &outcome) {
        if (outcome.error != QKeychain::NoError)
            qWarning().noquote() << "[keychain] write failed (you will be asked to sign in next launch):"
                                 << outcome.errorText;
    });
}

void TokenStore::clear()
{
    auto *job = new QKeychain::DeletePasswordJob(kService());
    job->setKey(m_key);
    // A session that could not be deleted would come back on the next start,
    // so the failure is worth a line in the log (the token is not in it).
    KeychainThread::instance().run(job, this, [](const Outcome &outcome) {
        if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
            qWarning().noquote() << "[keychain] delete failed:" << outcome.errorText;
    });
}

void loadKeychainLibraries()
{
    // The file stays loaded (never closed), so that opening it again is a
    // lookup. Plain dlopen: this may run before the application object, on a
    // thread Qt must not take for its main thread.
#if __has_include(<dlfcn.h>)
    dlopen("libsecret-1.so.0", RTLD_LAZY | RTLD_LOCAL);
#endif
}

} // namespace brivel
