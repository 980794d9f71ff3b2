/*
 * Holds the revenue figures, payment channels, payment terms and verification state of an account,
 * and sends the saving of terms and the removal of channels. Each of the four loads has its own
 * ReplyGuard, so a newer load replaces only its own kind, and reset() ends them all. Saving and
 * removing share one OneAction, so they never overlap; a success emits mutated() and loads the
 * affected part again. busyChanged announces the form errors as well as the running action.
 */
#include "controllers/MoneyController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include "api/ApiClient.h"
#include "api/ApiPath.h"
#include "rules/Display.h"
#include "rules/MoneyRules.h"
#include "rules/Record.h"

#include <QJsonValue>

namespace brivel {

namespace {

const QString kPeso = QStringLiteral("PHP");

// One revenue figure as money text, or a dash for a value that is no figure.
QString figure(const QVariantMap &data, const char *key)
{
    return display::moneyAt(data, key, kPeso);
}

// Data that is no array gives an empty list, and an element that is no object gives an empty map,
// so the number of entries is kept.
QVariantList listOf(const QJsonValue &data)
{
    QVariantList out;
    const QJsonArray array = data.toArray();
    out.reserve(array.size());
    for (const QJsonValue &element : array)
        out.append(element.toObject().toVariantMap());
    return out;
}

// Whether a terms answer holds the terms the form saves over: an object
// whose payment_window_hours is a whole number and whose
// payment_instructions and cancellation_policy are texts (empty text is a
// text). Anything less (no data, not an object, a member missing, null or of
// another type) holds nothing that may be saved over.
bool holdsTerms(const QJsonValue &data)
{
    if (!data.isObject())
        return false;
    const QJsonObject terms = data.toObject();
    // A member reads as the same count whatever the fallback only when it
    // is a whole number.
    const QVariant hours = terms.value(QLatin1String("payment_window_hours")).toVariant();
    // Reading twice with different fallbacks exposes a bad value: 24 gives 24 both times, while a
    // missing member gives 0 and then 1, so the two differ.
    return record::count(hours, 0) == record::count(hours, 1)
        && terms.value(QLatin1String("payment_instructions")).isString()
        && terms.value(QLatin1String("cancellation_policy")).isString();
}

QString noTermsText()
{
    return QStringLiteral("The answer held no payment terms.");
}

QString hiddenText()
{
    return QStringLiteral("Hidden from customers. It has past payments, so it is kept for your records.");
}

} // namespace

MoneyController::MoneyController(ApiClient *api, QObject *parent)
    : QObject(parent), m_api(api), m_action(this, [this] { emit busyChanged(); })
{
}

MoneyController::~MoneyController() = default;

// Counted from m_methods on each call, so there is no stored count to keep in step when the
// channels are loaded again or cleared.
int MoneyController::activeMethods() const
{
    int count = 0;
    for (const QVariant &method : m_methods) {
        if (channelActive(record::map(method)))
            ++count;
    }
    return count;
}

bool MoneyController::channelActive(const QVariantMap &method)
{
    return money_rules::channelActive(method);
}

QString MoneyController::kindLabel(const QString &kind)
{
    return money_rules::methodKindLabel(kind);
}

int MoneyController::wholeNumber(const QString &text)
{
    return money_rules::leadingWholeNumber(text);
}

void MoneyController::setNotice(const QString &text)
{
    // Emitted even for the same text, so a second identical refusal is announced again.
    m_notice = text;
    emit noticeChanged();
}

void MoneyController::reset()
{
    // The action and the loads are ended before anything is cleared; otherwise a late reply could
    // put the former account's data back.
    m_action.reset();
    m_revenueLoads.endSession();
    m_methodLoads.endSession();
    m_settingsLoads.endSession();
    m_verificationLoads.endSession();

    m_revenue.clear();
    m_revenueFailed = false;
    emit revenueChanged();
    // The revenue's loading flag has a signal of its own, emitted only if a load was running; the
    // flags of channels and terms travel with methodsChanged and settingsChanged.
    if (m_revenueLoading) {
        m_revenueLoading = false;
        emit revenueLoadingChanged();
    }
    m_methods.clear();
    m_methodsLoading = false;
    m_methodsLoaded = false;
    m_methodsError.clear();
    emit methodsChanged();
    m_settings.clear();
    m_settingsLoading = false;
    m_settingsLoaded = false;
    m_settingsLoadError.clear();
    emit settingsChanged();
    m_blocked = false;
    m_reviewPending = false;
    emit verificationChanged();
    m_formError.clear();
    m_identityRequired = false;
    m_settingsError.clear();
    emit busyChanged();
    setNotice(QString());
}

// ---- revenue ---------------------------------------------------------------

void MoneyController::loadRevenue()
{
    const ReplyGuard::Serial serial = m_revenueLoads.next();
    // A load started while another is out finds the flag already set, so the signal is not
    // repeated; the newest reply clears it.
    if (!m_revenueLoading) {
        m_revenueLoading = true;
        emit revenueLoadingChanged();
    }
    ApiReply *reply = m_api->get(QString::fromLatin1(kRevenuePath), QUrlQuery());
    connect(reply, &ApiReply::finished, this, m_revenueLoads.whileCurrent(serial, [this](const ApiResult &result) {
        m_revenueLoading = false;
        m_revenueFailed = !result.ok;
        if (result.ok) {
            const QVariantMap data = record::map(result.data.toVariant());
            // The figures are replaced only on success. After a failure the earlier ones stay,
            // with m_revenueFailed set beside them.
            m_revenue = QVariantMap{
                {QStringLiteral("totalPaid"), figure(data, "total_paid")},
                {QStringLiteral("collectedDirect"), figure(data, "collected_direct")},
                {QStringLiteral("totalPayouts"), figure(data, "total_payouts")},
                {QStringLiteral("pendingPayout"), figure(data, "pending_payout")},
            };
        }
        // Both signals come after the flags and figures are set, so a handler of either one reads
        // the finished state.
        emit revenueLoadingChanged();
        emit revenueChanged();
    }));
}

// ---- the setup load --------------------------------------------------------

void MoneyController::loadSetup()
{
    // The three requests go out together and none waits for another, so their replies may land in
    // any order and one can fail alone.
    loadMethods();
    loadSettings();
    const ReplyGuard::Serial serial = m_verificationLoads.next();
    ApiReply *reply = m_api->get(QString::fromLatin1(kVerificationPath), QUrlQuery());
    connect(reply, &ApiReply::finished, this,
            m_verificationLoads.whileCurrent(serial, [this](const ApiResult &result) { applyVerification(result); }));
}

void MoneyController::loadMethods()
{
    const ReplyGuard::Serial serial = m_methodLoads.next();
    m_methodsLoading = true;
    emit methodsChanged();
    ApiReply *reply = m_api->get(QString::fromLatin1(kMethodsPath), QUrlQuery());
    connect(reply, &ApiReply::finished, this, m_methodLoads.whileCurrent(serial, [this](const ApiResult &result) {
        m_methodsLoading = false;
        if (result.ok) {
            m_methods = listOf(result.data);
            m_methodsLoaded = true;
            m_methodsError.clear();
        } else {
            // The channels already held and m_methodsLoaded stay as they are, so a failed reload
            // adds an error without emptying the list.
            m_methodsError = result.error;
        }
        emit methodsChanged();
    }));
}

void MoneyController::loadSettings()
{
    requestSettings(true);
}

// Both kinds of load share one guard, so the reload after a save also replaces a setup load still
// out. Only a setup load raises the loading flag.
void MoneyController::requestSettings(bool setupLoad)
{
    const ReplyGuard::Serial serial = m_settingsLoads.next();
    if (setupLoad) {
        m_settingsLoading = true;
        emit settingsChanged();
    }
    ApiReply *reply = m_api->get(QString::fromLatin1(kSettingsPath), QUrlQuery());
    connect(reply, &ApiReply::finished, this,
            m_settingsLoads.whileCurrent(serial, [this, setupLoad](const ApiResult &r) { applySettings(setupLoad, r); }));
}

void MoneyController::applySettings(bool setupLoad, const ApiResult &result)
{
    // A reload after a save may have replaced a setup load still out: it
    // ends that load's flag as well.
    const bool wasLoading = m_settingsLoading;
    m_settingsLoading = false;
    // A success that holds no terms is a load that failed: nothing is taken
    // from it, and a form that saves over the stored terms stays disabled.
    const bool held = result.ok && holdsTerms(result.data);
    if (held) {
        m_settings = result.data.toObject().toVariantMap();
        // A later failed load does not clear this, so terms once held can still be edited and
        // saved.
        m_settingsLoaded = true;
        m_settingsLoadError.clear();
    } else if (setupLoad || wasLoading) {
        m_settingsLoadError = result.ok ? noTermsText() : result.error;
    } else {
        return;   // a failed reload after a save keeps what is held, silently
    }
    emit settingsChanged();
}

void MoneyController::applyVerification(const ApiResult &result)
{
    // A failed check keeps the last known state and shows no error.
    if (!result.ok)
        return;
    const QJsonObject data = result.data.toObject();
    const bool required = data.value(QStringLiteral("required")).toBool(false);
    const bool verified = data.value(QStringLiteral("verified")).toBool(false);
    // A missing or non-boolean member reads as false: "required" true without "verified" blocks,
    // while an answer without "required" does not.
    m_blocked = required && !verified;
    const QJsonObject current = data.value(QStringLiteral("current")).toObject();
    // Without a "current" object the status reads as empty text, which is not "pending".
    m_reviewPending = current.value(QStringLiteral("status")).toString() == QLatin1String("pending");
    emit verificationChanged();
}

// ---- the payment terms -----------------------------------------------------

void MoneyController::saveSettings(int windowHours, const QString &instructions, const QString &policy)
{
    if (m_action.running())
        return;
    // The first check that fails gives the text. Unloaded terms come first because the request
    // carries all three members, so saving a blank form would overwrite the stored texts. The text
    // limits count UTF-8 bytes, not characters: "é" takes two.
    QString refusal;
    if (!m_settingsLoaded)
        refusal = QStringLiteral("Your saved payment terms haven't loaded yet, so nothing was saved. "
                                 "Load them first, then make your changes.");
    else if (windowHours <= 0)
        refusal = QStringLiteral("Give customers at least an hour");
    else if (windowHours > kMaxWindowHours)
        refusal = QStringLiteral("That's more than 30 days");
    else if (display::utf8Length(instructions.trimmed()) > kInstructionsBytes
             || display::utf8Length(policy.trimmed()) > kPolicyBytes)
        refusal = QStringLiteral("instructions and policy text are too long");
    if (!refusal.isEmpty()) {
        // A refused save sends no request; the form learns of it through busyChanged, as it does
        // of a failed one.
        m_settingsError = refusal;
        emit busyChanged();
        return;
    }

    m_settingsError.clear();
    const QJsonObject body{{QStringLiteral("payment_window_hours"), windowHours},
                           {QStringLiteral("payment_instructions"), instructions},
                           {QStringLiteral("cancellation_policy"), policy}};
    ApiClient *client = m_api;
    // The request captures the client and the finished body by value, so later edits in the form
    // cannot alter what is sent. Of the two callbacks, the last stores the error in time for
    // busyChanged, and the other runs after it.
    m_action.run(
        QStringLiteral("settings"), [client, body] { return client->put(QString::fromLatin1(kSettingsPath), body); },
        [this](const ApiResult &result) {   // after busyChanged
            if (!result.ok)
                return;
            emit settingsSaved();
            emit mutated();
            // m_settings still holds the terms from before the save until this reload lands; if it
            // fails, they stay.
            requestSettings(false);
        },
        [this](const ApiResult &result) {   // shown with busyChanged
            // An error without text gets a general one, so a failed save never looks like a
            // success.
            if (!result.ok)
                m_settingsError = result.error.isEmpty() ? QStringLiteral("Could not save your payment settings.")
                                                         : result.error;
        });
}

// ---- removing a channel ----------------------------------------------------

void MoneyController::deleteMethod(const QString &id)
{
    if (m_action.running())
        return;
    const QString path = api_path::withId(QString::fromLatin1(kMethodPath), id);
    if (path.isEmpty()) {
        // An empty id would remove from the collection itself.
        setNotice(api_path::unusableIdText());
        return;
    }
    ApiClient *client = m_api;
    // The id serves as the action's key, which ties the running removal to its channel.
    m_action.run(id, [client, path] { return client->del(path); }, [this](const ApiResult &result) {
        if (!result.ok) {
            setNotice(result.error.isEmpty() ? QStringLiteral("Could not remove this channel.") : result.error);
            return;
        }
        // The answer's message alone tells a hidden channel from a removed one. The match is
        // case-sensitive and finds "hidden" anywhere in the text.
        setNotice(result.message.contains(QLatin1String("hidden")) ? hiddenText()
                                                                   : QStringLiteral("Channel removed."));
        // Loaded again in both cases, so the list comes from the server and is not edited here; a
        // failed removal returns earlier and leaves it alone.
        loadMethods();
        emit mutated();
    });
}

void MoneyController::clearFormError()
{
    m_formError.clear();
    m_settingsError.clear();
    m_identityRequired = false;
    // The form errors and the identity flag have no signal of their own here, so busyChanged is
    // emitted although no action has started or ended.
    emit busyChanged();
}

void MoneyController::clearNotice()
{
    setNotice(QString());
}

} // namespace brivel
