#pragma once

#include "standin/Http.h"

// The web console's place in the demo: the console opens some sections, the
// password reset and the go-live steps on the platform's web console, at the
// address BRIVEL_WEB_URL gives. The demo points that address at the stand-in,
// which answers each such page with a short page of its own that names the
// section and says the web console is not part of the demo venue, so that
// nothing a demo click opens leaves the machine.
namespace brivel::standin::web_console {

// Whether `path` (the whole decoded path, outside the API base and the file
// route) is one of the web console's pages: "/tenant/..." or "/auth/...".
bool isPagePath(const QString &path);

// The page for a GET of such a path: HTML naming the section (every part of
// the path escaped); 405 for any other method.
Response page(const Request &request);

// The section a path names, in words: "/tenant/payment-methods" gives
// "Payment methods", "/tenant/entities/new" "Entities: new".
QString sectionName(const QString &path);

} // namespace brivel::standin::web_console
