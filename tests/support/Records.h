#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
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

} // namespace brivel::testing
