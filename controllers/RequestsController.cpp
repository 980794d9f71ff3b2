/*
 * Lists customers' requests by status tab, adds display keys to each row and posts the venue's
 * answer to one request. The overrides give the paged base its path, query, tab check and row
 * form. The decorating is static, so it needs no controller and depends on the row alone. An
 * answer takes its path from actionPath() and is sent through act(), whose callback sets the
 * notice and then emits responded().
 */
#include "controllers/RequestsController.h"

#include <QJsonObject>

#include "rules/Display.h"
#include "rules/Record.h"
#include "rules/DisplayProvenance.h"
#include "rules/DisplayVocabulary.h"

namespace brivel {

namespace {

const QString kOpen = QStringLiteral("open");
const QString kAll = QStringLiteral("all");

} // namespace

RequestsController::RequestsController(ApiClient *api, QObject *parent)
    : PagedController(api, kOpen, parent)
{
}

QString RequestsController::endpoint() const
{
    return QString::fromLatin1(kListPath);
}

void RequestsController::addQuery(QUrlQuery &query) const
{
    // "all" is a tab id only and is not sent as a status; the query then carries no status filter.
    if (tab() != kAll)
        query.addQueryItem(QStringLiteral("status"), tab());
}

bool RequestsController::validTab(const QString &tab) const
{
    return tab == kOpen || tab == QLatin1String("approved") || tab == QLatin1String("declined") || tab == kAll;
}

QVariantMap RequestsController::decorateRow(const QVariantMap &row) const
{
    return decorate(row);
}

QVariantMap RequestsController::decorate(const QVariantMap &row)
{
    QVariantMap out = row;
    const QString kind = record::text(row, "kind");
    const QString status = record::text(row, "status");
    const QVariantMap badge = display::requestStatus(status);
    const QString label = badge.value(QStringLiteral("label")).toString();

    out.insert(QStringLiteral("_kindLabel"), display::requestKindLabel(kind));
    out.insert(QStringLiteral("_kindIcon"), display::requestKindIcon(kind));
    out.insert(QStringLiteral("_statusLabel"), label);
    out.insert(QStringLiteral("_statusTone"), badge.value(QStringLiteral("tone")).toString());
    out.insert(QStringLiteral("_total"), display::moneyAt(row, "total_amount", record::text(row, "currency")));
    // A missing or unreadable count becomes 0 and shows "0 guests"; only exactly 1 takes the
    // singular.
    const int guests = row.value(QStringLiteral("num_guests")).toInt();
    out.insert(QStringLiteral("_guests"),
               QStringLiteral("%1 %2").arg(guests).arg(guests == 1 ? QStringLiteral("guest") : QStringLiteral("guests")));

    const QVariantMap responder = record::map(row, "responder");
    if (!responder.isEmpty()) {
        QVariantMap who = display::provenance(responder);
        who.insert(QStringLiteral("verb"), display::requestResponderVerb(status));
        out.insert(QStringLiteral("_responder"), who);
    }
    return out;
}

void RequestsController::respond(const QString &requestId, const QString &outcome, const QString &message)
{
    const QString path = actionPath(kRespondPath, requestId);
    if (path.isEmpty())
        return;
    // The message is cut by bytes, not letters: 1500 letters of two bytes each make 3000 and are
    // shortened to fit 2000. The outcome goes out as given.
    const QJsonObject body{{QStringLiteral("outcome"), outcome},
                           {QStringLiteral("message"), display::clampUtf8(message, kMessageBytes)}};
    act(requestId, path, body, [this, requestId](const ApiResult &result) {
        // The text inside the reply's data wins over the general message. The notice is set before
        // responded() goes out, so a listener already finds it in place.
        QString text = result.data.toObject().value(QStringLiteral("message")).toString();
        if (text.isEmpty())
            text = result.message;
        setNotice(text);
        emit responded(requestId);
    });
}

} // namespace brivel
