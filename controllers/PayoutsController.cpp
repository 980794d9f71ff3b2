/*
 * Feeds the venue's payouts to the paged list engine as a single unfiltered tab and turns each
 * record into display texts. The engine's hooks supply the address, accept the one tab and add
 * nothing to the query, while decorateRow() hands each row to the static decorate(). No state is
 * kept here.
 */
#include "controllers/PayoutsController.h"

#include <cmath>

#include "rules/Display.h"
#include "rules/Record.h"
#include "rules/MoneyRules.h"
#include "rules/ReservationRules.h"

namespace brivel {

namespace {

const QString kAll = QStringLiteral("all");
const QString kCurrency = QStringLiteral("PHP");

// A deduction: the minus sign U+2212 before the fee's size, so a fee the
// platform sends as a negative number still reads with one sign.
QString deductionAt(const QVariantMap &row, const char *key)
{
    // The size is taken first, so 150 and -150 both read as one minus sign before the money text
    // of 150. With no readable amount the dash stands alone, without a sign.
    const std::optional<double> amount = record::amount(row, key);
    return amount ? QChar(0x2212) + display::money(std::fabs(*amount), kCurrency) : display::noFigure();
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

// Must accept the tab given to the base constructor, which is the only one this list has.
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
    // Payout statuses share the badge table of reservations, so a change to a label or tone there
    // shows here as well.
    const QVariantMap badge = reservation_rules::statusBadge(record::text(row, "status"));
    const QString reference = record::text(row, "reference_no");

    out.insert(QStringLiteral("_period"),
               money_rules::payoutPeriod(record::text(row, "period_start"),
                                         record::text(row, "period_end")));
    out.insert(QStringLiteral("_gross"), display::moneyAt(row, "gross_amount", kCurrency));
    out.insert(QStringLiteral("_fee"), deductionAt(row, "platform_fee"));
    out.insert(QStringLiteral("_net"), display::moneyAt(row, "net_amount", kCurrency));
    out.insert(QStringLiteral("_statusLabel"), badge.value(QStringLiteral("label")).toString());
    out.insert(QStringLiteral("_statusTone"), badge.value(QStringLiteral("tone")).toString());
    out.insert(QStringLiteral("_ref"), reference.isEmpty() ? display::noFigure() : reference);
    return out;
}

} // namespace brivel
