// The demo venue's accounts (one of each kind the console meets) and its
// site content.
#include "standin/DemoAccounts.h"
#include "standin/demo/Builders.h"

namespace brivel::standin {

namespace {

// Gives the account the password shared by all demo accounts, through DemoData::setPassword rather
// than by writing a field here. An empty tenantId makes an account that belongs to no venue.
Account makeAccount(const QString &id, const QString &email, const QString &name, const QString &role,
                    const QString &tenantId)
{
    Account a;
    a.id = id;
    a.email = email;
    a.name = name;
    a.role = role;
    a.tenantId = tenantId;
    DemoData::setPassword(a, QString::fromLatin1(demo::kPassword));
    return a;
}

} // namespace

// Replaces the whole account list and site content. It reads the tenant's id and name from `d`, so
// both must be set before this runs.
void seedAccounts(DemoData &d)
{
    d.accounts = {
        makeAccount("usr_owner", demo::kOwnerEmail, "Marisol Dacanay", "tenant_admin", d.tenantId),
        makeAccount("usr_staff", demo::kStaffEmail, "Jun Villareal", "staff", d.tenantId),
        makeAccount("usr_newstaff", demo::kNewStaffEmail, "Lea Bautista", "staff", d.tenantId),
        makeAccount("usr_suspended", demo::kSuspendedEmail, "Ramon Ocampo", "staff", d.tenantId),
        makeAccount("usr_admin", demo::kAdminEmail, "Velmora Support", "super_admin", QString()),
        makeAccount("usr_guest", demo::kCustomerEmail, "Andrea Lim", "customer", QString()),
        makeAccount("usr_unassigned", demo::kUnassignedEmail, "Paolo Reyes", "staff", QString()),
    };
    // These lookups search the list assigned just above, so they must follow it, and each address
    // must belong to one of its entries because the result is dereferenced at once.
    d.account(demo::kNewStaffEmail)->mustChangePassword = true;
    d.account(demo::kSuspendedEmail)->status = QStringLiteral("suspended");

    // The business name is taken from the tenant, so the site and the venue's record show the same
    // one.
    d.siteContent = QJsonObject{
        {"business_name", d.tenantName},
        {"site_url", "https://casa-alon.velmora.ph"},
        {"tagline", "Private pool villas by the sea in San Juan, La Union"},
        {"about", "Three villas, one beach, and a kitchen that never closes."},
        {"contact_email", "hello@casa-alon.ph"},
        {"contact_phone", "+63 917 555 0100"},
    };
}

} // namespace brivel::standin
