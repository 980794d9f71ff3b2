// Payouts: "/tenant/payouts", the owner's alone, newest first, paged only.
#include "standin/Routing.h"

namespace brivel::standin {

void installPayoutsRoutes(Platform &platform)
{
    Routes(platform).ownerOnly("GET", "/tenant/payouts", [](const Call &call) {
        return pagedList(call.data().payouts, call.request.query);
    });
}

} // namespace brivel::standin
