#pragma once

#include <QString>
#include <QVariantMap>

namespace brivel::rules_detail {

// The value under key as text (QVariant::toString); empty text when the key
// is missing. Rules that run for every row of a page call it with a
// QStringLiteral key, which costs no allocation.
inline QString textOf(const QVariantMap &record, const QString &key)
{
    const auto it = record.constFind(key);
    return it == record.constEnd() ? QString() : it->toString();
}

} // namespace brivel::rules_detail
