// The venue's payment channels: "/tenant/payment-methods".
#include "standin/Routing.h"

#include <QJsonArray>

namespace brivel::standin {

void installPaymentMethodsRoutes(Platform &platform)
{
    Routes(platform).ownerOnly("GET", "/tenant/payment-methods", [](const Call &call) {
        QJsonArray rows;
        for (const QJsonObject &row : std::as_const(call.data().paymentMethods))
            rows.append(row);
        return Response::ok(rows);
    });
}

} // namespace brivel::standin
