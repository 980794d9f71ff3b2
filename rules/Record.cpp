#include "rules/Record.h"

#include <cmath>
#include <limits>

namespace brivel::record {

namespace {

QVariant member(const QVariantMap &record, const QString &key)
{
    const auto it = record.constFind(key);
    return it == record.constEnd() ? QVariant() : *it;
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

QString text(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return isNumber(value) ? value.toString() : QString();
}

QString text(const QVariantMap &record, const QString &key)
{
    const auto it = record.constFind(key);
    return it == record.constEnd() ? QString() : text(*it);
}

QString text(const QVariantMap &record, const char *key)
{
    return text(record, QString::fromLatin1(key));
}

QVariantList list(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

QVariantList list(const QVariantMap &record, const QString &key)
{
    return list(member(record, key));
}

QVariantList list(const QVariantMap &record, const char *key)
{
    return list(record, QString::fromLatin1(key));
}

QVariantMap map(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QVariantMap map(const QVariantMap &record, const QString &key)
{
    return map(member(record, key));
}

QVariantMap map(const QVariantMap &record, const char *key)
{
    return map(record, QString::fromLatin1(key));
}

int count(const QVariant &value, int fallback)
{
    if (!isNumber(value))
        return fallback;
    const double n = value.toDouble();
    if (!std::isfinite(n) || n != std::floor(n) || n < std::numeric_limits<int>::min()
        || n > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(n);
}

int count(const QVariantMap &record, const QString &key, int fallback)
{
    return count(member(record, key), fallback);
}

int count(const QVariantMap &record, const char *key, int fallback)
{
    return count(record, QString::fromLatin1(key), fallback);
}

} // namespace brivel::record
