#include "controllers/PayoutsController.h"

#include <cmath>
#include <optional>

#include "rules/Display.h"
#include "rules/Record.h"
#include "rules/MoneyRules.h"
#include "rules/ReservationRules.h"

namespace brivel {

namespace {

const QString kAll = QStringLiteral("all");
const QString kCurrency = QStringLiteral("PHP");

// What stands where a figure or a reference cannot be shown.
QString noValue()
{
    return QStringLiteral("\u2014");
}

// The amount under `key`: 0 when the record has none (missing or null),
// nothing when what it has is not a number.
std::optional<double> amountAt(const QVariantMap &row, const QString &key)
{
    const auto it = row.constFind(key);
    if (it == row.constEnd() || it->isNull())
        return 0.0;
    return display::amountOf(*it);
}

QString moneyAt(const QVariantMap &row, const QString &key)
{
    const std::optional<double> amount = amountAt(row, key);
    return amount ? display::money(*amount, kCurrency) : noValue();
}

// A deduction: the minus sign U+2212 before the fee's size, so a fee the
// platform sends as a negative number still reads with one sign.
QString deductionAt(const QVariantMap &row, const QString &key)
{
    const std::optional<double> amount = amountAt(row, key);
    return amount ? QChar(0x2212) + display::money(std::fabs(*amount), kCurrency) : noValue();
}

} // namespace

PayoutsController::PayoutsController(ApiClient *api, QObject *parent)
    : PagedController(api, kAll, parent)
{
}

QString PayoutsController::endpoint() const
{
    return QString::fromLatin1(kListPath);
}

void PayoutsController::addQuery(QUrlQuery &) const
{
    // Only the page and its size: the history has no filter.
}

bool PayoutsController::validTab(const QString &tab) const
{
    return tab == kAll;
}

QVariantMap PayoutsController::decorateRow(const QVariantMap &row) const
{
    return decorate(row);
}

QVariantMap PayoutsController::decorate(const QVariantMap &row)
{
    QVariantMap out = row;
    const QVariantMap badge = reservation_rules::statusBadge(record::text(row, "status"));
    const QString reference = record::text(row, "reference_no");

    out.insert(QStringLiteral("_period"),
               money_rules::payoutPeriod(record::text(row, "period_start"),
                                         record::text(row, "period_end")));
    out.insert(QStringLiteral("_gross"), moneyAt(row, QStringLiteral("gross_amount")));
    out.insert(QStringLiteral("_fee"), deductionAt(row, QStringLiteral("platform_fee")));
    out.insert(QStringLiteral("_net"), moneyAt(row, QStringLiteral("net_amount")));
    out.insert(QStringLiteral("_statusLabel"), badge.value(QStringLiteral("label")).toString());
    out.insert(QStringLiteral("_statusTone"), badge.value(QStringLiteral("tone")).toString());
    out.insert(QStringLiteral("_ref"), reference.isEmpty() ? noValue() : reference);
    return out;
}

} // namespace brivel
