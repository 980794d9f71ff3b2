// Proofs of payment the demo's customers uploaded, newest first: five
// waiting for the venue (two bookings and a package with an email on
// record, one of them sent short and one a PDF; a booking and a package of a
// guest without email), three rejected (one with a reason on two lines), and
// the verified proof behind every booking paid into the venue's account by
// transfer, the oldest with their files deleted after the retention period.
// Each file is served by the file route.
#include "standin/DemoAccounts.h"
#include "standin/demo/Builders.h"

#include <algorithm>

namespace brivel::standin {

using namespace demo;

namespace {

// Reviewed proofs keep their file this many days.
constexpr int kRetentionDays = 30;

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

QDateTime instantOf(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

// The file a customer paying by `method` typically uploads.
QString proofNameFor(const QString &method)
{
    if (method.startsWith(QLatin1String("Maya")))
        return QStringLiteral("maya-screenshot.png");
    if (method.startsWith(QLatin1String("BDO")))
        return QStringLiteral("bdo-transfer-confirmation.pdf");
    if (method.startsWith(QLatin1String("BPI")))
        return QStringLiteral("bpi-transfer.pdf");
    return QStringLiteral("gcash-receipt.jpg");
}

// The verified proof behind a booking paid into the venue's account by
// transfer: uploaded two hours before its review, approved with that review.
QList<QJsonObject> verifiedProofs(const DemoData &d, const Calendar &cal)
{
    const QHash<QString, QString> notes{
        {bookingId("4801"), QStringLiteral("Matched to the 21:48 GCash transfer in the front-desk account.")},
        {bookingId("4902"), QStringLiteral("Checked against the BPI statement before the event deposit.")},
    };
    const QDateTime purgedBefore = QDateTime(cal.day(-kRetentionDays), QTime(0, 0), Calendar::zone());
    QList<QJsonObject> out;
    for (const QJsonObject &b : d.reservations) {
        const QJsonObject review = b.value("payment_review").toObject();
        const QString method = text(review, "method_label");
        if (text(b, "payment_provider") != QLatin1String("manual") || method.isEmpty()
            || method.startsWith(QLatin1String("Cash")))
            continue;
        const QDateTime reviewed = instantOf(text(review, "reviewed_at"));
        const QString uploaded = Calendar::instant(reviewed.addSecs(-2 * 3600));
        const QString number = text(b, "id").section(QLatin1Char('-'), 1, 1);
        Submission proof(QStringLiteral("sub_%1").arg(number));
        proof.forBooking(b)
            .sent(b.value("total_amount").toDouble(), method, text(review, "reference_no"), uploaded.left(10),
                  customerName(b))
            .proof(proofNameFor(method))
            .uploadedAt(uploaded)
            .approved(review, notes.value(text(b, "id")));
        if (reviewed < purgedBefore)
            proof.purged();
        out.append(proof);
    }
    return out;
}

} // namespace

void seedSubmissions(DemoData &d)
{
    const Calendar cal(d.startedAt);
    const Account &owner = *d.account(demo::kOwnerEmail);
    const Account &staff = *d.account(demo::kStaffEmail);

    d.submissions = {
        Submission("sub_2005").forBooking(reservation(d, "4802"))
            .sent(3000, "GCash", "7013 447 120", cal.date(-1), "Bianca Soriano")
            .proof("gcash-receipt.jpg").uploadedAt(cal.ago(40)),
        Submission("sub_2004").forPackage(package(d, "pkg_3002"))
            .sent(9600, "Maya", "MAYA-77410", cal.date(0), "Ma. Teresita Dela Rosa")
            .proof("maya-screenshot.png").uploadedAt(cal.ago(170)),
        Submission("sub_2006").forBooking(reservation(d, "4893"))
            .sent(3200, "BPI", "BPI-0522-9140", cal.date(0), "Noel Garcia")
            .proof("messenger-photo.jpg").uploadedAt(cal.ago(330)),
        Submission("sub_2007").forPackage(package(d, "pkg_3003"))
            .sent(5400, "BPI", "BPI-0521-3307", cal.date(-1), "Noel A. Garcia")
            .proof("bpi-transfer.pdf").uploadedAt(cal.at(-1, 16, 10)),
        Submission("sub_2003").forBooking(reservation(d, "4821"))
            .sent(20000, "BDO", "BDO-91807", cal.date(-1), "Trisha Gomez")
            .proof("bdo-transfer-confirmation.pdf").uploadedAt(cal.at(-1, 21, 3)),
        Submission("sub_2001").forBooking(reservation(d, "4831"))
            .sent(2000, "GCash", "7012 000 517", cal.date(-2), "Miguel Santos")
            .proof("screenshot.png").uploadedAt(cal.at(-2, 18, 20))
            .rejected(Actor(owner, cal.at(-2, 19, 2)),
                      "The amount is PHP 2,000.00 but the booking is PHP 4,200.00. Please send the rest."),
        // Rejected first, verified once the right file came (4815, 4871).
        Submission("sub_2008").forBooking(reservation(d, "4815"))
            .sent(4500, "BPI", "", cal.date(-3), "Carlo Mendoza")
            .proof("bpi-screenshot.png").uploadedAt(cal.at(-3, 12, 40))
            .rejected(Actor(staff, cal.at(-3, 14, 5)),
                      "The screenshot is cut off, so we can't see the reference number.\n"
                      "Please upload the whole confirmation page."),
        Submission("sub_2009").forBooking(reservation(d, "4871"))
            .sent(27750, "Maya", "MAYA-54977", cal.date(-2), "Ma. Teresita Dela Rosa")
            .proof("maya-screenshot.png").uploadedAt(cal.at(-2, 8, 2))
            .rejected(Actor(owner, cal.at(-2, 9, 15)),
                      "This went to another Maya account (ending 0417); ours ends 2231. Please check and send it again."),
    };
    d.submissions += verifiedProofs(d, cal);

    // The queue lists the newest upload first.
    std::stable_sort(d.submissions.begin(), d.submissions.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return instantOf(text(a, "created_at")) > instantOf(text(b, "created_at"));
    });
}

} // namespace brivel::standin
