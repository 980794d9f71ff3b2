/*
 * Reads values out of a received request and builds the responses sent back. ok() and fail() wrap
 * their content in a JSON envelope whose "success" tells the two apart, while raw() passes bytes
 * through under a content type of the caller's choice.
 */
#include "standin/Http.h"

#include <QJsonDocument>
#include <QUrl>

namespace brivel::standin {

// The first header of that name wins, in any letter case. An absent header and an empty one both
// give an empty array.
QByteArray Request::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

QJsonObject Request::json() const
{
    // A body that is not valid JSON, or whose top level is an array, gives an empty object and no
    // error.
    return QJsonDocument::fromJson(body).object();
}

QString Request::queryValue(const QString &key) const
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

Response Response::ok(const QJsonValue &data, const QString &message)
{
    QJsonObject envelope{{"success", true}};
    // An undefined value leaves "data" out, whereas a JSON null is sent as "data": null.
    if (!data.isUndefined())
        envelope.insert("data", data);
    if (!message.isEmpty())
        envelope.insert("message", message);
    Response r;
    r.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    return r;
}

Response Response::fail(int status, const QString &error, const QString &code)
{
    QJsonObject envelope{{"success", false}, {"error", error}};
    // Without a code the key is absent, not empty.
    if (!code.isEmpty())
        envelope.insert("code", code);
    Response r;
    r.status = status;
    r.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    return r;
}

Response Response::raw(int status, const QByteArray &body, const QByteArray &contentType)
{
    Response r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // A status not listed, such as 418, still gets a non-empty phrase.
    default: return "Status";
    }
}

} // namespace brivel::standin
