/*
 * Sorts an HTTP answer into three cases: none at all, a JSON object read as the envelope, and
 * anything else, which gets a text picked by status. The last case leaves ok false even for a 2xx
 * status: a 204 with an empty body is an unexpected response.
 */
#include "api/ApiResult.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace brivel {

namespace {

// A member read as text only when it is a JSON string.
QString textOf(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

} // namespace

ApiResult ApiResult::fromHttp(int status, const QByteArray &body)
{
    ApiResult result;
    result.status = status;
    result.data = QJsonValue(QJsonValue::Null);

    if (status == 0) {
        result.error = QStringLiteral("Couldn't reach Velm. Check your internet connection and try again.");
        return result;
    }

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    // An array or broken JSON falls through to the texts by status.
    if (parseError.error == QJsonParseError::NoError && doc.isObject()) {
        const QJsonObject envelope = doc.object();
        result.data = envelope.value(QLatin1String("data"));
        result.message = textOf(envelope, "message");
        const QJsonValue success = envelope.value(QLatin1String("success"));
        // Only the JSON value true counts; 1 or "true" reads as failure.
        const bool succeeded = success.isBool() && success.toBool();
        // Both must agree: 200 with success false fails, and so does 500 with success true.
        result.ok = status >= 200 && status <= 299 && succeeded;
        // A success keeps error and code empty, whatever the envelope holds.
        if (!result.ok) {
            result.error = textOf(envelope, "error");
            result.code = textOf(envelope, "code");
            if (result.code.isEmpty() && result.data.isObject())
                result.code = textOf(result.data.toObject(), "code");
            if (result.error.isEmpty())
                result.error = QStringLiteral("Something went wrong (HTTP %1).").arg(status);
        }
        return result;
    }

    if (status == 413)
        result.error = QStringLiteral("That file is too large to upload.");
    else if (status >= 500)
        result.error = QStringLiteral("Velm is having trouble right now (HTTP %1). Try again in a moment.").arg(status);
    else
        result.error = QStringLiteral("Unexpected response from Velm (HTTP %1).").arg(status);
    return result;
}

} // namespace brivel
