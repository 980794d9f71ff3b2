#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>

namespace brivel::testing {

// A server record as the console holds it: JSON turned into a variant map,
// so nulls, numbers and nested objects arrive as they do from the network.
inline QVariantMap rec(const char *json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", json);
    return doc.object().toVariantMap();
}

// The `data` of a paged list reply: these items, "total" and "total_pages".
inline QJsonObject pageOfRecords(const QJsonArray &items, int total, int pages)
{
    return QJsonObject{{"items", items}, {"total", total}, {"total_pages", pages}};
}

// The same with one record {"id": id} per id.
inline QJsonObject pageOf(const QStringList &ids, int total, int pages)
{
    QJsonArray items;
    for (const QString &id : ids)
        items.append(QJsonObject{{"id", id}});
    return pageOfRecords(items, total, pages);
}

// The "id" of each row a list shows, in order.
inline QStringList idsOf(const QVariantList &rows)
{
    QStringList ids;
    for (const QVariant &row : rows)
        ids << row.toMap().value(QStringLiteral("id")).toString();
    return ids;
}

} // namespace brivel::testing
