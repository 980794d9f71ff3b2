#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace brivel::standin {

// One account of the demo venue. The password is kept only as a salted
// PBKDF2 digest, the way a real server would keep it.
struct Account {
    QString id;            // "user_id"
    QString email;
    QString name;
    QString role;          // "tenant_admin", "staff", "super_admin", "customer"
    QString status = QStringLiteral("active");   // "active" or "suspended"
    QString tenantId;      // empty for accounts outside a venue
    bool mustChangePassword = false;
    QByteArray salt;
    QByteArray passwordHash;

    bool isActive() const { return status == QLatin1String("active"); }
    bool isOwner() const { return role == QLatin1String("tenant_admin"); }
    QJsonObject toJson() const;   // the user record the console reads from "/me"
};

// What "/app/latest" answers with; tests change it through Platform::data().
struct ReleaseInfo {
    QString latestVersion = QStringLiteral(BRIVEL_VERSION);   // the console being built
    QString minimumVersion = QStringLiteral("0.1.0");
    QString downloadUrl = QStringLiteral("https://downloads.velmora.ph/brivel/linux/brivel-" BRIVEL_VERSION ".tar.gz");
    QString notes = QStringLiteral("Bug fixes and small improvements.");
};

// The venue's mutable state, shared by the route modules.
struct DemoData {
    QString tenantId = QStringLiteral("tn_demo");
    QString tenantName = QStringLiteral("Casa Alon Resort");
    QList<Account> accounts;
    ReleaseInfo release;
    QJsonObject siteContent;        // the venue's site content, as "/tenant/site-content" returns it
    QList<QJsonObject> refunds;     // refund records, newest first
    QList<QJsonObject> requests;    // customer requests, newest first
    QList<QJsonObject> reservations;// bookings, for the badge count of pending payments

    static DemoData seeded();       // the demo venue, fresh

    Account *account(const QString &email);            // case-insensitive email
    const Account *account(const QString &email) const;
    const Account *accountById(const QString &id) const;

    static void setPassword(Account &a, const QString &password);
    static bool checkPassword(const Account &a, const QString &password);
};

// The demo venue's customer requests (every kind and status).
QList<QJsonObject> demoRequests();

} // namespace brivel::standin
