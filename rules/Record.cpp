/*
 * Reads values of a server record by strict type: a value of an unexpected type gives an empty
 * result, the fallback or no figure instead of being converted. The overloads form a chain, from a
 * Latin-1 key to a QString key to the bare value, and the value overload holds the rule. A change
 * to a rule therefore belongs in the value overload, and keyed reads follow it.
 */
#include "rules/Record.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace brivel::record {

namespace {

// A missing key gives an invalid QVariant, which the value overloads then treat by their own rule:
// empty for list() and map(), the fallback for count(), 0 for amount().
QVariant member(const QVariantMap &record, const QString &key)
{
    const auto it = record.constFind(key);
    return it == record.constEnd() ? QVariant() : *it;
}

// Tests the stored type, not whether a conversion would work: QVariant would also turn true into 1
// and "10" into 10, and both must stay out of the numbers.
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

// A plain decimal number in C notation: an optional sign, then digits with
// at most one point and at least one digit. Blanks, exponents, group
// separators, "inf" and "nan", which the C locale would also take or which
// a person would write, are not amounts the platform writes.
bool isPlainDecimal(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    // At least one digit is needed, so "", "-" and "." are refused while "7." and ".5" pass.
    return digits;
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
    // The range is tested before the cast because casting a double outside the range of int is
    // undefined behaviour. Both bounds are exact as doubles, so 2147483647 passes and 2147483648
    // gives the fallback.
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

std::optional<double> amount(const QVariant &value)
{
    // A JSON null arrives as a nullptr variant, which is valid, so it needs its own test beside
    // the missing member.
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return 0.0;
    double figure = 0;
    if (isNumber(value)) {
        figure = value.toDouble();
    } else if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        // Stays false when the text is not plain, so a refused form and a failed conversion leave
        // through the same test below.
        bool ok = false;
        if (isPlainDecimal(text))
            figure = QLocale::c().toDouble(text, &ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // A double in the record can itself be infinite or NaN; neither may reach a sum.
    if (!std::isfinite(figure))
        return std::nullopt;
    return figure;
}

std::optional<double> amount(const QVariantMap &record, const QString &key)
{
    return amount(member(record, key));
}

std::optional<double> amount(const QVariantMap &record, const char *key)
{
    return amount(record, QString::fromLatin1(key));
}

} // namespace brivel::record
