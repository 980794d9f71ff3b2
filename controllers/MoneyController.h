#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "api/ReplyGuard.h"
#include "controllers/OneAction.h"
#include "controllers/SessionOwned.h"

namespace brivel {

class ApiClient;
struct ApiResult;

// The owner's money pages other than refunds and payouts: the revenue
// summary, the payment channels customers pay into, the payment terms they
// agree to, and the platform's identity gate in front of the channels.
//
// Everything shown is the server's: channels and terms are kept whole as they
// arrive, and only the revenue figures become money texts. Loads have no
// activation and no timer; the pages ask for them when they are created. One
// action runs at a time (OneAction: a channel save, a channel removal, a
// terms save), shown as `busy`; a call of any of them while it runs is
// dropped.
//
// Each load is applied only while it is the newest of its kind, and a reset
// (the end of the session) drops every reply still on its way.
//
// The channel rules and the saving of a channel are in PaymentChannels.cpp.
class MoneyController : public QObject, public SessionOwned
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap revenue READ revenue NOTIFY revenueChanged)
    Q_PROPERTY(bool revenueFailed READ revenueFailed NOTIFY revenueChanged)
    Q_PROPERTY(bool revenueLoading READ revenueLoading NOTIFY revenueLoadingChanged)
    Q_PROPERTY(QVariantList methods READ methods NOTIFY methodsChanged)
    Q_PROPERTY(bool methodsLoading READ methodsLoading NOTIFY methodsChanged)
    Q_PROPERTY(bool methodsLoaded READ methodsLoaded NOTIFY methodsChanged)
    Q_PROPERTY(QString methodsError READ methodsError NOTIFY methodsChanged)
    Q_PROPERTY(int activeMethods READ activeMethods NOTIFY methodsChanged)
    Q_PROPERTY(QVariantMap settings READ settings NOTIFY settingsChanged)
    Q_PROPERTY(bool settingsLoading READ settingsLoading NOTIFY settingsChanged)
    Q_PROPERTY(bool settingsLoaded READ settingsLoaded NOTIFY settingsChanged)
    Q_PROPERTY(QString settingsLoadError READ settingsLoadError NOTIFY settingsChanged)
    Q_PROPERTY(bool blocked READ blocked NOTIFY verificationChanged)
    Q_PROPERTY(bool reviewPending READ reviewPending NOTIFY verificationChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString formError READ formError NOTIFY busyChanged)
    Q_PROPERTY(bool identityRequired READ identityRequired NOTIFY busyChanged)
    Q_PROPERTY(QString settingsError READ settingsError NOTIFY busyChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    // The revenue figures (also the dashboard's) and the venue's payment
    // channels (also the refunds' "Sent from" choice).
    static constexpr char kRevenuePath[] = "/tenant/revenue";
    static constexpr char kMethodsPath[] = "/tenant/payment-methods";
    // One channel ("%1": its id, see api_path::withId): PUT edits, DELETE removes.
    static constexpr char kMethodPath[] = "/tenant/payment-methods/%1";
    static constexpr char kSettingsPath[] = "/tenant/payment-settings";
    static constexpr char kVerificationPath[] = "/tenant/verification";

    // The platform's refusal of a channel save until the venue's identity
    // has been verified.
    static constexpr char kIdentityCode[] = "identity_verification_required";

    // The payment terms' limits, as the platform keeps them.
    static constexpr int kMaxWindowHours = 720;
    static constexpr int kInstructionsBytes = 2000;
    static constexpr int kPolicyBytes = 4000;
    // A channel's own instructions, cut to this many UTF-8 bytes when sent.
    static constexpr int kMethodInstructionsBytes = 1000;

    explicit MoneyController(ApiClient *api, QObject *parent = nullptr);
    ~MoneyController() override;

    // The four revenue figures as money texts: totalPaid, collectedDirect,
    // totalPayouts and pendingPayout; empty before the first successful load.
    QVariantMap revenue() const { return m_revenue; }
    bool revenueFailed() const { return m_revenueFailed; }
    bool revenueLoading() const { return m_revenueLoading; }

    // The channels of the last successful load, whole, in the server's order.
    QVariantList methods() const { return m_methods; }
    bool methodsLoading() const { return m_methodsLoading; }
    // Whether a channel load has succeeded in this session: until then an
    // empty list is not known to be empty, and no "no channels" state shows.
    bool methodsLoaded() const { return m_methodsLoaded; }
    // The text of the last failed channel load; emptied by a successful one.
    QString methodsError() const { return m_methodsError; }
    // The channels shown to customers (channelActive()).
    int activeMethods() const;

    // The payment terms of the last load that held them, whole.
    QVariantMap settings() const { return m_settings; }
    bool settingsLoading() const { return m_settingsLoading; }
    // Whether an answer in this session has held the terms: an object whose
    // payment_window_hours is a whole number and whose payment_instructions
    // and cancellation_policy are texts. Until then they cannot be saved, so
    // that the form's defaults never replace the stored terms; a success
    // without them (no data, another shape) is taken as a failed load.
    bool settingsLoaded() const { return m_settingsLoaded; }
    // The text of the last failed terms load; emptied by a successful one.
    QString settingsLoadError() const { return m_settingsLoadError; }

    bool blocked() const { return m_blocked; }
    bool reviewPending() const { return m_reviewPending; }

    bool busy() const { return m_action.running(); }
    QString formError() const { return m_formError; }
    bool identityRequired() const { return m_identityRequired; }
    QString settingsError() const { return m_settingsError; }
    QString notice() const { return m_notice; }

    // "" when the channel form passes every rule, else the first failing
    // rule's message (PaymentChannels.cpp).
    Q_INVOKABLE static QString validateMethod(const QVariantMap &form);
    // The channel kind in words ("gcash" gives "GCash"); any other kind unchanged.
    Q_INVOKABLE static QString kindLabel(const QString &kind);
    // Whether a channel of `methods` (or of Refunds.methods) is shown to
    // customers: its is_active is the boolean true; a channel without it is
    // hidden (money_rules::channelActive). The one reading for every page
    // and dialog that tells an active channel from a hidden one.
    Q_INVOKABLE static bool channelActive(const QVariantMap &method);
    // A whole number typed into a money form, read in base 10 and held to
    // int's range (money_rules::leadingWholeNumber).
    Q_INVOKABLE static int wholeNumber(const QString &text);

    // The request body of a channel: exactly the eight members the platform
    // takes, texts trimmed, the bank name only for a bank transfer.
    static QJsonObject methodBody(const QVariantMap &form);
    // A form's display order as an integer: a number truncated toward zero,
    // a text read by wholeNumber(), 0 when missing or not a number; always
    // within int's range.
    static int formInteger(const QVariant &value);

    // Forgets everything of the ended session and drops its replies.
    void reset() override;

public slots:
    // GET of the revenue figures.
    void loadRevenue();

public:
    // The channel list, the payment terms and the verification state, sent
    // in this order.
    Q_INVOKABLE void loadSetup();
    // Each part of the setup load alone, for a page's "Try again".
    Q_INVOKABLE void loadMethods();
    Q_INVOKABLE void loadSettings();

    // Adds a channel (empty id) or edits the channel with that id.
    Q_INVOKABLE void saveMethod(const QString &id, const QVariantMap &form);
    // Removes a channel; one with past payments is hidden by the platform.
    Q_INVOKABLE void deleteMethod(const QString &id);
    // Saves the payment terms: 1 to 720 hours, instructions and policy
    // within their byte limits (measured trimmed, sent as typed).
    Q_INVOKABLE void saveSettings(int windowHours, const QString &instructions, const QString &policy);

    // Empties formError and settingsError and resets identityRequired.
    Q_INVOKABLE void clearFormError();
    Q_INVOKABLE void clearNotice();

signals:
    void revenueChanged();
    void methodsChanged();
    void settingsChanged();
    void verificationChanged();
    void busyChanged();
    void noticeChanged();
    void methodSaved();
    void settingsSaved();
    void mutated();
    void revenueLoadingChanged();

private:
    void setNotice(const QString &text);
    // Sends GET of the terms; `setupLoad` raises settingsLoading and reports
    // a failure, a reload after a save does neither.
    void requestSettings(bool setupLoad);
    void applySettings(bool setupLoad, const ApiResult &result);
    void applyVerification(const ApiResult &result);

    ApiClient *m_api;
    QVariantMap m_revenue;
    bool m_revenueFailed = false;
    bool m_revenueLoading = false;
    QVariantList m_methods;
    bool m_methodsLoading = false;
    bool m_methodsLoaded = false;
    QString m_methodsError;
    QVariantMap m_settings;
    bool m_settingsLoading = false;
    bool m_settingsLoaded = false;
    QString m_settingsLoadError;
    bool m_blocked = false;
    bool m_reviewPending = false;
    QString m_formError;
    bool m_identityRequired = false;
    QString m_settingsError;
    QString m_notice;

    // The newest load of each kind alone is applied; reset() ends them all.
    ReplyGuard m_revenueLoads;
    ReplyGuard m_methodLoads;
    ReplyGuard m_settingsLoads;
    ReplyGuard m_verificationLoads;
    // The saves and the removal: ended by reset(), so a late answer of the
    // old session neither clears `busy` of the next one nor shows a text.
    OneAction m_action;
};

} // namespace brivel
