#pragma once

#include <functional>

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrlQuery>
#include <QVariantList>
#include <QVariantMap>

#include "api/ApiResult.h"
#include "api/ReplyGuard.h"
#include "controllers/SessionOwned.h"

namespace brivel {

class ApiClient;
class ApiReply;

// The shared engine of the console's paged, tabbed server lists: current tab
// and page, the decorated rows of that page, a stale-reply guard, the
// 60-second poll while the list's page exists, one row action at a time, and
// the short-lived proof links of the rows.
class PagedController : public QObject, public SessionOwned
{
    Q_OBJECT
    Q_PROPERTY(QString tab READ tab NOTIFY tabChanged)
    Q_PROPERTY(int page READ page NOTIFY listChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY listChanged)
    Q_PROPERTY(int total READ total NOTIFY listChanged)
    Q_PROPERTY(QVariantList items READ items NOTIFY listChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY listChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString busyId READ busyId NOTIFY busyChanged)
    Q_PROPERTY(QString actionError READ actionError NOTIFY busyChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(QVariantMap proofs READ proofs NOTIFY proofsChanged)

public:
    static constexpr int kPageSize = 20;
    static constexpr int kPollMs = 60000;

    using SuccessHandler = std::function<void(const ApiResult &)>;
    using CallFactory = std::function<ApiReply *()>;

    PagedController(ApiClient *api, const QString &defaultTab, QObject *parent = nullptr);
    ~PagedController() override;

    QString tab() const { return m_tab; }
    int page() const { return m_page; }
    int totalPages() const { return m_totalPages; }
    int total() const { return m_total; }
    QVariantList items() const { return m_items; }
    // Whether the rows, total and pages on show were loaded for the tab on
    // show in this session: false from a change of tab until that tab's first
    // successful load, and after reset(). While it is false a page shows no
    // count and no empty state, only the error with "Try again" (refresh()).
    bool loaded() const { return m_hasShown && m_shownTab == m_tab; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    QString busyId() const { return m_busyId; }
    QString actionError() const { return m_actionError; }
    QString notice() const { return m_notice; }
    QVariantMap proofs() const { return m_proofs; }

    Q_INVOKABLE void activate();
    Q_INVOKABLE void deactivate();
    Q_INVOKABLE void setTab(const QString &tab);
    Q_INVOKABLE void setPage(int page);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void clearNotice();
    Q_INVOKABLE void clearActionError();

    // Forgets everything of the signed-in account: rows, totals, texts, proof
    // links, the running action, the poll, and the tab and page (back to the
    // defaults). Replies still out for the old session are dropped when they
    // arrive.
    void reset() override;

    // For tests: the poll interval (60 s by default).
    void setPollInterval(int ms) { m_pollTimer.setInterval(ms); }
    bool polling() const { return m_pollTimer.isActive(); }

signals:
    void tabChanged();
    void listChanged();
    void loadingChanged();
    void errorChanged();
    void busyChanged();
    void noticeChanged();
    void proofsChanged();
    void mutated();

protected:
    virtual QString endpoint() const = 0;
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
    void setNotice(const QString &text);
    // Fetches a fresh proof link of row `id` from `pathPattern` with its "%1"
    // replaced by the id (api_path::withId); an unusable id sends nothing.
    void fetchProofAt(const QString &id, const QString &pathPattern);
    void forgetProof(const QString &id);

    ApiClient *api() const { return m_api; }

private:
    void load(bool afterAction = false);
    void applyPage(ReplyGuard::Serial serial, bool afterAction, const ApiResult &result);
    void setLoading(bool loading);
    void setError(const QString &error);
    void setProof(const QString &id, const QVariantMap &patch);
    void showFailure();

    ApiClient *m_api;
    QTimer m_pollTimer;
    const QString m_defaultTab;
    QString m_tab;
    // What the rows on show were loaded for: nothing yet, or a tab and page.
    bool m_hasShown = false;
    QString m_shownTab;
    int m_shownPage = 1;
    int m_page = 1;
    int m_totalPages = 1;
    int m_total = 0;
    QVariantList m_items;
    bool m_loading = false;
    QString m_error;
    QString m_busyId;
    QString m_actionError;
    QString m_notice;
    QVariantMap m_proofs;

    // The newest list load alone is applied.
    ReplyGuard m_pageLoads;
    // Ended by reset(): no reply of an earlier session lands.
    ReplyGuard m_session;
    // Per row, ended by forgetProof(): a link that lands after its row's proof
    // state was dropped does not bring the state back.
    QHash<QString, ReplyGuard> m_proofLinks;
};

} // namespace brivel
