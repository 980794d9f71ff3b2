/*
 * Builds the demo venue's starting state, then answers account lookups and password checks on it.
 * seeded() fixes the start time and the demo day first, then passes one DemoData through the seed
 * functions in turn, so each can read what the earlier ones wrote. Setting and checking a password
 * both go through digest(), which keeps the two results comparable.
 */
#include "standin/DemoData.h"

#include "standin/Jwt.h"
#include "standin/demo/Builders.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>

namespace brivel::standin {

namespace {

// The 2000 rounds and the 32-byte length are not stored with the account, so changing either makes
// digests stored earlier stop matching.
QByteArray digest(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, 2000, 32);
}

} // namespace

DemoData DemoData::seeded(const QDateTime &startedAt)
{
    DemoData d;
    d.startedAt = startedAt.toUTC();
    // Must be set before the first seed function runs, since demo dates count from it. A start at
    // 20:00 UTC already belongs to the next day in Manila (04:00).
    d.today = demo::Calendar(d.startedAt).today();
    seedAccounts(d);
    seedEntities(d);
    seedPackages(d);
    seedReservations(d);
    seedSubmissions(d);
    seedRequests(d);
    seedPaymentMethods(d);
    seedRefunds(d);
    seedHistory(d);
    seedPaymentSettings(d);
    seedVerification(d);
    seedRevenue(d);
    seedPayouts(d);
    seedSetup(d);
    return d;
}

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
    // A new salt on each call, set before digest() reads it, so two accounts with the same
    // password hold different digests.
    a.salt = randomBytes(16);
    a.passwordHash = digest(password, a.salt);
}

bool DemoData::checkPassword(const Account &a, const QString &password)
{
    return equalConstantTime(digest(password, a.salt), a.passwordHash);
}

Account *DemoData::account(const QString &email)
{
    // Iterates by reference, so the result points into `accounts`; it must not be kept across a
    // change to that list.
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

QString paymentProofFile(const QJsonObject &submission)
{
    // Both values go into a single arg() call, so a "%2" inside the id is not taken for a
    // placeholder.
    return QStringLiteral("payment-proofs/%1/%2")
        .arg(submission.value("id").toString(), submission.value("proof_name").toString());
}

QString refundProofFile(const QJsonObject &refund)
{
    return QStringLiteral("refund-proofs/%1/%2")
        .arg(refund.value("id").toString(), refund.value("proof_name").toString());
}

} // namespace brivel::standin
