/*
 * Answers web console addresses with one small HTML page. page() turns the path into a readable
 * heading through sectionName() and places both in a fixed template.
 */
#include "standin/WebConsole.h"

#include <QStringList>

namespace brivel::standin::web_console {

namespace {

// "go--live_steps" becomes "Go live steps": simplified() merges the doubled space.
QString words(QString segment)
{
    segment.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    segment = segment.simplified();
    if (!segment.isEmpty())
        segment[0] = segment[0].toUpper();
    return segment;
}

} // namespace

// The closing slash matters: "/tenant" alone is not a page.
bool isPagePath(const QString &path)
{
    return path.startsWith(QLatin1String("/tenant/")) || path.startsWith(QLatin1String("/auth/"));
}

QString sectionName(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Only a leading "tenant" or "auth" is dropped; the same word further on stays in the name.
    if (!parts.isEmpty() && (parts.first() == QLatin1String("tenant") || parts.first() == QLatin1String("auth")))
        parts.removeFirst();
    QStringList named;
    for (const QString &part : parts) {
        const QString w = words(part);
        // Parts made only of dashes or underscores end up empty and are skipped. Parts after the
        // first are put in lower case.
        if (!w.isEmpty())
            named.append(named.isEmpty() ? w : w.toLower());
    }
    return named.isEmpty() ? QStringLiteral("Web console") : named.join(QStringLiteral(": "));
}

Response page(const Request &request)
{
    if (request.method != "GET")
        return Response::fail(405, QStringLiteral("Method not allowed."), QStringLiteral("method_not_allowed"));
    // The path comes from the request, so both texts are escaped before they go into the HTML.
    const QString name = sectionName(request.path).toHtmlEscaped();
    const QString path = request.path.toHtmlEscaped();
    const QString html = QStringLiteral(
        "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>%1 \u00b7 Velmora web console (demo)</title></head>\n"
        "<body style=\"font-family: sans-serif; max-width: 36em; margin: 4em auto; line-height: 1.5\">\n"
        "<h1>%1</h1>\n"
        "<p>This is where the Velmora web console would show <code>%2</code>.</p>\n"
        "<p>The web console is not part of the demo venue: the console works against this stand-in "
        "platform on your own machine, and nothing it opens leaves it.</p>\n"
        "</body></html>\n").arg(name, path);
    return Response::raw(200, html.toUtf8(), "text/html; charset=utf-8");
}

} // namespace brivel::standin::web_console
