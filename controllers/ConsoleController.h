#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "api/ReplyGuard.h"
#include "controllers/SessionOwned.h"

namespace brivel {

class ApiClient;
struct ApiResult;

// The facts that frame the signed-in console: the venue's business name (the
// window title, the sidebar's brand), its public site address and the two
// navigation badge counts (open customer requests, refunds still owed).
//
// Active exactly while a user is signed in: activation loads at once and then
// every minute (polling::kIntervalMs, as the lists); deactivation stops the
// poll and forgets everything. Each change of activation ends the session of
// its reply guard, so an answer sent for an earlier sign-in never lands in
// the next one.
class ConsoleController : public QObject, public SessionOwned
{
    Q_OBJECT
    Q_PROPERTY(QString businessName READ businessName NOTIFY changed)
    Q_PROPERTY(QString siteUrl READ siteUrl NOTIFY changed)
    Q_PROPERTY(QString siteLabel READ siteLabel NOTIFY changed)
    Q_PROPERTY(int openRequests READ openRequests NOTIFY changed)
    Q_PROPERTY(int owedRefunds READ owedRefunds NOTIFY changed)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit ConsoleController(ApiClient *api, QObject *parent = nullptr);
    ~ConsoleController() override;

    QString businessName() const { return m_businessName; }
    QString siteUrl() const { return m_siteUrl; }
    // The site address without a leading lower-case "http://" or "https://".
    QString siteLabel() const;
    int openRequests() const { return m_openRequests; }
    int owedRefunds() const { return m_owedRefunds; }
    bool active() const { return m_active; }

    void setActive(bool active);

    // The end of a session: the same as switching it off (values emptied,
    // poll stopped, late answers dropped); nothing more when it is off.
    void reset() override;

    // The poll timer, for tests that check it runs only while active.
    const QTimer &pollTimer() const { return m_pollTimer; }

public slots:
    // Sends the three loads; ignored while inactive.
    void refresh();

signals:
    void changed();
    void activeChanged();

private:
    void clear();
    // Sends one badge count: the total of `path` filtered by `status`, into `count`.
    void loadCount(const char *path, const char *status, int ConsoleController::*count);

    ApiClient *m_api;
    QTimer m_pollTimer;
    bool m_active = false;
    // Ended by every change of `active`: only answers sent while the console
    // is active, in this activation, land.
    ReplyGuard m_session;
    QString m_businessName;
    QString m_siteUrl;
    int m_openRequests = 0;
    int m_owedRefunds = 0;
};

} // namespace brivel
