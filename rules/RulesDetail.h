#pragma once

#include <QString>
#include <QVariantMap>

#include <cstddef>

// Helpers shared by the rule families, not called from outside rules/: the
// badge shape and the short code tables. (Records are read through
// rules/Record.h.) Namespace brivel::rules_detail, of this header alone.
namespace brivel::rules_detail {

// The shape shared by status badges and payment cells: exactly the two
// entries label and tone.
inline QVariantMap badge(const QString &label, const QString &tone)
{
    return QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("tone"), tone}};
}

// A code outside its table, as words: every "_" made a blank
// ("partially_refunded" gives "partially refunded"); the rest as sent.
inline QString codeWords(const QString &code)
{
    QString words = code;
    words.replace(QLatin1Char('_'), QLatin1Char(' '));
    return words;
}

// One row of a short code table that is searched in turn.
struct CodeBadge
{
    const char *code;
    const char *label;
    const char *tone;
};

// The badge of the row whose code equals status exactly, else the fallback
// label in "gray".
template<std::size_t N>
QVariantMap lookupBadge(const CodeBadge (&table)[N], const QString &status, const QString &fallbackLabel)
{
    for (const CodeBadge &row : table) {
        if (status == QLatin1String(row.code))
            return badge(QLatin1String(row.label), QLatin1String(row.tone));
    }
    return badge(fallbackLabel, QStringLiteral("gray"));
}

} // namespace brivel::rules_detail
