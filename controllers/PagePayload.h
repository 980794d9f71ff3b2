#pragma once

#include <QJsonValue>

namespace brivel::page_payload {

// A count of a paged list reply ("total", "total_pages"): the value when it
// is a whole number that fits an int, otherwise `fallback`.
int wholeNumber(const QJsonValue &value, int fallback);

} // namespace brivel::page_payload
