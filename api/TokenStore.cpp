#include "api/TokenStore.h"

#include "rules/BuildConfig.h"

#include <QCoreApplication>
#include <QDebug>

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#endif

#include <qt6keychain/keychain.h>

namespace brivel {

namespace {

// The keychain service name under which the entry lives.
QString kService() { return build::keychainService(); }

} // namespace

TokenStore::TokenStore(const QString &account, QObject *parent)
    : QObject(parent), m_key(QStringLiteral("refresh_token/") + account)
{
}

TokenStore::~TokenStore()
{
    // The keychain back end keeps a pointer to each running job until the job
    // finishes, so a job must not die while events still flow. Handed to the
    // application object, it finishes and deletes itself (or goes with the
    // application once the event loop is over); the connections made with the
    // store as context are gone with the store, so nothing of it is called back.
    const auto jobs = findChildren<QKeychain::Job *>(QString(), Qt::FindDirectChildrenOnly);
    for (QKeychain::Job *job : jobs)
        job->setParent(QCoreApplication::instance());
}

void TokenStore::load(LoadCallback callback)
{
    auto *job = new QKeychain::ReadPasswordJob(kService(), this);
    job->setAutoDelete(true);
    job->setKey(m_key);
    connect(job, &QKeychain::Job::finished, this,
            [job, callback = std::move(callback)](QKeychain::Job *) {
                switch (job->error()) {
                case QKeychain::NoError:
                    callback(job->textData());
                    return;
                case QKeychain::EntryNotFound:
                    callback(QString());
                    return;
                default:
                    qWarning().noquote() << "[keychain] read failed:" << job->errorString();
                    callback(QString());
                    return;
                }
            });
    job->start();
}

void TokenStore::save(const QString &refreshToken)
{
    auto *job = new QKeychain::WritePasswordJob(kService(), this);
    job->setAutoDelete(true);
    job->setKey(m_key);
    job->setTextData(refreshToken);
    connect(job, &QKeychain::Job::finished, this, [job](QKeychain::Job *) {
        if (job->error() != QKeychain::NoError)
            qWarning().noquote()
                << "[keychain] write failed (you will be asked to sign in next launch):"
                << job->errorString();
    });
    job->start();
}

void TokenStore::clear()
{
    auto *job = new QKeychain::DeletePasswordJob(kService(), this);
    job->setAutoDelete(true);
    job->setKey(m_key);
    // A session that could not be deleted would come back on the next start,
    // so the failure is worth a line in the log (the token is not in it).
    connect(job, &QKeychain::Job::finished, this, [job](QKeychain::Job *) {
        const auto error = job->error();
        if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
            qWarning().noquote() << "[keychain] delete failed:" << job->errorString();
    });
    job->start();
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
