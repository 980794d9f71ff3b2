// The payment channel rules and the saving of a channel: the seven checks
// of the channel form, the request body, and the add or edit itself with
// the identity gate's refusal reported to the form.
#include "controllers/MoneyController.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <limits>

#include "api/ApiClient.h"
#include "api/ApiPath.h"
#include "rules/Display.h"
#include "rules/MoneyRules.h"

namespace brivel {

namespace {

const QString kBankTransfer = QStringLiteral("bank_transfer");

// The limits of rule 6, in UTF-16 code units of the trimmed texts, inclusive.
constexpr int kLabelMax = 120;
constexpr int kAccountNameMax = 255;
constexpr int kAccountNumberMax = 64;
constexpr int kBankNameMax = 255;
// Rule 7.
constexpr int kSortOrderMax = 999;
// Rule 5: a wallet's mobile number has more digits than this.
constexpr int kWalletDigitsMin = 7;

// A missing key gives an invalid variant whose toString() is empty, so an absent field and a blank
// one meet the same refusal in validateMethod().
QString text(const QVariantMap &form, const char *key)
{
    return form.value(QLatin1String(key)).toString();
}

QString trimmed(const QVariantMap &form, const char *key)
{
    return text(form, key).trimmed();
}

// QChar::isDigit() accepts the decimal digits of other scripts too. Rule 5 tests its ASCII-only
// pattern first, so there just 0 to 9 are counted: "+63 917-123" gives 8.
int decimalDigits(const QString &s)
{
    int digits = 0;
    for (const QChar c : s) {
        if (c.isDigit())
            ++digits;
    }
    return digits;
}

} // namespace

// Whole numbers pass as they are, other numeric types lose their fraction, text goes through
// leadingWholeNumber(), and anything else, a missing value included, is 0. validateMethod() and
// methodBody() both read the sort order through here, so the number checked is the number sent:
// 12.9 is checked and sent as 12.
int MoneyController::formInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong: {
        const double number = value.toDouble();
        // NaN compares false with both limits below and would reach the int conversion, which is
        // undefined for it. Infinity needs no such test, as the limits catch it.
        if (std::isnan(number))
            return 0;
        // Held to int's range before the conversion, so that nothing wraps.
        const double truncated = std::trunc(number);
        if (truncated >= double(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (truncated <= double(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        return int(truncated);
    }
    case QMetaType::QString:
        return money_rules::leadingWholeNumber(value.toString());
    default:
        return 0;
    }
}

// Returns the first refusal in rule order, or an empty string when the form may be sent. The kind
// itself is not checked, and the instructions are not refused for their length because
// methodBody() cuts them to fit.
QString MoneyController::validateMethod(const QVariantMap &form)
{
    // The closing "-" inside the brackets is a literal minus, and the anchors make the whole
    // number match. Being static, the pattern is built once.
    static const QRegularExpression allowed(QStringLiteral("^[0-9 +()-]+$"));

    const QString kind = text(form, "kind");
    const QString label = trimmed(form, "label");
    const QString accountName = trimmed(form, "account_name");
    const QString accountNumber = trimmed(form, "account_number");
    const QString bankName = trimmed(form, "bank_name");

    if (label.isEmpty())
        return QStringLiteral("Give this channel a name customers will recognise");
    if (accountName.isEmpty())
        return QStringLiteral("The name on the account is required");
    if (accountNumber.isEmpty())
        return QStringLiteral("The account or mobile number is required");
    if (kind == kBankTransfer && bankName.isEmpty())
        return QStringLiteral("Name the bank so customers pick the right one");
    // Both tests are needed, since the pattern alone would let "+()" through. Exactly seven digits
    // pass: "0917-123" is accepted, "0917-12" is refused.
    if ((kind == QLatin1String("gcash") || kind == QLatin1String("maya"))
        && (!allowed.match(accountNumber).hasMatch() || decimalDigits(accountNumber) < kWalletDigitsMin))
        return QStringLiteral("Use the mobile number of the account \u2014 digits, spaces, + and - only");
    if (label.size() > kLabelMax || accountName.size() > kAccountNameMax || accountNumber.size() > kAccountNumberMax
        || bankName.size() > kBankNameMax)
        return QStringLiteral("One of these is too long. Names stay under 120 characters, account numbers under 64.");
    // A missing sort order reads as 0 and passes. A huge one such as 5000000000 is held at int's
    // maximum and so refused, where a wrapped value might have landed inside the range.
    const int sortOrder = formInteger(form.value(QStringLiteral("sort_order")));
    if (sortOrder < 0 || sortOrder > kSortOrderMax)
        return QStringLiteral("sort order must be between 0 and 999");
    return QString();
}

// Expects a form that validateMethod() has passed, and trims the same fields in the same way. A
// bank name left over from an earlier choice of kind is sent as empty text unless the kind is a
// bank transfer.
QJsonObject MoneyController::methodBody(const QVariantMap &form)
{
    const QString kind = text(form, "kind");
    // When the key is absent this is invalid and would read as false, so the body tests for the
    // key and takes a channel without it as active.
    const QVariant active = form.value(QStringLiteral("is_active"));
    return QJsonObject{
        {QStringLiteral("kind"), kind},
        {QStringLiteral("label"), trimmed(form, "label")},
        {QStringLiteral("account_name"), trimmed(form, "account_name")},
        {QStringLiteral("account_number"), trimmed(form, "account_number")},
        {QStringLiteral("bank_name"), kind == kBankTransfer ? trimmed(form, "bank_name") : QString()},
        {QStringLiteral("instructions"), display::clampUtf8(trimmed(form, "instructions"), kMethodInstructionsBytes)},
        {QStringLiteral("is_active"), form.contains(QStringLiteral("is_active")) ? active.toBool() : true},
        {QStringLiteral("sort_order"), formInteger(form.value(QStringLiteral("sort_order")))},
    };
}

void MoneyController::saveMethod(const QString &id, const QVariantMap &form)
{
    // Tested before anything is written, so a second save leaves the form error and the identity
    // flag of the running one alone.
    if (m_action.running())
        return;
    const QString refusal = validateMethod(form);
    // Cleared ahead of the refusal below, so that an identity demand from an earlier save does not
    // stay up beside a plain form error.
    m_identityRequired = false;
    if (!refusal.isEmpty()) {
        m_formError = refusal;
        emit busyChanged();
        return;
    }
    // An empty id adds a channel; any other id must name one channel.
    const QString path = id.isEmpty() ? QString::fromLatin1(kMethodsPath)
                                      : api_path::withId(QString::fromLatin1(kMethodPath), id);
    if (path.isEmpty()) {
        m_formError = api_path::unusableIdText();
        emit busyChanged();
        return;
    }

    m_formError.clear();
    const QJsonObject body = methodBody(form);
    // The request lambda holds its own copies of the client pointer, path, body and mode, so it
    // does not depend on this function's locals or on the form changing later.
    ApiClient *client = m_api;
    const bool adding = id.isEmpty();
    // The handlers run in the reverse of their order here: the last one sets the error fields in
    // time for busyChanged, and the first one follows with the reload and the signals.
    m_action.run(
        id, [client, path, body, adding] { return adding ? client->post(path, body) : client->put(path, body); },
        [this](const ApiResult &result) {   // after busyChanged
            if (!result.ok)
                return;
            loadMethods();
            emit methodSaved();
            emit mutated();
        },
        [this](const ApiResult &result) {   // shown with busyChanged
            if (result.ok)
                return;
            m_formError = result.error.isEmpty() ? QStringLiteral("Could not save this channel.") : result.error;
            // Assigned on every failure, so one with another code leaves the flag false.
            m_identityRequired = result.code == QLatin1String(kIdentityCode);
        });
}

} // namespace brivel
