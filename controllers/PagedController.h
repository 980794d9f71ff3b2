#pragma once

#include <functional>
#include <map>

#include <QJsonObject>
#include <QString>
#include <QUrlQuery>
#include <QVariantList>
#include <QVariantMap>

#include "api/ApiResult.h"
#include "api/ReplyGuard.h"
#include "controllers/ListController.h"

namespace brivel {

class ApiClient;
class ApiReply;

// The shared engine of the console's paged, tabbed server lists: the list
// state and rules of ListController by tab, the decorated rows of the page,
// one row action at a time with its error, and the short-lived proof links
// of the rows.
class PagedController : public ListController
{
    Q_OBJECT
    Q_PROPERTY(QString tab READ tab NOTIFY tabChanged)
    Q_PROPERTY(QVariantList items READ items NOTIFY listChanged)
    Q_PROPERTY(QString actionError READ actionError NOTIFY busyChanged)
    Q_PROPERTY(QVariantMap proofs READ proofs NOTIFY proofsChanged)

public:
    using SuccessHandler = std::function<void(const ApiResult &)>;
    using CallFactory = std::function<ApiReply *()>;

    PagedController(ApiClient *api, const QString &defaultTab, QObject *parent = nullptr);
    ~PagedController() override;

    QString tab() const { return filter(); }
    QVariantList items() const { return shown(); }
    QString actionError() const { return action().error(); }
    QVariantMap proofs() const { return m_proofs; }

    Q_INVOKABLE void setTab(const QString &tab);
    Q_INVOKABLE void clearActionError();
    // The proof of row `id` was seen: its image showed, or its file was
    // handed to the browser. A fetched link alone ("viewed") is not seen: the
    // image may still fail to load. Only a row whose link has landed counts;
    // its proof state then keeps "seen" until the row's proof is forgotten.
    Q_INVOKABLE void markProofSeen(const QString &id);

    // Also forgets the proof links.
    void reset() override;

signals:
    void tabChanged();
    void proofsChanged();

protected:
    virtual void addQuery(QUrlQuery &query) const = 0;
    virtual bool validTab(const QString &tab) const = 0;
    virtual QVariantMap decorateRow(const QVariantMap &row) const;

    void act(const QString &key, const QString &path, const QJsonObject &body, SuccessHandler onSuccess);
    void actWith(const QString &key, CallFactory factory, SuccessHandler onSuccess);
    void failAction(const QString &message);
    // The path of an action on record `id`: `pathPattern` with its "%1"
    // replaced by the id (api_path::withId). Empty for an id that cannot name
    // a record, with that said through failAction(); nothing is to be sent.
    QString actionPath(const char *pathPattern, const QString &id);
    // Fetches a fresh proof link of row `id` from `pathPattern` with its "%1"
    // replaced by the id (api_path::withId); an unusable id sends nothing.
    void fetchProofAt(const QString &id, const QString &pathPattern);
    void forgetProof(const QString &id);

private:
    QUrlQuery pageQuery() const override;
    QVariantList present(const QList<QVariantMap> &rows) const override;
    void filterChanged() override { emit tabChanged(); }
    void setProof(const QString &id, const QVariantMap &patch);

    QVariantMap m_proofs;
    // Per row: each fetch takes the row's next serial, so only its latest
    // fetch lands, and forgetProof() ends them all, so a link that lands
    // after its row's proof state was dropped does not bring the state back.
    // A map, whose entries stay where they are: a link's answer reads its
    // row's guard (only while the session holds; reset() ends it before it
    // empties the map).
    std::map<QString, ReplyGuard> m_proofLinks;
};

} // namespace brivel
