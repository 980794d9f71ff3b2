// The venue's payment channels: two shown to customers, one hidden, one
// for cash at the front desk.
#include "standin/DemoData.h"

namespace brivel::standin {

namespace {

QJsonObject channel(const QString &id, const QString &kind, const QString &label, const QString &accountName,
                    const QString &accountNumber, const QString &bankName, bool active, int order)
{
    return QJsonObject{{"id", id},
                       {"kind", kind},
                       {"label", label},
                       {"account_name", accountName},
                       {"account_number", accountNumber},
                       {"bank_name", bankName},
                       {"instructions", ""},
                       {"is_active", active},
                       {"sort_order", order}};
}

} // namespace

void seedPaymentMethods(DemoData &d)
{
    d.paymentMethods = {
        channel("pm_01", "gcash", "GCash", "Casa Alon Resort", "0917 824 5521", "", true, 0),
        channel("pm_02", "bank_transfer", "BPI ****4421", "Casa Alon Resort Inc.", "3091 2274 4421", "BPI", true, 1),
        channel("pm_03", "maya", "Maya", "Casa Alon Resort", "0998 310 7702", "", false, 2),
        channel("pm_04", "other", "Cash at the front desk", "Casa Alon Resort", "", "", true, 3),
    };
}

} // namespace brivel::standin
