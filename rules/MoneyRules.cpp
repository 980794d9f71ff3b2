/*
 * Holds the rules for refunds, payment methods, payout periods and proofs of payment. The
 * functions keep no changing state: they work from their arguments and constant tables, except for
 * the todayInBookingZone overload that reads the clock. settleCheck judges a settlement as a whole
 * and uses settlementAmountText to test the amount in its written form, so the two must keep the
 * same rounding.
 */
#include "rules/MoneyRules.h"

#include "rules/RulesDetail.h"
#include "rules/BookingTime.h"
#include "rules/Locales.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <utility>

namespace brivel::money_rules {

using rules_detail::CodeBadge;
using rules_detail::lookupBadge;

QVariantMap refundStatus(const QString &status)
{
    static constexpr CodeBadge table[] = {
        {"pending", "You owe this", "amber"},
        {"completed", "Refunded", "green"},
        {"declined", "Declined", "red"},
        {"not_required", "No refund due", "gray"},
        {"failed", "With Velmora", "purple"},
    };
    return lookupBadge(table, status, status);
}

QString methodKindLabel(const QString &kind)
{
    static constexpr std::pair<const char *, const char *> table[] = {
        {"gcash", "GCash"},
        {"maya", "Maya"},
        {"bank_transfer", "Bank transfer"},
        {"other", "Other"},
    };
    for (const auto &row : table) {
        if (kind == QLatin1String(row.first))
            return QLatin1String(row.second);
    }
    // An unknown kind is shown as its own code rather than left blank.
    return kind;
}

bool channelActive(const QVariantMap &method)
{
    const QVariant active = method.value(QStringLiteral("is_active"));
    // The type is tested first because toBool alone would also accept the number 1 or the text
    // "true". A missing member has no Bool type and counts as inactive.
    return active.typeId() == QMetaType::Bool && active.toBool();
}

QString todayInBookingZone(const QDateTime &now)
{
    // The day is read after the conversion: at 2025-03-05T17:00:00Z it is already 2025-03-06 in
    // the booking zone.
    return now.toTimeZone(booking_time::zone()).date().toString(Qt::ISODate);
}

QString todayInBookingZone()
{
    return todayInBookingZone(QDateTime::currentDateTimeUtc());
}

QString payoutPeriod(const QString &start, const QString &end)
{
    static const QString dash = QStringLiteral(" \u2013 ");
    const QDate from = QDate::fromString(start, Qt::ISODate);
    const QDate to = QDate::fromString(end, Qt::ISODate);
    // One unreadable date is enough to show both texts as sent, so nothing is lost.
    if (!from.isValid() || !to.isValid())
        return start + dash + end;

    const QLocale &uk = locales::ukEnglish();
    const QString full = QStringLiteral("d MMM yyyy");
    if (from == to)
        return uk.toString(from, full);
    // The cases run from the most to the least that both dates share, and what is shared is
    // written once: "1–15 Mar 2025", then "28 Feb – 5 Mar 2025", then "30 Dec 2024 – 5 Jan 2025".
    if (from.year() == to.year() && from.month() == to.month())
        return QStringLiteral("%1\u2013%2").arg(from.day()).arg(uk.toString(to, full));
    if (from.year() == to.year())
        return uk.toString(from, QStringLiteral("d MMM")) + dash + uk.toString(to, full);
    return uk.toString(from, full) + dash + uk.toString(to, full);
}

QVariantMap settleCheck(double policyAmount, double amountPaid, const QString &amountText,
                        const QString &methodId, const QString &reference, const QString &sentOn,
                        bool hasProof, const QString &varianceNote, bool acknowledged)
{
    bool read = false;
    // Read in the C locale whatever the computer uses, so "1500.50" is read but "1,500" is not. An
    // amount of 0.004 is read too, yet is written "0.00" and so fails the check below.
    const double amount = amountText.trimmed().toDouble(&read);
    // At least a centavo as sent: an amount that rounds to nothing is none.
    const bool valid = read && std::isfinite(amount) && amount > 0
        && QLocale::c().toDouble(settlementAmountText(amount)) >= 0.01;

    // These stay false for an invalid amount, so the result then reports neither a variance nor an
    // overpayment, and sending is barred.
    bool variance = false;
    bool overpaid = false;
    bool canSend = false;
    if (valid) {
        // Centavos compared as whole numbers, rounded half away from zero.
        // Compared as rounded doubles, which agree with 64-bit integers for
        // every amount that fits one and stay sound beyond.
        variance = std::round(amount * 100.0) != std::round(policyAmount * 100.0);
        // Both limits must be passed. With a policy amount of 1000 and 1500 paid, 1200 is a
        // variance that needs a note, while 1600 is overpaid and cannot be sent even with one.
        overpaid = amount > policyAmount && amount > amountPaid;
        canSend = !overpaid && !methodId.isEmpty() && !reference.trimmed().isEmpty()
            && !sentOn.isEmpty() && hasProof && acknowledged
            && (!variance || !varianceNote.trimmed().isEmpty());
    }
    return QVariantMap{
        {QStringLiteral("valid"), valid},
        {QStringLiteral("amount"), valid ? amount : 0.0},
        {QStringLiteral("variance"), variance},
        {QStringLiteral("overpaid"), overpaid},
        {QStringLiteral("canSend"), canSend},
    };
}

QString settlementAmountText(double amount)
{
    return QString::number(amount, 'f', 2);
}

namespace {

// The endings of an accepted proof, with the type each is sent as.
constexpr std::pair<const char *, const char *> kProofTypes[] = {
    {".jpg", "image/jpeg"},   {".jpeg", "image/jpeg"}, {".png", "image/png"},
    {".webp", "image/webp"},  {".heic", "image/heic"}, {".heif", "image/heic"},
    {".pdf", "application/pdf"},
};

} // namespace

QString proofContentType(const QString &fileName)
{
    const QString lower = fileName.toLower();
    for (const auto &t : kProofTypes) {
        // The leading dot is part of the match, and the name is already in lower case, so
        // "SCAN.PDF" is accepted while "scanpdf" is not.
        if (lower.endsWith(QLatin1String(t.first)))
            return QLatin1String(t.second);
    }
    return {};
}

QStringList proofExtensions()
{
    QStringList out;
    for (const auto &t : kProofTypes)
        out << QString::fromLatin1(t.first + 1);
    return out;
}

// Reads blanks, one optional sign and then digits, and ignores whatever follows: " 12 pax" gives
// 12. Text without a digit in that place gives 0, which a caller cannot tell from a written 0.
int leadingWholeNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // Accumulated in 64 bits and stopped at the first digit past int's
    // range, so no length of digits can overflow.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    for (; i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        // The value is below the limit before each step, so multiplying by ten and adding a digit
        // stays far inside 64 bits.
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    // The limit is 2147483648, one more than int's maximum and exactly the size of its minimum. So
    // "-2147483648" is returned exactly, while "2147483648" is brought down to 2147483647.
    if (negative)
        return int(qMax(-value, qint64(std::numeric_limits<int>::min())));
    return int(qMin(value, qint64(std::numeric_limits<int>::max())));
}

} // namespace brivel::money_rules
