// The venue's site content: "/tenant/site-content".
#include "standin/Routing.h"

namespace brivel::standin {

void installSiteRoutes(Platform &platform)
{
    Routes(platform).member("GET", "/tenant/site-content", [](const Call &call) {
        return Response::ok(call.data().siteContent);
    });
}

} // namespace brivel::standin
