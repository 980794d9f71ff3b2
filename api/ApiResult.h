#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

namespace brivel {

// The outcome of one REST call. Readers branch on `ok`: on success they read
// `data` (and some `message`), on failure they show `error`.
struct ApiResult
{
    // HTTP status of the answer; 0 when no HTTP answer arrived.
    int status = 0;
    // 2xx and the envelope's "success" is the JSON value true.
    bool ok = false;
    // The envelope's "data" exactly as sent; null when no envelope was read,
    // undefined when the envelope has no "data" member.
    QJsonValue data;
    // The envelope's "message", also on success.
    QString message;
    // User-facing failure text: never empty on failure, always empty on success.
    QString error;
    // Machine-readable failure code (the envelope's, else data's "code").
    QString code;
    // Technical line of a call that got no HTTP answer (filled by the client).
    QString detail;

    // Turns an HTTP status and a response body into a result. Pure.
    static ApiResult fromHttp(int status, const QByteArray &body);
};

} // namespace brivel

Q_DECLARE_METATYPE(brivel::ApiResult)
