#include "app/Backend.h"

#include "api/ApiClient.h"
#include "api/AuthManager.h"
#include "api/TokenStore.h"
#include "app/AppInfo.h"
#include "app/UpdateChecker.h"
#include "controllers/ConsoleController.h"
#include "controllers/DashboardController.h"
#include "controllers/DetailController.h"
#include "controllers/KeyedRowModel.h"
#include "controllers/PaymentsController.h"
#include "controllers/RefundsController.h"
#include "controllers/MoneyController.h"
#include "controllers/PayoutsController.h"
#include "controllers/RequestsController.h"
#include "controllers/ReservationsController.h"
#include "controllers/SessionOwned.h"

#include <QGuiApplication>
#include <QtQml>

// The registration of BrivelApp's own C++ types (Theme), generated with the
// module. Named here so that a static build links it in: its registration
// runs when the program starts, as in a shared build.
void qml_register_types_BrivelApp();

namespace brivel {

namespace {
constexpr const char *kModule = "BrivelApp.Backend";
}

Backend::Backend(const QUrl &apiBase)
{
    // Creation order matters: each object may be handed the ones before it.
    m_app = std::make_unique<AppInfo>();
    m_apiBase = apiBase.isEmpty() ? QUrl(m_app->apiUrl(), QUrl::TolerantMode) : apiBase;
    m_api = std::make_unique<ApiClient>(m_apiBase);
    m_tokens = std::make_unique<TokenStore>(m_apiBase.host(QUrl::FullyDecoded));
    m_auth = std::make_unique<AuthManager>(m_api.get(), m_tokens.get());
    m_update = std::make_unique<UpdateChecker>(m_api.get());
    m_console = std::make_unique<ConsoleController>(m_api.get());
    m_reservations = std::make_unique<ReservationsController>(m_api.get());
    m_payments = std::make_unique<PaymentsController>(m_api.get());
    m_requests = std::make_unique<RequestsController>(m_api.get());
    m_dashboard = std::make_unique<DashboardController>(m_api.get());
    m_detail = std::make_unique<DetailController>(m_api.get());
    m_refunds = std::make_unique<RefundsController>(m_api.get());
    // The payout history is read-only: nothing else listens to it.
    m_payouts = std::make_unique<PayoutsController>(m_api.get());
    m_money = std::make_unique<MoneyController>(m_api.get());
    m_sessionControllers = {m_console.get(), m_reservations.get(), m_payments.get(), m_requests.get(),
                            m_dashboard.get(), m_detail.get(), m_refunds.get(), m_payouts.get(), m_money.get()};

    wire();
    registerSingletons();
}

Backend::~Backend()
{
    // Reverse order of creation.
    m_sessionControllers.clear();
    m_money.reset();
    m_payouts.reset();
    m_refunds.reset();
    m_detail.reset();
    m_dashboard.reset();
    m_requests.reset();
    m_payments.reset();
    m_reservations.reset();
    m_console.reset();
    m_update.reset();
    m_auth.reset();
    m_tokens.reset();
    m_api.reset();
    m_apiBase = QUrl();
    m_app.reset();
}

void Backend::wire()
{
    // A change made in one list refreshes what shows it elsewhere.
    ConsoleController *console = m_console.get();
    ReservationsController *reservations = m_reservations.get();
    QObject::connect(reservations, &ReservationsController::mutated, console, &ConsoleController::refresh);
    QObject::connect(m_payments.get(), &PagedController::mutated, console, &ConsoleController::refresh);
    QObject::connect(m_payments.get(), &PagedController::mutated, reservations, &ReservationsController::refresh);
    QObject::connect(m_requests.get(), &PagedController::mutated, console, &ConsoleController::refresh);
    QObject::connect(m_requests.get(), &PagedController::mutated, reservations, &ReservationsController::refresh);
    // The dashboard's figures follow every change made elsewhere.
    DashboardController *dashboard = m_dashboard.get();
    QObject::connect(reservations, &ReservationsController::mutated, dashboard, &DashboardController::refresh);
    QObject::connect(m_payments.get(), &PagedController::mutated, dashboard, &DashboardController::refresh);
    QObject::connect(m_requests.get(), &PagedController::mutated, dashboard, &DashboardController::refresh);
    QObject::connect(m_money.get(), &MoneyController::mutated, dashboard, &DashboardController::refresh);
    // A settled or declined refund changes, in this order, the owed count in
    // the header, the booking it belongs to, the dashboard, and the revenue
    // net of refunds. One handler, so that the order is written once.
    MoneyController *money = m_money.get();
    QObject::connect(m_refunds.get(), &PagedController::mutated, money, [console, reservations, dashboard, money] {
        console->refresh();
        reservations->refresh();
        dashboard->refresh();
        money->loadRevenue();
    });

    AuthManager *auth = m_auth.get();
    QObject::connect(auth, &AuthManager::stateChanged, console, [this, console, auth] {
        const bool signedIn = auth->state() == AuthManager::SignedIn;
        console->setActive(signedIn);
        // The next account starts from empty: nothing shown for this one
        // survives the end of its session.
        if (!signedIn)
            forgetSession();
    });

    // The start-up clock runs from here: activations in the first seconds
    // are the start itself, not a return to the console.
    m_startup.start();
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, m_console.get(),
                         [this](Qt::ApplicationState state) { applicationStateChanged(state); });
    }
}

void Backend::applicationStateChanged(Qt::ApplicationState state)
{
    const qint64 elapsed = m_clock ? m_clock() : m_startup.elapsed();
    if (state != Qt::ApplicationActive || elapsed <= kActivationGraceMs)
        return;
    m_console->refresh();
    m_update->check();
}

void Backend::setStartupClock(std::function<qint64()> elapsedMs)
{
    m_clock = std::move(elapsedMs);
}

void Backend::registerSingletons()
{
    // BrivelApp registers itself (above); this only keeps it in the link.
    static void (*volatile const linkModule)() = &qml_register_types_BrivelApp;
    (void)linkModule;
    qmlRegisterSingletonInstance(kModule, 1, 0, "App", m_app.get());
    qmlRegisterSingletonInstance(kModule, 1, 0, "Auth", m_auth.get());
    qmlRegisterSingletonInstance(kModule, 1, 0, "Update", m_update.get());
    qmlRegisterSingletonInstance(kModule, 1, 0, "Console", m_console.get());
    qmlRegisterSingletonInstance(kModule, 1, 0, "Reservations", m_reservations.get());
    qmlRegisterSingletonInstance(kModule, 1, 0, "Payments", m_payments.get());
    qmlRegisterSingletonInstance(kModule, 1, 0, "Requests", m_requests.get());
    qmlRegisterSingletonInstance(kModule, 1, 0, "Dashboard", m_dashboard.get());
    qmlRegisterSingletonInstance(kModule, 1, 0, "Detail", m_detail.get());
    qmlRegisterSingletonInstance(kModule, 1, 0, "Refunds", m_refunds.get());
    qmlRegisterSingletonInstance(kModule, 1, 0, "Payouts", m_payouts.get());
    qmlRegisterSingletonInstance(kModule, 1, 0, "Money", m_money.get());
    // The keyed rows under the list pages.
    qmlRegisterType<KeyedRowModel>(kModule, 1, 0, "KeyedRowModel");
}

void Backend::forgetSession()
{
    for (SessionOwned *controller : std::as_const(m_sessionControllers))
        controller->reset();
}

} // namespace brivel
