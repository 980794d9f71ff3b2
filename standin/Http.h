#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>
#include <QVariantMap>

namespace brivel::standin {

// One request as the stand-in received it.
struct Request {
    QByteArray method;      // "GET", "POST", ...
    QString path;           // below the API base, decoded, without the query: "/auth/login";
                            // outside the API base the whole decoded path: "/files/..."
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;   // as received
    QByteArray body;
    QVariantMap params;     // route parameters, e.g. {"id": "42"} for "/tenant/refunds/:id/proof"

    QByteArray header(const QByteArray &name) const;   // case-insensitive, empty when absent
    QJsonObject json() const;                           // body as a JSON object, empty on failure
    QString queryValue(const QString &key) const;       // fully decoded, empty when absent
};

struct Response {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;

    // {"success":true,"data":..,"message":..}; "data" and "message" are left
    // out when not given.
    static Response ok(const QJsonValue &data = QJsonValue(QJsonValue::Undefined),
                       const QString &message = {});
    // {"success":false,"error":..,"code":..}; "code" is left out when empty.
    static Response fail(int status, const QString &error, const QString &code = {});
    static Response raw(int status, const QByteArray &body,
                        const QByteArray &contentType = "text/plain");
};

// The standard reason phrase of an HTTP status ("Not Found"), "Status" for
// one this stand-in never sends.
QByteArray reasonPhrase(int status);

} // namespace brivel::standin
