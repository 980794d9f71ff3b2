#pragma once

// The routing helper of the stand-in's route files: the route forms, which
// check the caller before the handler runs, and the shared list, lookup and
// refusal answers.
//
// One API area is one file under routes/ with one install function, and its
// records are one file under demo/ with one seed function:
//
//   // routes/PayoutsRoutes.cpp
//   #include "standin/Routing.h"
//   namespace brivel::standin {
//   void installPayoutsRoutes(Platform &platform)
//   {
//       Routes routes(platform);
//       routes.ownerOnly("GET", "/tenant/payouts", [](const Call &call) {
//           return pagedList(call.data().payouts, call.request.query);
//       });
//       routes.ownerOnly("GET", "/tenant/payouts/:id", [](const Call &call) {
//           const QJsonObject *payout = findById(call.data().payouts, call.param("id"));
//           return payout ? Response::ok(*payout) : notFound(QStringLiteral("Payout"));
//       });
//   }
//   }
//
// then declare `installPayoutsRoutes` below and call it from installRoutes()
// in Routing.cpp; the records go into a list of DemoData, seeded by
// demo/DemoPayouts.cpp (see DemoData.h).

#include "standin/Platform.h"

#include <QJsonObject>
#include <QList>

#include <functional>

namespace brivel::standin {

// One call that passed its route's check of the caller.
struct Call {
    Platform &platform;
    const Request &request;
    // The signed-in caller; an empty account (no id) on public routes.
    const Account &account;

    DemoData &data() const { return platform.data(); }
    QString param(const QString &name) const { return request.params.value(name).toString(); }
    QString query(const QString &key) const { return request.queryValue(key); }
    QJsonObject json() const { return request.json(); }
};

using CallHandler = std::function<Response(const Call &call)>;

// The route forms. Each checks who calls before its handler runs, so that no
// handler repeats the check: a missing, bad or expired token is 401, an
// account outside the venue or a staff member on an owner-only route is 403
// (Platform::authorize).
class Routes {
public:
    explicit Routes(Platform &platform) : m_platform(platform) {}

    // No token needed (the sign-in, the update check).
    Routes &publicRoute(const QByteArray &method, const QString &pattern, CallHandler handler);
    // Any signed-in account, whatever its role or venue ("/me").
    Routes &anyAccount(const QByteArray &method, const QString &pattern, CallHandler handler);
    // The venue's owner or staff.
    Routes &member(const QByteArray &method, const QString &pattern, CallHandler handler);
    // The venue's owner only.
    Routes &ownerOnly(const QByteArray &method, const QString &pattern, CallHandler handler);

private:
    enum class Who { Anyone, AnyAccount, Member, Owner };
    Routes &add(Who who, const QByteArray &method, const QString &pattern, CallHandler handler);
    Platform &m_platform;
};

// The page payload of a paged list: "items", "total", "total_pages", "page",
// "page_size", read from the query's "page" (default 1) and "page_size"
// (default 20, at most 100). 422 when either is not a positive whole number.
// With `keep`, only the rows it accepts are listed and counted.
Response pagedList(const QList<QJsonObject> &rows, const QUrlQuery &query);
Response pagedList(const QList<QJsonObject> &rows, const QUrlQuery &query,
                   const std::function<bool(const QJsonObject &row)> &keep);

// The record whose "id" is exactly `id`; nothing for an empty id.
QJsonObject *findById(QList<QJsonObject> &rows, const QString &id);
const QJsonObject *findById(const QList<QJsonObject> &rows, const QString &id);

// 404 "<what> not found." with the code "not_found".
Response notFound(const QString &what);

// The route files, installed by the Platform's constructor in this order.
void installSessionRoutes(Platform &platform);
void installSiteRoutes(Platform &platform);
void installReservationsRoutes(Platform &platform);
void installRequestsRoutes(Platform &platform);
void installRefundsRoutes(Platform &platform);
void installPaymentsRoutes(Platform &platform);
void installPaymentMethodsRoutes(Platform &platform);
void installPaymentSettingsRoutes(Platform &platform);
void installVerificationRoutes(Platform &platform);
void installRevenueRoutes(Platform &platform);
void installPayoutsRoutes(Platform &platform);
void installEntitiesRoutes(Platform &platform);
void installSetupRoutes(Platform &platform);
void installRoutes(Platform &platform);   // all of the above

} // namespace brivel::standin
