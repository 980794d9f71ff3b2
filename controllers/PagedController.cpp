/*
 * Adds row actions and proof links to a paged list. Actions go through the one slot of action(),
 * and a success reloads the page before mutated() is emitted. Proof links live in m_proofs, one
 * map per row id, which setProof() patches and announces. Their replies pass two checks, the
 * session's and the row's own in m_proofLinks, so a slow answer cannot overwrite a newer one.
 */
#include "controllers/PagedController.h"

#include <QJsonObject>

#include "api/ApiClient.h"
#include "api/ApiPath.h"

namespace brivel {

namespace {
// A proof link that could not be had, when the answer gives no reason.
QString proofFailedText()
{
    return QStringLiteral("Could not open the file.");
}
} // namespace

PagedController::PagedController(ApiClient *api, const QString &defaultTab, QObject *parent)
    : ListController(api, defaultTab, parent)
{
}

PagedController::~PagedController() = default;

QVariantMap PagedController::decorateRow(const QVariantMap &row) const
{
    return row;
}

void PagedController::setTab(const QString &tab)
{
    // An unknown tab is ignored and the current selection stays.
    if (validTab(tab))
        select(tab);
}

void PagedController::clearActionError()
{
    action().clearError();
}

void PagedController::reset()
{
    ListController::reset();
    // Dropping the guards alone does not announce anything; proofsChanged() follows only if there
    // were entries to remove.
    m_proofLinks.clear();
    if (!m_proofs.isEmpty()) {
        m_proofs.clear();
        emit proofsChanged();
    }
}

// The tab's filter first, then the page.
QUrlQuery PagedController::pageQuery() const
{
    QUrlQuery query;
    addQuery(query);
    addPageItems(query);
    return query;
}

QVariantList PagedController::present(const QList<QVariantMap> &rows) const
{
    QVariantList decorated;
    decorated.reserve(rows.size());
    for (const QVariantMap &row : rows)
        decorated.append(decorateRow(row));
    return decorated;
}

void PagedController::act(const QString &key, const QString &path, const QJsonObject &body, SuccessHandler onSuccess)
{
    ApiClient *client = api();
    actWith(key, [client, path, body]() { return client->post(path, body); }, std::move(onSuccess));
}

void PagedController::actWith(const QString &key, CallFactory factory, SuccessHandler onSuccess)
{
    // The result of run() is not passed on: a call made while another action runs is dropped
    // without a message. A failure needs no work here, since its text is already in the action's
    // error and the rows stay as they are.
    action().run(key, factory, [this, onSuccess](const ApiResult &result) {
        if (!result.ok)
            return;
        // Runs before the reload, so whatever it changes is in place when loadPage() is called.
        if (onSuccess)
            onSuccess(result);
        loadPage();
        emit mutated();
    });
}

void PagedController::failAction(const QString &message)
{
    action().fail(message);
}

QString PagedController::actionPath(const char *pathPattern, const QString &id)
{
    const QString path = api_path::withId(QString::fromLatin1(pathPattern), id);
    // An empty return means the error is already set; the caller must stop and send nothing.
    if (path.isEmpty())
        failAction(api_path::unusableIdText());
    return path;
}

void PagedController::fetchProofAt(const QString &id, const QString &pathPattern)
{
    const QString path = api_path::withId(pathPattern, id);
    if (path.isEmpty()) {
        // An unusable id ends here as a failed fetch, with no request sent and the row's guard
        // untouched.
        setProof(id, {{QStringLiteral("loading"), false}, {QStringLiteral("error"), proofFailedText()}});
        return;
    }
    // Empties the error of an earlier try; the success patch below does not write that key and
    // relies on this.
    setProof(id, {{QStringLiteral("loading"), true}, {QStringLiteral("error"), QString()}});
    ApiReply *reply = api()->get(path, QUrlQuery());
    auto apply = [this, id](const ApiResult &result) {
        if (result.ok) {
            const QJsonObject data = result.data.toObject();
            // Data without a text url stores an empty one, which markProofSeen() treats as no
            // link.
            setProof(id, {{QStringLiteral("loading"), false},
                          {QStringLiteral("viewed"), true},
                          {QStringLiteral("url"), data.value(QStringLiteral("url")).toString()},
                          {QStringLiteral("contentType"), data.value(QStringLiteral("content_type")).toString()},
                          {QStringLiteral("fileName"), data.value(QStringLiteral("file_name")).toString()}});
        } else {
            const QString error = result.error.isEmpty() ? proofFailedText() : result.error;
            setProof(id, {{QStringLiteral("loading"), false}, {QStringLiteral("error"), error}});
        }
    };
    // The session first: the row's guard is read only while it holds. Each
    // fetch replaces the row's earlier ones: only the latest link lands.
    ReplyGuard &link = m_proofLinks[id];
    connect(reply, &ApiReply::finished, this,
            session().whileCurrent(session().current(), link.whileCurrent(link.next(), std::move(apply))));
}

void PagedController::markProofSeen(const QString &id)
{
    const QVariantMap entry = m_proofs.value(id).toMap();
    // Without a link there is nothing to have seen, and a second call for the same row emits no
    // signal.
    if (entry.value(QStringLiteral("url")).toString().isEmpty() || entry.value(QStringLiteral("seen")).toBool())
        return;
    setProof(id, {{QStringLiteral("seen"), true}});
}

void PagedController::forgetProof(const QString &id)
{
    // The guard is ended but kept in the map, so a reply still on its way finds its serial
    // outdated and cannot bring the entry back.
    m_proofLinks[id].endSession();
    if (m_proofs.remove(id) > 0)
        emit proofsChanged();
}

void PagedController::setProof(const QString &id, const QVariantMap &patch)
{
    // Merges the patch into the row's entry: keys it lacks keep their values. During a second
    // fetch the earlier url therefore stays beside loading = true, and it also survives a failure.
    QVariantMap entry = m_proofs.value(id).toMap();
    for (auto it = patch.constBegin(); it != patch.constEnd(); ++it)
        entry.insert(it.key(), it.value());
    m_proofs.insert(id, entry);
    emit proofsChanged();
}

} // namespace brivel
