/*
 * Gives the paged list engine its address, tabs, status query and row texts for payment proofs,
 * and sends the venue's decisions on them. Each decision passes a busy check, then gets its path
 * and body, and goes out through act(). On success the handler sets a notice worded from the
 * platform's answer, drops the row's proof link and then signals. Row decoration is static and
 * depends on the record alone, so it can be used without a controller.
 */
#include "controllers/PaymentsController.h"

#include <QJsonObject>

#include "controllers/PagePayload.h"
#include "rules/BookingTime.h"
#include "rules/Display.h"
#include "rules/DisplayProvenance.h"
#include "rules/DisplayVocabulary.h"
#include "rules/Record.h"

namespace brivel {

namespace {

// Serves both as the tab the list opens on and as the status value sent for it, so validTab() has
// to accept it.
const QString kSubmitted = QStringLiteral("submitted");
const QString kPackagePurchaseId = QStringLiteral("package_purchase_id");

QString guestsText(int guests)
{
    return QStringLiteral("%1 %2").arg(guests).arg(guests == 1 ? QStringLiteral("guest") : QStringLiteral("guests"));
}

// What the venue is told after an approval, from the platform's answer.
QString approvedText(const QJsonObject &data)
{
    QString text;
    if (data.contains(kPackagePurchaseId)) {
        // A credit count that is missing or no count at all is not shown as
        // "0 sessions": the platform said nothing about how many.
        const int credits = page_payload::wholeNumber(data.value(QLatin1String("credits_total")), -1);
        // The fallback of -1 stands for "not told", and a negative count from the platform reads
        // the same way. A stated 0 is still shown as a number.
        if (credits < 0)
            text = QStringLiteral("Payment verified. The package's sessions are on the customer's account.");
        else if (credits == 1)
            text = QStringLiteral("Payment verified. 1 session is on the customer's account.");
        else
            text = QStringLiteral("Payment verified. %1 sessions are on the customer's account.").arg(credits);
    } else {
        text = QStringLiteral("Payment verified and the booking confirmed.");
    }
    // Just a JSON true adds the sentence; a missing value or one of another type does not, so no
    // email is claimed without the platform's word.
    if (data.value(QLatin1String("receipt_emailed")).toBool(false))
        text += QStringLiteral(" The customer has been emailed.");
    return text;
}

// What the venue is told after a rejection: by what the platform did, not by
// what was asked of it.
QString rejectedText(const QJsonObject &data)
{
    // Tested first, so a package's answer never speaks of a slot, whatever else it holds. The
    // key's presence decides, not its value.
    if (data.contains(kPackagePurchaseId))
        return QStringLiteral("Proof rejected. The customer can upload a corrected one.");
    if (data.value(QLatin1String("slot_released")).toBool(false))
        return QStringLiteral("Proof rejected and the slot released. The customer has been emailed why.");
    return QStringLiteral("Proof rejected. The customer has been emailed why and can upload a corrected one.");
}

} // namespace

PaymentsController::PaymentsController(ApiClient *api, QObject *parent)
    : PagedController(api, kSubmitted, parent)
{
}

QString PaymentsController::endpoint() const
{
    return QString::fromLatin1(kListPath);
}

void PaymentsController::addQuery(QUrlQuery &query) const
{
    // Sent for every tab, "all" included.
    query.addQueryItem(QStringLiteral("status"), tab());
}

// The match is exact, case included, and an accepted tab goes to the platform unchanged as the
// status in addQuery().
bool PaymentsController::validTab(const QString &tab) const
{
    return tab == kSubmitted || tab == QLatin1String("approved") || tab == QLatin1String("rejected")
           || tab == QLatin1String("all");
}

QVariantMap PaymentsController::decorateRow(const QVariantMap &row) const
{
    return decorate(row);
}

// Works on a copy and adds its texts under keys with a leading underscore, so the record's raw
// values stay available beside them. A missing or empty package map makes the row a booking's.
QVariantMap PaymentsController::decorate(const QVariantMap &row)
{
    QVariantMap out = row;
    const QString currency = record::text(row, "currency");
    const QVariantMap package = record::map(row, "package");
    const bool isPack = !package.isEmpty();

    // The reference comes from the purchase, else the reservation, else the submission itself, so
    // a row with any of these ids can be named. An id "3fa85f64-5717" gives _refLower "3fa85f64"
    // and _ref "3FA85F64"; one shorter than eight characters is kept whole.
    QString reference = record::text(package, "purchase_id");
    if (reference.isEmpty())
        reference = record::text(row, "reservation_id");
    if (reference.isEmpty())
        reference = record::text(row, "id");
    const QString refLower = reference.left(8);

    out.insert(QStringLiteral("_isPack"), isPack);
    out.insert(QStringLiteral("_refLower"), refLower);
    out.insert(QStringLiteral("_ref"), refLower.toUpper());
    out.insert(QStringLiteral("_subjectWord"), isPack ? QStringLiteral("package") : QStringLiteral("booking"));
    out.insert(QStringLiteral("_amount"), display::moneyAt(row, "amount", currency));
    out.insert(QStringLiteral("_owed"), display::moneyAt(row, "booking_amount", currency));
    out.insert(QStringLiteral("_uploaded"), display::instantMedium(record::text(row, "created_at")));

    const QString date = record::text(row, "slot_date");
    const QString start = booking_time::clock(record::text(row, "start_time"));
    const QString end = booking_time::clock(record::text(row, "end_time"));
    // Passing the three texts in one arg() call fills the places in a single pass, so a percent
    // sign inside one of them is not taken for a placeholder.
    out.insert(QStringLiteral("_when"), QStringLiteral("%1 %2\u2013%3").arg(date, start, end));

    // For ten sessions of 60 minutes named "Starter" the lines read "Starter · 10 × 60 min" and
    // "10 sessions of 60 minutes".
    if (isPack) {
        const QString name = record::text(package, "package_name");
        const int sessions = record::count(package, "session_count");
        const int minutes = record::count(package, "session_minutes");
        out.insert(QStringLiteral("_packLine"),
                   QStringLiteral("%1 \u00b7 %2 \u00d7 %3 min").arg(name).arg(sessions).arg(minutes));
        out.insert(QStringLiteral("_sessionsLine"), QStringLiteral("%1 sessions of %2 minutes").arg(sessions).arg(minutes));
    }

    out.insert(QStringLiteral("_bookingLine"),
               QStringLiteral("%1 \u00b7 %2\u2013%3 \u00b7 %4")
                   .arg(date, start, end, guestsText(record::count(row, "num_guests"))));

    const QVariantMap badge = display::submissionStatus(record::text(row, "status"));
    out.insert(QStringLiteral("_statusLabel"), badge.value(QStringLiteral("label")).toString());
    out.insert(QStringLiteral("_statusTone"), badge.value(QStringLiteral("tone")).toString());

    const QVariantMap review = record::map(row, "review");
    if (!review.isEmpty())
        out.insert(QStringLiteral("_review"), display::provenance(review));
    return out;
}

void PaymentsController::fetchProof(const QString &submissionId)
{
    fetchProofAt(submissionId, QString::fromLatin1(kProofPath));
}

void PaymentsController::approve(const QString &submissionId, const QString &note)
{
    // Has to come before actionPath(), which reports an unusable id through failAction() and would
    // otherwise put its error over the decision still running.
    if (!busyId().isEmpty())
        return;   // like any decision, dropped while another one runs, an unusable id included
    const QString path = actionPath(kApprovePath, submissionId);
    // actionPath() has already told the user why, so there is nothing to add here.
    if (path.isEmpty())
        return;
    // Trimmed before it is capped, so that surrounding blanks use up none of the bytes. A blank
    // note is still sent, as empty text.
    const QJsonObject body{{QStringLiteral("note"), display::clampUtf8(note.trimmed(), kNoteBytes)}};
    // The id is captured by value because the answer comes after this call has returned. The
    // notice is set and the link dropped before the signal, so its listeners find both done.
    act(submissionId, path, body, [this, submissionId](const ApiResult &result) {
        setNotice(approvedText(result.data.toObject()));
        forgetProof(submissionId);
        emit approved(submissionId);
    });
}

void PaymentsController::reject(const QString &submissionId, const QString &note, bool releaseSlot)
{
    // Checked ahead of the busy test and the path, so a blank reason raises no error even for an
    // unusable id.
    const QString reason = note.trimmed();
    if (reason.isEmpty())
        return;   // a reason is required; the form keeps its button disabled until there is one
    if (!busyId().isEmpty())
        return;   // like any decision, dropped while another one runs, an unusable id included
    const QString path = actionPath(kRejectPath, submissionId);
    if (path.isEmpty())
        return;
    // The release flag is sent when false too, so the platform is told the choice either way.
    const QJsonObject body{{QStringLiteral("note"), display::clampUtf8(reason, kNoteBytes)},
                           {QStringLiteral("release_slot"), releaseSlot}};
    act(submissionId, path, body, [this, submissionId](const ApiResult &result) {
        // Worded from the answer's slot_released, not from releaseSlot: if a release was asked for
        // but the answer does not confirm it, the notice says nothing of the slot.
        setNotice(rejectedText(result.data.toObject()));
        forgetProof(submissionId);
        emit rejected(submissionId);
    });
}

} // namespace brivel
