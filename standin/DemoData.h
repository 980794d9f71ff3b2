#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace brivel::standin {

class FileStore;

// The venue's identity check, which the platform requires before it
// publishes an account customers pay into: done, under review, or not done
// (never sent, or turned down). Until it is done no channel may be added or
// changed, except that one may still be switched off.
enum class IdentityCheck { Verified, UnderReview, NotVerified };

// The revenue summary of "/tenant/revenue", in pesos.
struct RevenueFigures {
    double totalPaid = 0;        // every verified payment, net of refunds
    double collectedDirect = 0;  // sent straight to the venue's own accounts
    double totalPayouts = 0;     // what the platform has transferred to the venue
    double pendingPayout = 0;    // collected online, not transferred yet
};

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

// The venue's mutable state, shared by the route files. Records are kept in
// the shape the API sends them (JSON objects, every date relative to the day
// the stand-in started, in Asia/Manila); each list is seeded by its own file
// under demo/ with the named-field builders of demo/Builders.h, and the
// records of one area point at those of another: a request or refund names
// a demo booking (its id, reference, listing and customer), a booking its
// listing and package.
//
// Adding an area: a list here, a seed function below written in its own
// demo/Demo<Area>.cpp, one call in seeded() (DemoData.cpp) after the areas it
// points at, and its routes file (see Routing.h).
struct DemoData {
    QDateTime startedAt;            // when the stand-in started (UTC)
    QDate today;                    // that day in Asia/Manila: every demo date counts from it
    QString tenantId = QStringLiteral("tn_demo");
    QString tenantName = QStringLiteral("Casa Alon Resort");
    QList<Account> accounts;
    ReleaseInfo release;
    QJsonObject siteContent;        // as "/tenant/site-content" returns it

    // Listings ("entities"), as "/tenant/entities/:id" returns them, except
    // that "images" holds names in the file store: a route answers each with
    // Platform::fileLink(name).
    QList<QJsonObject> entities;
    // Bookings, as "/tenant/reservations" lists them.
    QList<QJsonObject> reservations;
    // Multi-session package purchases with their ledger facts (the keys of a
    // booking's "package" ledger); the bookings paid from one carry its
    // "package_purchase_id" and their "session_index".
    QList<QJsonObject> packages;
    // Proofs of payment, as "/tenant/payment-submissions" lists them; the
    // file of each is paymentProofFile(record) in the file store.
    QList<QJsonObject> submissions;
    QList<QJsonObject> requests;    // customer requests, newest first
    QList<QJsonObject> refunds;     // refund records, newest first; a sent one's file is refundProofFile(record)
    // What happened to each booking, by booking id, oldest first: history
    // events ("kind", "summary", "detail", "created_at", "by" with "name",
    // "ip", "user_agent"), as a booking's timeline lists them. Seeded from
    // the bookings and their proofs; a route that changes a booking adds its
    // event with recordEvent().
    QHash<QString, QList<QJsonObject>> history;

    // The venue's payment channels, as "/tenant/payment-methods" lists them
    // (the route sorts them by "sort_order"), and the ids of those customers
    // have paid into: removing one of these only hides it.
    QList<QJsonObject> paymentMethods;
    QStringList paymentMethodsWithPayments;
    // The payment terms, as "/tenant/payment-settings" returns them.
    QJsonObject paymentSettings;
    IdentityCheck identity = IdentityCheck::Verified;
    RevenueFigures revenue;
    QList<QJsonObject> payouts;     // the platform's transfers to the venue, newest first
    // The go-live checklist's steps, in the order shown, as
    // "/tenant/setup" lists them; the route adds the counts and the next step.
    QList<QJsonObject> setupSteps;

    // The demo venue, fresh, dated from `startedAt`.
    static DemoData seeded(const QDateTime &startedAt = QDateTime::currentDateTimeUtc());

    Account *account(const QString &email);            // case-insensitive email
    const Account *account(const QString &email) const;
    const Account *accountById(const QString &id) const;

    static void setPassword(Account &a, const QString &password);
    static bool checkPassword(const Account &a, const QString &password);
};

// The seed functions, one per area, run by DemoData::seeded() in this order.
void seedAccounts(DemoData &d);      // demo/DemoAccounts.cpp: accounts, site content
void seedEntities(DemoData &d);      // demo/DemoEntities.cpp
void seedPackages(DemoData &d);      // demo/DemoPackages.cpp
void seedReservations(DemoData &d);  // demo/DemoReservations.cpp
void seedSubmissions(DemoData &d);   // demo/DemoSubmissions.cpp
void seedRequests(DemoData &d);      // demo/DemoRequests.cpp
void seedPaymentMethods(DemoData &d); // demo/DemoPaymentMethods.cpp
void seedRefunds(DemoData &d);       // demo/DemoRefunds.cpp
void seedHistory(DemoData &d);       // demo/DemoHistory.cpp: each booking's events so far
void seedPaymentSettings(DemoData &d);  // demo/DemoPaymentSettings.cpp
void seedVerification(DemoData &d);     // demo/DemoVerification.cpp
void seedRevenue(DemoData &d);          // demo/DemoRevenue.cpp
void seedPayouts(DemoData &d);          // demo/DemoPayouts.cpp
void seedSetup(DemoData &d);            // demo/DemoSetup.cpp

// Appends an event that happens now to a booking's history; `by` is who did
// it ("name", "ip", "user_agent"), empty for the platform itself.
void recordEvent(DemoData &d, const QString &bookingId, const QString &kind, const QString &summary,
                 const QJsonObject &by, const QString &detail = {});

// The ledger counts of a package purchase ("credits_used", "credits_left",
// "sessions_done") tallied again from the bookings paid from it; run after
// a booking of a package changes.
void tallyPackage(DemoData &d, const QString &purchaseId);

// A refund opened now for a booking that was just cancelled, under the
// venue's policy (all of what was paid back up to 7 days before the
// booking's date, half up to 2 days before, nothing after): "pending" when
// something is due and the venue holds the money, "not_required" when
// nothing is, and owed by the platform when it was paid online. Put first in
// `refunds`; returns it.
QJsonObject openRefund(DemoData &d, const QJsonObject &booking);

// A refund the venue sent from its own account lowers what it has been paid
// (net of refunds) and what it collected directly, by `amount` pesos.
void recordRefundPaid(DemoData &d, double amount);

// The data of "/tenant/verification": "required", "verified" and the
// current check ("current": its "status", or null when none was sent).
QJsonObject verificationRecord(const DemoData &d);

// The data of "/tenant/setup": the steps, "ready" (every required step is
// done), "completed" and "total" (required steps done, and all of them) and
// "next_key" (the first open required step, else the first open one, else
// empty).
QJsonObject setupRecord(const DemoData &d);

// Where a record's file lives in the file store.
QString paymentProofFile(const QJsonObject &submission);   // "payment-proofs/<id>/<proof_name>"
QString refundProofFile(const QJsonObject &refund);        // "refund-proofs/<id>/<proof_name>"

// The demo's files, made on their first fetch: listing photos (JPEG), proofs
// of payment (JPEG, PNG, PDF) and proofs of sent refunds.
void addDemoFiles(FileStore &files, const DemoData &d);
// A one-page PDF with a title and a few lines, as the demo's documents are
// drawn: a real document for tests that need one.
QByteArray demoDocument(const QString &title);

} // namespace brivel::standin
