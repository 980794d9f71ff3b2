#include "controllers/PagePayload.h"

#include <QJsonArray>
#include <QJsonObject>

#include "rules/Record.h"

namespace brivel::page_payload {

Page read(const QJsonValue &data)
{
    const QJsonObject object = data.toObject();
    const QJsonArray items = object.value(QLatin1String("items")).toArray();
    Page page;
    page.rows.reserve(items.size());
    for (const QJsonValue &item : items)
        page.rows.append(item.isObject() ? item.toObject().toVariantMap() : QVariantMap());
    page.total = wholeNumber(object.value(QLatin1String("total")), 0);
    page.pages = wholeNumber(object.value(QLatin1String("total_pages")), 1);
    if (page.pages <= 0)
        page.pages = 1;
    return page;
}

int wholeNumber(const QJsonValue &value, int fallback)
{
    return record::count(value.toVariant(), fallback);
}

bool endsBefore(const Page &page, int askedPage)
{
    return page.rows.isEmpty() && askedPage > page.pages;
}

bool keepShownPage(bool loaded, QVariantList &rows, int &total, int &totalPages, int &page, int &shownPage)
{
    bool changed = false;
    if (!loaded) {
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
