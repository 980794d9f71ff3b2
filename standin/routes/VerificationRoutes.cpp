// The venue's identity check, owner only: "/tenant/verification" (see
// verificationRecord in DemoData.h). The check itself happens on the web
// console, with a live camera capture, so nothing here changes it.
#include "standin/Routing.h"

namespace brivel::standin {

void installVerificationRoutes(Platform &platform)
{
    Routes(platform).ownerOnly("GET", "/tenant/verification",
                               [](const Call &call) { return Response::ok(verificationRecord(call.data())); });
}

} // namespace brivel::standin
