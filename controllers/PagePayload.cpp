#include "controllers/PagePayload.h"

#include <cmath>
#include <limits>

namespace brivel::page_payload {

int wholeNumber(const QJsonValue &value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double n = value.toDouble();
    if (!std::isfinite(n) || n != std::floor(n) || n < std::numeric_limits<int>::min()
        || n > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(n);
}

} // namespace brivel::page_payload
