#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>

// The page payload of a paged list reply: the `data` object with "items",
// "total" and "total_pages". Every list and count reads it here:
//
//     const page_payload::Page page = page_payload::read(result.data);
//     for (const QVariantMap &row : page.rows) ...   // page.total, page.pages
//
// A list reads its page with the number of rows it asked for, so that it
// never shows more (readAtMost).
namespace brivel::page_payload {

// One page as the console reads it.
struct Page
{
    QList<QVariantMap> rows;   // "items" in the server's order; an element that is no object is an empty map
    int total = 0;             // "total": a whole number, else 0
    bool totalKnown = false;   // whether "total" was a whole number of 0 or more
    int pages = 1;             // "total_pages": a whole number above 0, else 1
    int received = 0;          // how many elements "items" had, kept in `rows` or not
};

// Reads a reply's `data`; anything but an object reads as an empty page.
Page read(const QJsonValue &data);

// The same, keeping at most `maxRows` rows (the first ones): the elements
// beyond are never read, and `received` says how many came.
Page read(const QJsonValue &data, int maxRows);

// A page of at most `pageSize` rows, as a list that asked for that many
// reads its answer: rows beyond the page are dropped, with one "[api]"
// warning that names the call (`method` and `path`, never a query or a
// link) and the counts: "[api] GET /tenant/reservations: 10000 rows for a
// page of 20; the first 20 are shown".
Page readAtMost(const QJsonValue &data, int pageSize, const char *method, const QString &path);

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
