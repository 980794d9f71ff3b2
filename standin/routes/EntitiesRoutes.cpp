// Listings: "/tenant/entities/:id", the listing a booking is for, with its
// photos as signed links of the file route (each lives as long as a file
// link does, so a listing is fetched anew each time a booking opens).
#include "standin/Routing.h"

#include <QJsonArray>

namespace brivel::standin {

namespace {

Response entity(const Call &call)
{
    const QJsonObject *listing = findById(call.data().entities, call.param("id"));
    if (!listing)
        return notFound(QStringLiteral("Listing"));
    QJsonObject out = *listing;
    QJsonArray links;
    for (const QJsonValue &name : listing->value("images").toArray())
        links.append(call.platform.fileLink(name.toString()));
    out.insert("images", links);
    return Response::ok(out);
}

} // namespace

void installEntitiesRoutes(Platform &platform)
{
    Routes(platform).member("GET", "/tenant/entities/:id", entity);
}

} // namespace brivel::standin
