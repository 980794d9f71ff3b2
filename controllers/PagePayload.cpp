/*
 * Turns the JSON of a paged list reply into a Page and settles what a list shows when a page is
 * empty or fails. Missing or wrongly typed members become defaults instead of errors, so callers
 * need no shape checks of their own. The functions keep no state: keepShownPage() works on the
 * caller's fields through references.
 */
#include "controllers/PagePayload.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

#include "rules/Record.h"

namespace brivel::page_payload {

Page read(const QJsonValue &data)
{
    return read(data, -1);
}

Page read(const QJsonValue &data, int maxRows)
{
    const QJsonObject object = data.toObject();
    const QJsonArray items = object.value(QLatin1String("items")).toArray();
    Page page;
    page.received = int(items.size());
    // A negative limit keeps everything: 25 elements give 25 rows with -1, but 20 with a limit of
    // 20.
    const int kept = maxRows < 0 ? page.received : qMin(page.received, maxRows);
    page.rows.reserve(kept);
    for (int i = 0; i < kept; ++i) {
        const QJsonValue item = items.at(i);
        page.rows.append(item.isObject() ? item.toObject().toVariantMap() : QVariantMap());
    }
    // -1 is no count: it tells a total that is not one from a total of 0.
    const int total = wholeNumber(object.value(QLatin1String("total")), -1);
    page.totalKnown = total >= 0;
    page.total = page.totalKnown ? total : 0;
    page.pages = wholeNumber(object.value(QLatin1String("total_pages")), 1);
    if (page.pages <= 0)
        page.pages = 1;
    return page;
}

Page readAtMost(const QJsonValue &data, int pageSize, const char *method, const QString &path)
{
    Page page = read(data, pageSize);
    if (page.received > page.rows.size())
        qWarning().noquote() << QStringLiteral("[api] %1 %2: %3 rows for a page of %4; the first %4 are shown")
                                    .arg(QLatin1String(method), path)
                                    .arg(page.received)
                                    .arg(pageSize);
    return page;
}

int wholeNumber(const QJsonValue &value, int fallback)
{
    return record::count(value.toVariant(), fallback);
}

bool endsBefore(const Page &page, int askedPage)
{
    // With 2 pages left, an empty page 3 gives true. An empty page 1 gives false, because pages is
    // at least 1, so an empty list does not send its caller round again.
    return page.rows.isEmpty() && askedPage > page.pages;
}

bool keepShownPage(bool loaded, QVariantList &rows, int &total, int &totalPages, int &page, int &shownPage)
{
    bool changed = false;
    if (!loaded) {
        // Set before the comparison below, so that a failed first load of page 3 also returns to
        // page 1.
        shownPage = 1;
        if (!rows.isEmpty() || total != 0 || totalPages != 1) {
            rows.clear();
            total = 0;
            totalPages = 1;
            changed = true;
        }
    }
    if (page != shownPage) {
        page = shownPage;
        changed = true;
    }
    return changed;
}

} // namespace brivel::page_payload
