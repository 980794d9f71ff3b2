#pragma once

#include <QJsonValue>
#include <QList>
#include <QVariantMap>

// The page payload of a paged list reply: the `data` object with "items",
// "total" and "total_pages". Every list and count reads it here:
//
//     const page_payload::Page page = page_payload::read(result.data);
//     for (const QVariantMap &row : page.rows) ...   // page.total, page.pages
namespace brivel::page_payload {

// One page as the console reads it.
struct Page
{
    QList<QVariantMap> rows;   // "items" in the server's order; an element that is no object is an empty map
    int total = 0;             // "total": a whole number, else 0
    int pages = 1;             // "total_pages": a whole number above 0, else 1
};

// Reads a reply's `data`; anything but an object reads as an empty page.
Page read(const QJsonValue &data);

// A count of a paged list reply ("total", "total_pages"): the value when it
// is a whole number that fits an int, otherwise `fallback` (record::count).
int wholeNumber(const QJsonValue &value, int fallback);

// Whether a page came back empty because the list now ends before it: no
// rows, and `askedPage` beyond the new last page. A row answered or moved
// (here, in another section or by someone else) empties the last page this
// way; the list then loads its new last page, `page.pages`, instead of
// showing an empty page beyond the end.
bool endsBefore(const Page &page, int askedPage);

// What a list shows after one of its pages failed to load. When nothing has
// loaded for the filter on show (`loaded` false), its rows and totals go, so
// that it never shows another filter's rows or counts it did not receive;
// either way the page on show is the list's page again, so that "Next" asks
// for the failed page once more. Returns whether anything changed.
bool keepShownPage(bool loaded, QVariantList &rows, int &total, int &totalPages, int &page, int &shownPage);

} // namespace brivel::page_payload
