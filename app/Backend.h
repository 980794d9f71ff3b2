#pragma once

#include <QElapsedTimer>
#include <QUrl>

#include <QList>

#include <functional>
#include <memory>

namespace brivel {

class AppInfo;
class ApiClient;
class TokenStore;
class AuthManager;
class UpdateChecker;
class ConsoleController;
class PaymentsController;
class RequestsController;
class DashboardController;
class ReservationsController;
class DetailController;
class RefundsController;
class PayoutsController;
class MoneyController;
class SessionOwned;

// The console's backend objects, created once, in a fixed order, wired to
// each other and registered as the singletons of the QML module
// "BrivelApp.Backend" 1.0. Nothing here has a QObject parent and the QML
// engine owns none of it; the objects are destroyed in reverse order of
// creation. Create the QML engine after the backend and destroy it first.
// Needs the application object to exist.
class Backend
{
public:
    static constexpr qint64 kActivationGraceMs = 10000;

    // `apiBase` overrides the API base address (a stand-in's address in
    // tests); when empty, App.apiUrl() is used.
    explicit Backend(const QUrl &apiBase = QUrl());
    ~Backend();

    Backend(const Backend &) = delete;
    Backend &operator=(const Backend &) = delete;

    AppInfo *app() const { return m_app.get(); }
    QUrl apiBase() const { return m_apiBase; }
    ApiClient *api() const { return m_api.get(); }
    TokenStore *tokens() const { return m_tokens.get(); }
    AuthManager *auth() const { return m_auth.get(); }
    UpdateChecker *update() const { return m_update.get(); }
    ConsoleController *console() const { return m_console.get(); }
    ReservationsController *reservations() const { return m_reservations.get(); }
    PaymentsController *payments() const { return m_payments.get(); }
    RequestsController *requests() const { return m_requests.get(); }
    DashboardController *dashboard() const { return m_dashboard.get(); }
    DetailController *detail() const { return m_detail.get(); }
    RefundsController *refunds() const { return m_refunds.get(); }
    PayoutsController *payouts() const { return m_payouts.get(); }
    MoneyController *money() const { return m_money.get(); }

    // The controllers that hold what the signed-in account sees, in order of
    // creation; each is reset when the session ends (the state leaves
    // SignedIn), so the next account starts from empty.
    const QList<SessionOwned *> &sessionControllers() const { return m_sessionControllers; }

    // Called when the application changes state: once it is active again,
    // more than 10 seconds after start-up, the header data refreshes and the
    // update check runs (which drops itself within a minute of the last one).
    void applicationStateChanged(Qt::ApplicationState state);

    // Milliseconds since the backend was built; replaceable in tests.
    void setStartupClock(std::function<qint64()> elapsedMs);

private:
    void wire();
    void registerSingletons();
    // Resets every controller of sessionControllers(), in order.
    void forgetSession();

    // In order of creation; destroyed in reverse.
    std::unique_ptr<AppInfo> m_app;
    QUrl m_apiBase;
    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<TokenStore> m_tokens;
    std::unique_ptr<AuthManager> m_auth;
    std::unique_ptr<UpdateChecker> m_update;
    std::unique_ptr<ConsoleController> m_console;
    std::unique_ptr<ReservationsController> m_reservations;
    std::unique_ptr<PaymentsController> m_payments;
    std::unique_ptr<RequestsController> m_requests;
    std::unique_ptr<DashboardController> m_dashboard;
    std::unique_ptr<DetailController> m_detail;
    std::unique_ptr<RefundsController> m_refunds;
    std::unique_ptr<PayoutsController> m_payouts;
    std::unique_ptr<MoneyController> m_money;
    QList<SessionOwned *> m_sessionControllers;
    QElapsedTimer m_startup;
    std::function<qint64()> m_clock;
};

} // namespace brivel
