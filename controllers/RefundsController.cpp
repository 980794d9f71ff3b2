/*
 * Supplies the refund list and the helpers of its settle form. The overrides give the paged base
 * its path, status query, tab check and row form, and decorate() turns a server record into one
 * with display keys. The payment channels come by a request of their own, guarded by
 * m_methodLoads, which reset() ends. The form and file rules live in money_rules and proof_file;
 * the methods here pass values on to them, and settle() goes through check() and fileNameOf()
 * again before it sends.
 */
#include "controllers/RefundsController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QStandardPaths>

#include "api/ApiClient.h"
#include "controllers/MoneyController.h"
#include "controllers/ProofFile.h"
#include "rules/Display.h"
#include "rules/DisplayProvenance.h"
#include "rules/MoneyRules.h"
#include "rules/Record.h"

namespace brivel {

namespace {

// These words are tab ids that go out unchanged as the status query. The second is also the row
// status that decorate() and its captions depend on.
const QString kPending = QStringLiteral("pending");
const QString kCompleted = QStringLiteral("completed");

// The channel, reference and date a refund was sent with, as one line:
// "GCash · ref 7013 552 880 · sent 2025-03-05"; empty without a channel and
// a reference.
QString methodLine(const QVariantMap &row)
{
    const QString label = record::text(row, "method_label");
    const QString reference = record::text(row, "reference_no");
    const QString sentOn = record::text(row, "sent_on");
    if (label.isEmpty() && reference.isEmpty())
        return {};
    QString line = label;
    // Each part is added only when it is there, so a channel without a reference reads "GCash ·
    // sent 2025-03-05". A date alone never gets this far.
    if (!reference.isEmpty())
        line += QStringLiteral(" · ref ") + reference;
    if (!sentOn.isEmpty())
        line += QStringLiteral(" · sent ") + sentOn;
    return line;
}

// Removes the key when there is no figure: the map starts as a copy of the server's row, and a
// value of the same name would otherwise reach the settle form.
void setFigure(QVariantMap &out, const QString &key, const std::optional<double> &figure)
{
    if (figure)
        out.insert(key, *figure);
    else
        out.remove(key);
}

} // namespace

RefundsController::RefundsController(ApiClient *api, QObject *parent)
    : PagedController(api, kPending, parent)
{
}

RefundsController::~RefundsController() = default;

QString RefundsController::endpoint() const
{
    return QString::fromLatin1(kListPath);
}

void RefundsController::addQuery(QUrlQuery &query) const
{
    // The status goes out for every tab, "all" included; the requests list leaves it out there.
    query.addQueryItem(QStringLiteral("status"), tab());
}

bool RefundsController::validTab(const QString &tab) const
{
    // An id accepted here can reach the server unchanged through addQuery(), so a new tab needs a
    // word the list endpoint understands.
    return tab == kPending || tab == kCompleted || tab == QLatin1String("no_refund") || tab == QLatin1String("all");
}

QVariantMap RefundsController::decorateRow(const QVariantMap &row) const
{
    return decorate(row);
}

QVariantMap RefundsController::decorate(const QVariantMap &row)
{
    QVariantMap out = row;
    const QString currency = record::text(row, "currency");
    const QString status = record::text(row, "status");
    const bool completed = status == kCompleted;
    // An amount the server sends as null is no amount: the figure is then
    // the policy's, not a refund of nothing.
    const QVariant amount = row.value(QStringLiteral("amount"));
    const bool hasAmount = row.contains(QStringLiteral("amount")) && !amount.isNull();
    const std::optional<double> policy = record::amount(row, "policy_amount");
    const std::optional<double> paid = record::amount(row, "amount_paid");

    const QVariantMap badge = money_rules::refundStatus(status);
    out.insert(QStringLiteral("_statusLabel"), badge.value(QStringLiteral("label")).toString());
    out.insert(QStringLiteral("_statusTone"), badge.value(QStringLiteral("tone")).toString());
    out.insert(QStringLiteral("_caption"),
               completed ? QStringLiteral("You refunded") : QStringLiteral("Refundable under your policy"));
    // An amount of 0 is not null, so it is shown as the figure even where the policy amount is
    // 1500. With amount missing or null the figure is the 1500.
    out.insert(QStringLiteral("_figure"), display::moneyAt(row, hasAmount ? "amount" : "policy_amount", currency));
    out.insert(QStringLiteral("_policy"), display::moneyAt(row, "policy_amount", currency));
    out.insert(QStringLiteral("_paid"), display::moneyAt(row, "amount_paid", currency));
    // The two figures the settle form works with, as numbers; absent when
    // the record's value is no figure.
    setFigure(out, QStringLiteral("_policyAmount"), policy);
    setFigure(out, QStringLiteral("_paidAmount"), paid);
    const bool platform = record::text(row, "owed_by") == QLatin1String("platform");
    out.insert(QStringLiteral("_isPlatform"), platform);
    // Both conditions count: a completed refund that the platform owes offers no proof.
    out.insert(QStringLiteral("_showProof"), completed && !platform);
    // A policy amount that is missing or no figure counts as 0 here and asks for a decision; 1500
    // gives "Record this refund".
    out.insert(QStringLiteral("_actionLabel"),
               policy.value_or(0) > 0 ? QStringLiteral("Record this refund") : QStringLiteral("Decide on this refund"));
    const QString cancelledAt = record::text(row, "cancelled_at");
    out.insert(QStringLiteral("_cancelled"), cancelledAt.isEmpty() ? QString() : display::instantMedium(cancelledAt));

    const QVariantMap settler = record::map(row, "settler");
    if (!settler.isEmpty()) {
        QVariantMap who = display::provenance(settler);
        // The verb follows the row's status, not the settler's own record: with a settler present,
        // any status but completed reads as declined.
        who.insert(QStringLiteral("verb"), completed ? QStringLiteral("Refund sent") : QStringLiteral("Refund declined"));
        // The refund's own channel line; the panel adds no reference of its own.
        who.insert(QStringLiteral("method"), completed ? methodLine(row) : QString());
        who.insert(QStringLiteral("reference"), QString());
        out.insert(QStringLiteral("_settler"), who);
    }
    return out;
}

void RefundsController::fetchProof(const QString &refundId)
{
    fetchProofAt(refundId, QString::fromLatin1(kProofPath));
}

void RefundsController::loadMethods()
{
    // The serial is taken before the request goes out, so the reply is judged against the session
    // that asked for it. Without this, channels requested before a reset() could appear in the
    // next session.
    const ReplyGuard::Serial session = m_methodLoads.current();
    ApiReply *reply = api()->get(QString::fromLatin1(MoneyController::kMethodsPath));
    connect(reply, &ApiReply::finished, this, m_methodLoads.whileCurrent(session, [this](const ApiResult &result) {
        if (!result.ok)
            return;
        QVariantList methods;
        // Data that is not an array reads as an empty one, so a successful reply of that kind
        // empties the list, while a failed one leaves it alone and emits nothing.
        const QJsonArray rows = result.data.toArray();
        methods.reserve(rows.size());
        for (const QJsonValue &row : rows)
            methods.append(row.toObject().toVariantMap());
        m_methods = methods;
        emit methodsChanged();
    }));
}

QVariantMap RefundsController::check(double policyAmount, double amountPaid, const QString &amountText,
                                     const QString &methodId, const QString &reference, const QString &sentOn,
                                     bool hasProof, const QString &varianceNote, bool acknowledged) const
{
    // settle() asks here too, so the live form and the final send are judged by one rule. A change
    // to that rule belongs in settleCheck().
    return money_rules::settleCheck(policyAmount, amountPaid, amountText, methodId, reference, sentOn, hasProof,
                                    varianceNote, acknowledged);
}

QString RefundsController::today() const
{
    return money_rules::todayInBookingZone();
}

QString RefundsController::checkProofFile(const QString &fileUrl) const
{
    const QString path = proof_file::pathOf(fileUrl);
    QFile file(path);
    // Only a plain file: a pipe or a device would hold the console up.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return proof_file::unreadableText();
    // Judges by name, size and first bytes only, so a large file is not read whole at picking
    // time. settle() judges again on the bytes it has read, because the file can change in
    // between.
    return proof_file::refusalFor(fileNameOf(fileUrl), file.size(), file.peek(proof_file::kHeadBytes));
}

QString RefundsController::fileNameOf(const QString &fileUrl) const
{
    return proof_file::nameOf(fileUrl);
}

QStringList RefundsController::proofFilters() const
{
    return proof_file::pickerFilters();
}

QUrl RefundsController::proofFolder() const
{
    // The last folder is empty until a proof has been picked, and again after reset().
    return QUrl::fromLocalFile(proof_file::startFolder(
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath(), m_lastProofFolder));
}

void RefundsController::notePickedProof(const QString &fileUrl)
{
    const QFileInfo picked(proof_file::pathOf(fileUrl));
    // A relative path would be resolved against the program's working folder, which the user did
    // not pick, so only an absolute one is noted. For "/home/ana/slips/a.png" the folder kept is
    // "/home/ana/slips".
    if (picked.isAbsolute())
        m_lastProofFolder = picked.absolutePath();
}

void RefundsController::reset()
{
    PagedController::reset();
    m_lastProofFolder.clear();
    // Ends the session of any channel load under way; its reply would otherwise refill the list
    // cleared below.
    m_methodLoads.endSession();
    if (!m_methods.isEmpty()) {
        m_methods.clear();
        emit methodsChanged();
    }
}

} // namespace brivel
