// The demo venue's payment channels: a GCash wallet and a BPI account that
// customers have paid into, a Maya wallet nobody has used yet, an old BDO
// account with a long registered name that was hidden after its payments,
// and a hidden "other" channel. The refund form lists them too.
#include "standin/demo/Builders.h"

namespace brivel::standin {

namespace demo {

PaymentChannel::PaymentChannel(const QString &id, const QString &kind, const QString &label) : Record(id)
{
    set("kind", kind);
    set("label", label);
    set("account_name", QString());
    set("account_number", QString());
    set("bank_name", QString());
    set("instructions", QString());
    set("is_active", true);
    set("sort_order", 0);
}

PaymentChannel &PaymentChannel::account(const QString &name, const QString &number)
{
    set("account_name", name);
    return set("account_number", number);
}

PaymentChannel &PaymentChannel::bank(const QString &name) { return set("bank_name", name); }
PaymentChannel &PaymentChannel::instructions(const QString &text) { return set("instructions", text); }
PaymentChannel &PaymentChannel::order(int sortOrder) { return set("sort_order", sortOrder); }
PaymentChannel &PaymentChannel::hidden() { return set("is_active", false); }

} // namespace demo

using namespace demo;

void seedPaymentMethods(DemoData &d)
{
    d.paymentMethods = {
        PaymentChannel("pm_101", "gcash", "GCash (front desk)")
            .account("Marisol Dacanay", "0917 555 0100")
            .instructions(QString::fromUtf8("Send the exact amount in one transfer and keep the receipt screen."))
            .order(0),
        PaymentChannel("pm_102", "bank_transfer", "BPI savings")
            .account("Casa Alon Resort Inc.", "4421 0387 16")
            .bank("BPI")
            .instructions(QString::fromUtf8("Use InstaPay for amounts under ₱50,000; PESONet transfers arrive "
                                            "the next banking day."))
            .order(1),
        PaymentChannel("pm_103", "maya", "Maya").account("Marisol Dacanay", "(0918) 204-7731").order(2),
        PaymentChannel("pm_104", "bank_transfer", "BDO checking (old)")
            .account("Casa Alon Beach Resort and Villas Hospitality Management Corporation", "0063 1120 4478")
            .bank("BDO Unibank")
            .order(5)
            .hidden(),
        PaymentChannel("pm_105", "other", "ShopeePay").account("Marisol Dacanay", "0917 555 0100").order(8).hidden(),
    };
    d.paymentMethodsWithPayments = {QStringLiteral("pm_101"), QStringLiteral("pm_102"), QStringLiteral("pm_104")};
}

} // namespace brivel::standin
