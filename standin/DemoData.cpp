#include "standin/DemoData.h"

#include "standin/DemoAccounts.h"
#include "standin/Jwt.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QPasswordDigestor>

namespace brivel::standin {

namespace {

QByteArray digest(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, 2000, 32);
}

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

QJsonObject refund(const QString &id, const QString &status, const QString &ref, const QString &contact,
                   const QString &entity, double paid, double policy, const QString &cancelledAt)
{
    QJsonObject o{
        {"id", id},
        {"status", status},
        {"currency", "PHP"},
        {"policy_amount", policy},
        {"amount_paid", paid},
        {"owed_by", "venue"},
        {"cancelled_at", cancelledAt},
        {"entity_name", entity},
        {"reservation_ref", ref},
        {"contact_name", contact},
        {"contact_email", contact.section(QLatin1Char(' '), 0, 0).toLower() + QStringLiteral("@example.com")},
        {"contact_phone", "+63 917 555 0142"},
        {"cancel_reason", "Change of travel plans"},
        {"paid_with_label", "GCash"},
        {"has_proof", false},
        {"proof_purged", false},
        {"actionable", status == QLatin1String("pending")},
    };
    if (status == QLatin1String("completed")) {
        o.insert("amount", policy);
        o.insert("method_label", "BPI ****4421");
        o.insert("reference_no", "BPI-" + id.right(4).toUpper());
        o.insert("sent_on", "2025-01-10");
        o.insert("has_proof", true);
        o.insert("proof_name", "refund-" + id + ".pdf");
    } else if (status == QLatin1String("declined")) {
        o.insert("decline_reason", "Cancelled after the no-refund window.");
    }
    return o;
}

} // namespace

QJsonObject Account::toJson() const
{
    QJsonObject o{
        {"id", id},
        {"email", email},
        {"full_name", name},
        {"role", role},
        {"status", status},
        {"must_change_password", mustChangePassword},
    };
    if (!tenantId.isEmpty())
        o.insert("tenant_id", tenantId);
    return o;
}

void DemoData::setPassword(Account &a, const QString &password)
{
    a.salt = randomBytes(16);
    a.passwordHash = digest(password, a.salt);
}

bool DemoData::checkPassword(const Account &a, const QString &password)
{
    const QByteArray d = digest(password, a.salt);
    if (d.size() != a.passwordHash.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < d.size(); ++i)
        diff |= static_cast<unsigned char>(d[i] ^ a.passwordHash[i]);
    return diff == 0;
}

Account *DemoData::account(const QString &email)
{
    for (auto &a : accounts) {
        if (a.email.compare(email, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}

const Account *DemoData::account(const QString &email) const
{
    return const_cast<DemoData *>(this)->account(email);
}

const Account *DemoData::accountById(const QString &id) const
{
    for (const auto &a : accounts) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

DemoData DemoData::seeded()
{
    DemoData d;
    d.accounts = {
        makeAccount("usr_owner", demo::kOwnerEmail, "Marisol Dacanay", "tenant_admin", d.tenantId),
        makeAccount("usr_staff", demo::kStaffEmail, "Jun Villareal", "staff", d.tenantId),
        makeAccount("usr_newstaff", demo::kNewStaffEmail, "Lea Bautista", "staff", d.tenantId),
        makeAccount("usr_suspended", demo::kSuspendedEmail, "Ramon Ocampo", "staff", d.tenantId),
        makeAccount("usr_admin", demo::kAdminEmail, "Velmora Support", "super_admin", QString()),
        makeAccount("usr_guest", demo::kCustomerEmail, "Andrea Lim", "customer", QString()),
        makeAccount("usr_unassigned", demo::kUnassignedEmail, "Paolo Reyes", "staff", QString()),
    };
    d.account(demo::kNewStaffEmail)->mustChangePassword = true;
    d.account(demo::kSuspendedEmail)->status = QStringLiteral("suspended");

    d.siteContent = QJsonObject{
        {"business_name", d.tenantName},
        {"site_url", "https://casa-alon.velmora.ph"},
        {"tagline", "Private pool villas by the sea in San Juan, La Union"},
        {"about", "Three villas, one beach, and a kitchen that never closes."},
        {"contact_email", "hello@casa-alon.ph"},
        {"contact_phone", "+63 917 555 0100"},
    };

    d.requests = demoRequests();
    d.refunds = {
        refund("rf_1007", "pending", "VEL-24117", "Bianca Soriano", "Villa Dalisay", 12000, 6000, "2025-01-18T10:12:00+08:00"),
        refund("rf_1006", "pending", "VEL-24109", "Carlo Mendoza", "Villa Alon", 18500, 18500, "2025-01-17T15:40:00+08:00"),
        refund("rf_1005", "pending", "VEL-24102", "Trisha Gomez", "Beach Cabana", 4500, 2250, "2025-01-16T08:05:00+08:00"),
        refund("rf_1004", "completed", "VEL-24088", "Miguel Santos", "Villa Alon", 9000, 9000, "2025-01-08T19:22:00+08:00"),
        refund("rf_1003", "completed", "VEL-24071", "Angela Cruz", "Villa Dalisay", 15000, 7500, "2025-01-05T11:47:00+08:00"),
        refund("rf_1002", "declined", "VEL-24050", "Ronaldo Tan", "Beach Cabana", 4500, 0, "2025-01-02T09:30:00+08:00"),
        refund("rf_1001", "not_required", "VEL-24033", "Kristine Yu", "Villa Alon", 0, 0, "2024-12-28T14:00:00+08:00"),
    };
    return d;
}

} // namespace brivel::standin
