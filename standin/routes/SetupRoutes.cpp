// The venue's go-live checklist, owner only: "/tenant/setup" (see
// setupRecord in DemoData.h). Each step ticks itself off on the platform's
// side as the venue completes it; nothing here changes a step.
#include "standin/Routing.h"

namespace brivel::standin {

void installSetupRoutes(Platform &platform)
{
    Routes(platform).ownerOnly("GET", "/tenant/setup",
                               [](const Call &call) { return Response::ok(setupRecord(call.data())); });
}

} // namespace brivel::standin
