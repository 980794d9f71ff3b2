// Closing a refund: the proof file's checks, the settlement upload as the
// stand-in received it, the decline, their notices and signals, and what the
// controller refuses before anything is sent.
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "api/ApiClient.h"
#include "api/ApiPath.h"
#include "controllers/ProofFile.h"
#include "controllers/RefundsController.h"
#include "rules/MoneyRules.h"
#include "standin/FormData.h"
#include "standin/Routing.h"
#include "tests/support/Answers.h"
#include "tests/support/ProofFixtures.h"
#include "tests/support/Records.h"
#include "tests/support/SignedIn.h"
#include "tests/support/UnusableIds.h"

using namespace brivel;
using brivel::standin::FormPart;
using brivel::standin::Request;
using brivel::standin::Response;
using brivel::standin::Script;

namespace {

// The settle form as the owner fills it in; by default a complete one for
// the demo's refund rf_1008 (6,000 owed of 12,000 paid), still without a proof.
struct Form
{
    // Policy and paid are numbers, while the amount is text as typed, so that tests can pass a
    // separator or blanks to the controller's own parsing.
    QString id = QStringLiteral("rf_1008");
    double policy = 6000;
    double paid = 12000;
    QString amount = QStringLiteral("6000");
    QString method = QStringLiteral("pm_101");
    QString reference = QStringLiteral("GC-7781");
    // Taken in the booking zone, as the upload checks below take it, because a date one day ahead
    // of it is refused.
    QString sentOn = money_rules::todayInBookingZone();
    // Empty, so a test that wants the settlement to go out has to set a file first.
    QString proof;
    QString note;
    bool ack = true;
};

// Keeps the long positional call in one place; several neighbouring arguments share a type, so a
// swapped pair would still compile.
void send(RefundsController &refunds, const Form &f)
{
    refunds.settle(f.id, f.policy, f.paid, f.amount, f.method, f.reference, f.sentOn, f.proof, f.note, f.ack);
}

// Built from the controller's own path constant and the id encoder, so that a scripted answer sits
// where the controller posts.
QString settlePath(const QString &id)
{
    return api_path::withId(RefundsController::kSettlePath, id);
}

// The parts of the last settlement the stand-in received for that refund.
QList<FormPart> partsSent(const testing::SignedIn &s, const QString &id)
{
    // Gives an empty list both when nothing was sent and when the body does not read as form data.
    // Callers that take last() of it must first have waited for a settlement to succeed.
    const QList<Request> sent = s.sentTo(QStringLiteral("/tenant/refunds/%1/settle").arg(id));
    if (sent.isEmpty())
        return {};
    return standin::readFormData(sent.last()).value_or(QList<FormPart>());
}

// Keeps order and duplicates, so comparing the names also pins the sequence of the parts.
QStringList namesOf(const QList<FormPart> &parts)
{
    QStringList names;
    for (const FormPart &p : parts)
        names << p.name;
    return names;
}

// Returns the first match. The marker text keeps an absent part apart from one that was sent
// empty.
QString valueOf(const QList<FormPart> &parts, const QString &name)
{
    for (const FormPart &p : parts) {
        if (p.name == name)
            return p.text();
    }
    return QStringLiteral("<missing>");
}

const QJsonObject &demoRefund(const testing::SignedIn &s, const QString &id)
{
    return *standin::findById(s.platform->data().refunds, id);
}

} // namespace

class TestRefundSettlement : public QObject
{
    Q_OBJECT
    std::unique_ptr<testing::SignedIn> s;
    // One set of files for the whole run, while the session below is made anew.
    testing::ProofFixtures files;

private slots:
    // Qt Test runs this before each data row too, so requests() starts without traffic from an
    // earlier row, which the "nothing sent" checks depend on.
    void init() { s = std::make_unique<testing::SignedIn>(); }
    // Runs after the slot has returned, so the controllers holding the API client are gone before
    // the session is.
    void cleanup() { s.reset(); }

    // What a picked file gets, and the type it is sent as when accepted.
    void proofFiles_data()
    {
        // An empty refusal means the file is accepted, and the last column then names the content
        // type of the uploaded part.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("sentAs");

        const QString wrongType = QStringLiteral("Please attach a JPEG, PNG, WebP or PDF file.");
        QTest::newRow("PNG") << "receipt.png" << "" << "image/png";
        QTest::newRow("PDF") << "receipt.pdf" << "" << "application/pdf";
        QTest::newRow("upper-case PDF") << "RECEIPT.PDF" << "" << "application/pdf";
        // Without an ending there is nothing to contradict, so the content alone gives the type.
        QTest::newRow("PNG without an extension") << "screenshot" << "" << "image/png";
        QTest::newRow("HEIF named .heif") << "photo.heif" << "" << "image/heic";
        QTest::newRow("HEIF named .heic") << "photo.heic" << "" << "image/heic";
        QTest::newRow("HEIF without an extension") << "heif-bytes" << "" << "image/heic";
        // The cap is inclusive: 10 x 1024 x 1024 = 10485760 bytes pass, and the next row has one
        // byte more.
        QTest::newRow("exactly 10 MiB") << "at-cap.png" << "" << "image/png";
        QTest::newRow("one byte over") << "over-cap.png"
                                       << "That file is over 10 MB. Attach a smaller image or PDF." << "";
        // A known ending that disagrees with the content is refused, not quietly corrected to the
        // type found.
        QTest::newRow("a .pdf that is a PNG")
            << "png-named.pdf"
            << "That file ends in .pdf but is a PNG image. Attach the original receipt, or rename the file to end in .png."
            << "";
        QTest::newRow("GIF") << "photo.gif" << wrongType << "";
        // Emptiness has its own message, so it must be noticed before the content is matched
        // against the accepted types.
        QTest::newRow("empty") << "empty.png" << "That file is empty. Attach the transfer receipt itself." << "";
    }
    void proofFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        QFETCH(QString, sentAs);
        RefundsController refunds(s->api.get());
        const QString url = files.url(name);
        QCOMPARE(refunds.checkProofFile(url), refusal);
        QCOMPARE(refunds.fileNameOf(url), name);

        // Scripted for refused files as well, so an upload that slipped through would be answered
        // and show up among the requests.
        s->platform->script("POST", settlePath("rf_1008"), Script{Response::ok()});
        // A spy records from its construction on, so it has to exist before the form is sent.
        QSignalSpy settled(&refunds, &RefundsController::settled);
        Form form;
        form.proof = url;
        send(refunds, form);
        if (!refusal.isEmpty()) {
            // The same verdict at send time, and nothing sent.
            QCOMPARE(refunds.actionError(), refusal);
            // Network traffic needs the event loop to run; without this pause the empty request
            // list would prove nothing.
            QTest::qWait(50);
            QVERIFY(s->platform->requests().isEmpty());
            return;
        }
        QVERIFY(settled.wait(30000));   // ten megabytes, also under the sanitizers on a busy machine
        // The proof is the closing part of the form. It is copied because the list it comes from
        // is a temporary.
        const FormPart proof = partsSent(*s, "rf_1008").last();
        QCOMPARE(proof.name, QStringLiteral("proof"));
        QCOMPARE(proof.fileName, name);
        QCOMPARE(QString::fromLatin1(proof.contentType), sentAs);
        QCOMPARE(proof.data, files.written(name));
    }

    // The picker lists every kind the console accepts, whatever the case of
    // its ending, and offers every file beside them; the content decides.
    void pickerFiltersListEveryAcceptedName()
    {
        RefundsController refunds(s->api.get());
        const QStringList filters = refunds.proofFilters();
        QCOMPARE(filters.size(), 2);
        QCOMPARE(filters.last(), QStringLiteral("All files (*)"));
        const QString first = filters.first();
        // Takes the patterns out of the brackets: "Proof (*.png *.PNG)" would give "*.png" and
        // "*.PNG", with chopped(1) dropping the closing bracket.
        const QStringList patterns =
            first.mid(first.indexOf(QLatin1Char('(')) + 1).chopped(1).split(QLatin1Char(' '));
        // A pattern of the filter matches as a case-sensitive file dialog does.
        const auto listed = [&patterns](const QString &name) {
            for (const QString &p : patterns) {
                // The converted wildcard is anchored at both ends, so it must match the whole
                // name, and the expression is case-sensitive by default. "photo.HEIC" therefore
                // passes only if the filter itself allows for capitals.
                if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(name).hasMatch())
                    return true;
            }
            return false;
        };
        for (const char *name : {"IMG_0001.JPG", "receipt.jpeg", "SCAN.PNG", "photo.heif", "PHOTO.HEIF",
                                 "photo.HEIC", "shot.webp", "statement.pdf", "STATEMENT.PDF"})
            QVERIFY2(listed(QString::fromLatin1(name)), name);
        // "screenshot" is an accepted PNG in the table above, yet no ending pattern can match it;
        // the "All files" filter is what makes it pickable.
        for (const char *name : {"notes.txt", "screenshot", "photo.gif"})
            QVERIFY2(!listed(QString::fromLatin1(name)), name);
    }

    // The picker opens in the pictures folder, else home, else where the last
    // proof was picked, else the root: never a relative path such as the
    // program's working folder.
    void pickerStartFolder()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString pictures = tmp.filePath("home/Pictures");
        const QString home = tmp.filePath("home");
        const QString last = tmp.filePath("last");
        const QString gone = tmp.filePath("gone");
        // Creating the pictures folder creates the home folder above it as well. The "gone" folder
        // is deliberately left uncreated.
        QVERIFY(QDir().mkpath(pictures) && QDir().mkpath(last));
        QCOMPARE(proof_file::startFolder(pictures, home, last), pictures);
        QCOMPARE(proof_file::startFolder(gone, home, last), home);
        QCOMPARE(proof_file::startFolder(gone, gone, last), last);
        QCOMPARE(proof_file::startFolder(gone, QString(), QString()), QDir::rootPath());
        // Relative paths are passed over even where such a folder exists under the working
        // directory.
        QCOMPARE(proof_file::startFolder(QStringLiteral("."), QStringLiteral("tests"), QString()), QDir::rootPath());
        QFile plain(tmp.filePath("home/file"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        // The candidate has to be a folder: an existing plain file is skipped and home comes next.
        QCOMPARE(proof_file::startFolder(plain.fileName(), home, last), home);

        // The controller asks the desktop for the folders, and remembers the
        // last pick until the session ends.
        const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
        // Put back however the test ends.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", savedHome);
            if (savedConfig.isEmpty())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", savedConfig);
        });
        // On Linux, Qt looks up the pictures folder in a user-dirs file under this path. Pointing
        // it at a folder without one makes Qt fall back to Pictures under HOME, whatever the
        // machine's own settings are.
        qputenv("XDG_CONFIG_HOME", tmp.filePath("config").toUtf8());
        qputenv("HOME", home.toUtf8());
        RefundsController refunds(s->api.get());
        QCOMPARE(refunds.proofFolder(), QUrl::fromLocalFile(pictures));
        // The same controller must now answer differently, so the folders have to be looked up
        // again on each call and not kept from the first.
        QVERIFY(QDir(pictures).removeRecursively());
        QCOMPARE(refunds.proofFolder(), QUrl::fromLocalFile(home));
        // With HOME pointing at a folder that does not exist, the first two choices fail and the
        // last pick comes into play.
        qputenv("HOME", gone.toUtf8());
        // The file itself was not created: what counts is the folder it names.
        refunds.notePickedProof(QUrl::fromLocalFile(last + "/receipt.png").toString());
        QCOMPARE(refunds.proofFolder(), QUrl::fromLocalFile(last));
        refunds.reset();
        QCOMPARE(refunds.proofFolder(), QUrl::fromLocalFile(QDir::rootPath()));
    }

    void unreadableFiles()
    {
        RefundsController refunds(s->api.get());
        const QString missing = QUrl::fromLocalFile(QDir::temp().filePath("no-such-receipt.png")).toString();
        QCOMPARE(refunds.checkProofFile(missing), QStringLiteral("Could not read that file."));
        // A folder can be named by a URL just like a file but has no content to read, so it gets
        // the same answer as an absent file.
        QCOMPARE(refunds.checkProofFile(QUrl::fromLocalFile(QDir::tempPath()).toString()),
                 QStringLiteral("Could not read that file."));
        Form form;
        form.proof = missing;
        send(refunds, form);
        // At send time the wording changes, since a file can vanish between the pick and the send
        // and has to be attached again.
        QCOMPARE(refunds.actionError(), QStringLiteral("Could not read the attached file. Attach it again."));
        QTest::qWait(50);
        QVERIFY(s->platform->requests().isEmpty());
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        // The name is the last path segment with its percent escapes decoded. A path without a
        // scheme works too, and where nothing follows the last slash the name falls back to
        // "proof".
        QTest::newRow("file URL") << "file:///tmp/bank%20slips/receipt%20one.png" << "receipt one.png";
        QTest::newRow("plain path") << "/tmp/slips/bpi.pdf" << "bpi.pdf";
        QTest::newRow("URL ending in a slash") << "https://files.example/slips/" << "proof";
        QTest::newRow("empty") << "" << "proof";
    }
    void fileNames()
    {
        QFETCH(QString, url);
        RefundsController refunds(s->api.get());
        QTEST(refunds.fileNameOf(url), "name");
    }

    // Against the demo venue: the parts in their order as the stand-in read
    // them, and what it recorded from them.
    void settlementAsReceived()
    {
        RefundsController refunds(s->api.get());
        refunds.activate();
        // Both conditions are needed: the first load must have arrived and no other may be
        // running, or the total could still change under the test.
        QVERIFY(testing::waitFor([&] { return refunds.loaded() && !refunds.loading(); }));
        QCOMPARE(refunds.total(), 3);

        QSignalSpy settled(&refunds, &RefundsController::settled);
        // A copy, because the settlement changes the figures in place.
        const standin::RevenueFigures before = s->platform->data().revenue;
        Form form;
        // 200 below the policy's 6000, which makes the note below required. The blanks must be
        // trimmed, and the amount goes out with two decimals as 5800.00.
        form.amount = QStringLiteral(" 5800 ");
        form.reference = QStringLiteral("  GC-7781  ");
        form.proof = files.url("receipt.png");
        form.note = QStringLiteral("Kept ₱200 for the transfer fee,\nas agreed on the phone.");
        send(refunds, form);
        // The action is marked as running before settle returns, so the dialog can lock without
        // waiting for the event loop.
        QCOMPARE(refunds.busyId(), QStringLiteral("rf_1008"));
        QVERIFY(settled.wait());
        QCOMPARE(settled.first().first().toString(), QStringLiteral("rf_1008"));

        const QList<FormPart> parts = partsSent(*s, "rf_1008");
        QCOMPARE(namesOf(parts), (QStringList{"amount", "method_id", "reference_no", "sent_on", "acknowledged",
                                              "variance_note", "proof"}));
        QCOMPARE(valueOf(parts, "amount"), QStringLiteral("5800.00"));
        QCOMPARE(valueOf(parts, "method_id"), QStringLiteral("pm_101"));
        QCOMPARE(valueOf(parts, "reference_no"), QStringLiteral("GC-7781"));
        QCOMPARE(valueOf(parts, "sent_on"), form.sentOn);
        QCOMPARE(valueOf(parts, "acknowledged"), QStringLiteral("true"));
        // The line break and the peso sign inside the note must survive the multipart encoding
        // unchanged.
        QCOMPARE(valueOf(parts, "variance_note"), form.note);
        // The six parts before the proof are plain fields; a file name or a content type would
        // mark them as files.
        for (const FormPart &p : parts.mid(0, 6)) {
            QVERIFY2(p.fileName.isEmpty() && p.contentType.isEmpty(), qPrintable(p.name));
        }

        // The platform's record: who settled it, from which device, and the proof.
        const QJsonObject record = demoRefund(*s, "rf_1008");
        QCOMPARE(record.value("status").toString(), QStringLiteral("completed"));
        QCOMPARE(record.value("amount").toDouble(), 5800.0);
        QCOMPARE(record.value("method_label").toString(), QStringLiteral("GCash (front desk)"));
        QCOMPARE(record.value("variance_note").toString(), form.note);
        const QJsonObject settler = record.value("settler").toObject();
        QCOMPARE(settler.value("role").toString(), QStringLiteral("tenant_admin"));
        QCOMPARE(settler.value("name").toString(), s->platform->data().account(standin::demo::kOwnerEmail)->name);
        QCOMPARE(settler.value("user_agent").toString(), QString::fromUtf8(ApiClient::userAgent()));
        // Follows the record to the stored file, so this covers the bytes kept by the platform and
        // not merely those uploaded.
        QCOMPARE(s->platform->files().file(standin::refundProofFile(record))->bytes,
                 testing::ProofFixtures::bytesOf("receipt.png"));
        // What the venue sent from its own account comes off its revenue.
        QCOMPARE(s->platform->data().revenue.totalPaid, before.totalPaid - 5800);
        QCOMPARE(s->platform->data().revenue.collectedDirect, before.collectedDirect - 5800);

        // The list follows: the refund has left the owed tab.
        QCOMPARE(refunds.notice(), QStringLiteral("Refund recorded. We have emailed the customer your reference."));
        // Settling starts a reload by itself; the total goes from 3 to 2 without the test asking
        // for it.
        QVERIFY(testing::waitFor([&] { return !refunds.loading() && refunds.total() == 2; }));
        QVERIFY(!testing::idsOf(refunds.items()).contains("rf_1008"));

        // Its proof opens from the list like any other.
        refunds.setTab("completed");
        QVERIFY(testing::waitFor([&] { return refunds.loaded() && !refunds.loading(); }));
        const QVariantMap row = refunds.items().first().toMap();
        QCOMPARE(row.value("id").toString(), QStringLiteral("rf_1008"));
        QCOMPARE(row.value("_figure").toString(), QStringLiteral("₱5,800.00"));
        QCOMPARE(row.value("_settler").toMap().value("method").toString(),
                 QStringLiteral("GCash (front desk) · ref GC-7781 · sent ") + form.sentOn);
        refunds.fetchProof("rf_1008");
        // The proof arrives asynchronously, so its state in proofs() is polled until it is marked
        // as viewed.
        QVERIFY(testing::waitFor([&] { return refunds.proofs().value("rf_1008").toMap().value("viewed").toBool(); }));
        QCOMPARE(refunds.proofs().value("rf_1008").toMap().value("contentType").toString(), QStringLiteral("image/png"));
        refunds.deactivate();
    }

    // The note goes only with an amount that differs from the policy's: one
    // typed and left behind when the amount was put back is not sent.
    void varianceNoteOnlyWithAVariance_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("sentAmount");
        QTest::addColumn<QString>("sentNote");   // "<missing>": no part
        QTest::newRow("the policy's amount, a note left behind") << "6000" << "Kept the fee." << "6000.00" << "<missing>";
        // The amount is rounded to centavos before it is compared: 6000.004 becomes 6000.00, which
        // equals the policy, so the note is left out.
        QTest::newRow("the same in centavos") << "6000.004" << "Kept the fee." << "6000.00" << "<missing>";
        QTest::newRow("less, with a note") << "5999.5" << "  Kept the fee.  " << "5999.50" << "Kept the fee.";
        // The upper limit is what the customer paid, 12000, and not the policy's 6000, so 6500
        // passes but counts as a variance.
        QTest::newRow("more but within what was paid") << "6500" << "Added the deposit." << "6500.00" << "Added the deposit.";
    }
    void varianceNoteOnlyWithAVariance()
    {
        QFETCH(QString, amount);
        QFETCH(QString, note);
        s->platform->script("POST", settlePath("rf_1008"), Script{Response::ok()});
        RefundsController refunds(s->api.get());
        QSignalSpy settled(&refunds, &RefundsController::settled);
        Form form;
        form.amount = amount;
        form.note = note;
        form.proof = files.url("receipt.pdf");
        send(refunds, form);
        QVERIFY(settled.wait());
        const QList<FormPart> parts = partsSent(*s, "rf_1008");
        QTEST(valueOf(parts, "amount"), "sentAmount");
        QTEST(valueOf(parts, "variance_note"), "sentNote");
        // Holds with and without a note: an optional part must not push the proof out of last
        // place.
        QCOMPARE(parts.last().name, QStringLiteral("proof"));
    }

    // Texts are trimmed and cut to the platform's byte caps at whole characters.
    void bytesCaps()
    {
        s->platform->script("POST", settlePath("rf_1008"), Script{Response::ok()});
        RefundsController refunds(s->api.get());
        QSignalSpy settled(&refunds, &RefundsController::settled);
        Form form;
        // Differs from the policy's 6000, as otherwise the note would not be sent and its cap
        // could not be seen.
        form.amount = QStringLiteral("5000");
        form.reference = QStringLiteral(" ") + QString(40, QChar(0x20B1)) + QStringLiteral(" ");   // 120 bytes
        form.note = QString(990, QLatin1Char('a')) + QStringLiteral("ñññññññ");                 // 1004 bytes
        form.proof = files.url("receipt.png");
        send(refunds, form);
        QVERIFY(settled.wait());
        const QList<FormPart> parts = partsSent(*s, "rf_1008");
        // 33 signs of three bytes make 99; a 34th would make 102 and is dropped whole.
        QCOMPARE(valueOf(parts, "reference_no"), QString(33, QChar(0x20B1)));
        // 990 bytes plus five two-byte letters make exactly 1000; the sixth and seventh are cut.
        QCOMPARE(valueOf(parts, "variance_note"), QString(990, QLatin1Char('a')) + QStringLiteral("ñññññ"));
    }

    // What the dialog would not let through is refused here as well, and
    // nothing is sent.
    void formIsCheckedAgain_data()
    {
        // A row spoils one field of an otherwise complete form, so the error can come from that
        // field alone.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("grouped amount") << "amount" << "6,000" << "Enter the amount you sent as a number, such as 1500.00.";
        QTest::newRow("zero") << "amount" << "0" << "Enter the amount you sent as a number, such as 1500.00.";
        // Above zero as typed, but 0.00 once rounded to centavos, so the test for zero has to come
        // after the rounding.
        QTest::newRow("rounds to nothing") << "amount" << "0.004" << "Enter the amount you sent as a number, such as 1500.00.";
        // One centavo over the 12000 paid. No note is given either, so the message also shows that
        // this limit is tested before the variance.
        QTest::newRow("more than paid") << "amount" << "12000.01" << "That is more than this customer paid.";
        QTest::newRow("no channel") << "method" << "" << "Choose the account you sent it from.";
        QTest::newRow("blank reference") << "reference" << "   " << "Enter your transfer reference.";
        QTest::newRow("no date") << "sentOn" << "" << "Enter the date you sent it.";
        QTest::newRow("no proof") << "proof" << "" << "Attach the transfer receipt.";
        // The form's note is empty by default, so changing the amount is enough to trigger this.
        QTest::newRow("variance without a note") << "amount" << "5000" << "Say why the amount differs from your policy.";
        // The value column is unused here, since the tick is a bool and is simply cleared.
        QTest::newRow("not ticked") << "ack" << "" << "Confirm that you have actually sent the money.";
    }
    void formIsCheckedAgain()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        RefundsController refunds(s->api.get());
        QSignalSpy busy(&refunds, &PagedController::busyChanged);
        Form form;
        form.proof = files.url("receipt.png");
        if (field == "amount")
            form.amount = value;
        else if (field == "method")
            form.method = value;
        else if (field == "reference")
            form.reference = value;
        else if (field == "sentOn")
            form.sentOn = value;
        else if (field == "proof")
            form.proof = value;
        else if (field == "ack")
            form.ack = false;
        send(refunds, form);
        QTEST(refunds.actionError(), "error");
        QCOMPARE(refunds.busyId(), QString());
        // busyChanged fires once although no action starts, so a listener has to read busyId and
        // must not take the signal itself as a start.
        QCOMPARE(busy.size(), 1);
        QTest::qWait(50);
        QVERIFY(s->platform->requests().isEmpty());
    }

    void declineAgainstTheDemo()
    {
        RefundsController refunds(s->api.get());
        refunds.fetchProof("rf_1007");   // a proof state the decline leaves alone
        // Waits until the entry exists and has finished loading, so that a late proof answer
        // cannot be mistaken for an effect of the decline.
        QVERIFY(testing::waitFor([&] { return refunds.proofs().contains("rf_1007")
                                              && !refunds.proofs().value("rf_1007").toMap().value("loading").toBool(); }));
        QSignalSpy declined(&refunds, &RefundsController::declined);
        QSignalSpy busy(&refunds, &PagedController::busyChanged);
        // A reason of nothing but white space is dropped without even a busyChanged, unlike a
        // refused settlement, which signals once.
        refunds.decline("rf_1007", " \n\t ");
        QTest::qWait(50);
        QCOMPARE(busy.size(), 0);
        QVERIFY(s->sentTo("/tenant/refunds/rf_1007/decline").isEmpty());

        const QString reason = QStringLiteral("  Cancelled inside 24 hours: our posted policy keeps the payment.\n"
                                              "See the house rules you agreed to.  ");
        refunds.decline("rf_1007", reason);
        QVERIFY(declined.wait());
        QCOMPARE(declined.first().first().toString(), QStringLiteral("rf_1007"));
        // The body has this one member. The blanks at both ends are trimmed, while the line break
        // inside stays.
        QCOMPARE(s->sentTo("/tenant/refunds/rf_1007/decline").last().json(),
                 (QJsonObject{{"reason", reason.trimmed()}}));
        QCOMPARE(refunds.notice(), QStringLiteral("Recorded. We have emailed the customer your reason."));
        // Here declining differs from settling, which drops the refund's proof entry.
        QVERIFY(refunds.proofs().contains("rf_1007"));
        const QJsonObject record = demoRefund(*s, "rf_1007");
        QCOMPARE(record.value("status").toString(), QStringLiteral("declined"));
        QCOMPARE(record.value("decline_reason").toString(), reason.trimmed());
        QCOMPARE(record.value("settler").toObject().value("user_agent").toString(), QString::fromUtf8(ApiClient::userAgent()));

        // Once closed, a second decline is the platform's refusal.
        refunds.decline("rf_1007", "Again.");
        // The error alone would not show that the action has ended, so the wait covers both.
        QVERIFY(testing::waitFor([&] { return refunds.busyId().isEmpty() && !refunds.actionError().isEmpty(); }));
        QCOMPARE(refunds.actionError(), QStringLiteral("This refund has already been closed."));
        // Still the one from the first decline: a refused action must not announce success.
        QCOMPARE(declined.size(), 1);
    }

    void declineReasonIsCapped()
    {
        s->platform->script("POST", "/tenant/refunds/rf_1/decline", Script{Response::ok()});
        RefundsController refunds(s->api.get());
        QSignalSpy declined(&refunds, &RefundsController::declined);
        refunds.decline("rf_1", QString(400, QChar(0x20B1)));   // 1200 bytes
        QVERIFY(declined.wait());
        // 333 signs make 999 bytes and one more would make 1002, so the reason is cut at a whole
        // character just like the settlement's texts.
        QCOMPARE(s->sentTo("/tenant/refunds/rf_1/decline").last().json().value("reason").toString(),
                 QString(333, QChar(0x20B1)));
    }

    void notices_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("notice");
        // The platform's message wins when there is one; the console's own sentence stands in when
        // it is empty.
        QTest::newRow("settle, the platform's words") << "settle" << "Sent. Bianca has been told." << "Sent. Bianca has been told.";
        QTest::newRow("settle, no words") << "settle" << "" << "Refund recorded. The customer has been emailed.";
        QTest::newRow("decline, the platform's words") << "decline" << "Noted." << "Noted.";
        QTest::newRow("decline, no words") << "decline" << "" << "Recorded. The customer has been emailed your reason.";
    }
    void notices()
    {
        QFETCH(QString, action);
        QFETCH(QString, message);
        // The action's name is also the last segment of its path, so one column picks both the
        // script and the call.
        s->platform->script("POST", QStringLiteral("/tenant/refunds/rf_1008/") + action,
                            Script{Response::ok(QJsonObject{}, message)});
        RefundsController refunds(s->api.get());
        // mutated is common to both actions, so one wait serves settle and decline alike. In the
        // settlement's order it comes after the notice, which is therefore set by then.
        QSignalSpy mutated(&refunds, &PagedController::mutated);
        Form form;
        form.proof = files.url("receipt.png");
        if (action == "settle")
            send(refunds, form);
        else
            refunds.decline("rf_1008", "Not due.");
        QVERIFY(mutated.wait());
        QTEST(refunds.notice(), "notice");
    }

    // A successful settlement in order: the action ends, the notice, the
    // refund's proof link is dropped, `settled`, the reload, `mutated`.
    void signalOrder()
    {
        s->platform->script("POST", settlePath("rf_1005"), Script{Response::ok()});
        RefundsController refunds(s->api.get());
        refunds.fetchProof("rf_1005");
        // The proof entry must be in place first, so that the settlement has something to drop and
        // proofsChanged has a cause. The recorders are connected after this, which keeps the
        // fetch's own signals out of the list.
        QVERIFY(testing::waitFor([&] { return refunds.proofs().value("rf_1005").toMap().value("viewed").toBool(); }));

        QStringList order;
        // The id is recorded with the signal, which tells the start, "busy:rf_1005", from the end,
        // "busy:".
        connect(&refunds, &PagedController::busyChanged, this, [&] { order << "busy:" + refunds.busyId(); });
        connect(&refunds, &PagedController::noticeChanged, this, [&] { order << "notice"; });
        connect(&refunds, &PagedController::proofsChanged, this, [&] { order << "proofs"; });
        connect(&refunds, &RefundsController::settled, this, [&] { order << "settled"; });
        connect(&refunds, &PagedController::loadingChanged, this, [&] { order << (refunds.loading() ? "loading" : "loaded"); });
        connect(&refunds, &PagedController::mutated, this, [&] { order << "mutated"; });
        Form form;
        form.id = QStringLiteral("rf_1005");
        form.proof = files.url("receipt.png");
        send(refunds, form);
        // The end of the reload is the last entry expected, and it needs a network round trip, so
        // the test waits for it.
        QVERIFY(testing::waitFor([&] { return order.contains("loaded"); }));
        // mutated falls between "loading" and "loaded": it follows the start of the reload, so a
        // listener cannot count on fresh items yet.
        QCOMPARE(order, (QStringList{"busy:rf_1005", "busy:", "notice", "proofs", "settled", "loading", "mutated", "loaded"}));
        QVERIFY(!refunds.proofs().contains("rf_1005"));
    }

    // One action at a time: a second settlement while one runs sends
    // nothing, yet a bad file is still reported.
    void oneActionAtATime()
    {
        // The answer is held back for 400 ms, which keeps the first settlement running while the
        // others are attempted.
        s->platform->script("POST", settlePath("rf_1008"), Script{Response::ok(), 400});
        RefundsController refunds(s->api.get());
        QSignalSpy settled(&refunds, &RefundsController::settled);
        Form form;
        form.proof = files.url("receipt.png");
        send(refunds, form);
        QCOMPARE(refunds.busyId(), QStringLiteral("rf_1008"));

        // Complete and valid for another refund, so the running action is the one thing that can
        // hold it back.
        Form other;
        other.id = QStringLiteral("rf_1007");
        other.policy = 2250;
        other.paid = 4500;
        other.amount = QStringLiteral("2250");
        other.proof = files.url("receipt.pdf");
        send(refunds, other);
        refunds.decline("rf_1006", "Not due.");
        QCOMPARE(refunds.busyId(), QStringLiteral("rf_1008"));
        // The second settlement and the decline are dropped silently: no error is shown and the
        // first keeps its place.
        QCOMPARE(refunds.actionError(), QString());
        other.proof = files.url("over-cap.png");
        send(refunds, other);
        // The file is therefore looked at before the busy state. The error appears while the first
        // upload continues, and busyId still names that one.
        QCOMPARE(refunds.actionError(), QStringLiteral("That file is over 10 MB. Attach a smaller image or PDF."));
        QCOMPARE(refunds.busyId(), QStringLiteral("rf_1008"));

        QVERIFY(settled.wait());
        // Leaves time for a queued second action to surface; they are dropped, not sent later.
        QTest::qWait(100);
        QCOMPARE(settled.size(), 1);
        QCOMPARE(s->sentTo(settlePath("rf_1007")).size(), 0);
        QCOMPARE(s->sentTo("/tenant/refunds/rf_1006/decline").size(), 0);
    }

    // A refusal, a slow upload and a lost one: the action error, no signal,
    // nothing reloaded, the notice and the proof links as they were.
    void failures_data()
    {
        QTest::addColumn<int>("kind");   // 0 refused, 1 no answer
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << 0 << "This refund has already been closed.";
        QTest::newRow("connection lost") << 1 << "Couldn't reach Velm. Check your internet connection and try again.";
    }
    void failures()
    {
        QFETCH(int, kind);
        const QString path = settlePath("rf_1008");
        // Both kinds hold the answer for 300 ms, so the look at 150 ms below finds the action
        // still running.
        if (kind == 0)
            s->platform->script("POST", path, Script{Response::fail(409, "This refund has already been closed."), 300});
        else
            s->platform->script("POST", path, Script{Response::ok(), 300, standin::Fault::Drop});
        RefundsController refunds(s->api.get());
        QSignalSpy settled(&refunds, &RefundsController::settled);
        QSignalSpy mutated(&refunds, &PagedController::mutated);
        QSignalSpy notice(&refunds, &PagedController::noticeChanged);
        Form form;
        form.proof = files.url("receipt.png");
        send(refunds, form);
        QTest::qWait(150);
        QCOMPARE(refunds.busyId(), QStringLiteral("rf_1008"));   // the slow upload is still on its way
        QVERIFY(testing::waitFor([&] { return refunds.busyId().isEmpty(); }));
        QTEST(refunds.actionError(), "error");
        // The error is set by now; this gives a late signal or a reload the chance to show up
        // before the counts are read.
        QTest::qWait(50);
        QCOMPARE(settled.size(), 0);
        QCOMPARE(mutated.size(), 0);
        QCOMPARE(notice.size(), 0);
        // This controller was not activated, so a list request could come only from a reload after
        // the action.
        QVERIFY(s->sentTo(RefundsController::kListPath).isEmpty());
    }

    void unusableIds_data()
    {
        // Supplies the id column and its rows from the shared test support.
        testing::addUnusableIdRows();
    }
    void unusableIds()
    {
        QFETCH(QString, id);
        RefundsController refunds(s->api.get());
        Form form;
        form.id = id;
        form.proof = files.url("receipt.png");
        send(refunds, form);
        QCOMPARE(refunds.actionError(), api_path::unusableIdText());
        // Cleared so that the next comparison sees the decline's own error and not the one left by
        // the settlement.
        refunds.clearActionError();
        refunds.decline(id, "Not due.");
        QCOMPARE(refunds.actionError(), api_path::unusableIdText());
        QTest::qWait(100);
        QVERIFY(s->platform->requests().isEmpty());
    }

    void idIsOneSegment()
    {
        // The route has one parameter between two fixed segments. An unescaped slash in the id
        // would add a segment and the route would not match.
        s->platform->route("POST", "/tenant/refunds/:id/settle",
                           [](const Request &r) { return Response::ok(QJsonObject{{"id", r.params.value("id").toString()}}); });
        RefundsController refunds(s->api.get());
        QSignalSpy settled(&refunds, &RefundsController::settled);
        Form form;
        form.id = QStringLiteral("rf/1 2");
        form.proof = files.url("receipt.png");
        send(refunds, form);
        QVERIFY(settled.wait());
        QCOMPARE(s->platform->requests().first().params.value("id").toString(), QStringLiteral("rf/1 2"));
        // The signal carries the id as the caller gave it, not its encoded form, so it can be
        // matched against the list.
        QCOMPARE(settled.first().first().toString(), QStringLiteral("rf/1 2"));
    }

    // The stand-in reads the upload itself and holds it to the platform's
    // form: every part, in order, and a proof that is what it says.
    void standInChecksTheUpload_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QByteArray>("proofType");
        QTest::addColumn<QString>("sentOn");
        QTest::addColumn<QString>("code");
        // There is no variance note because the amount sent is the policy's 6000.00.
        const QStringList parts{"amount", "method_id", "reference_no", "sent_on", "acknowledged", "proof"};
        const QString today = money_rules::todayInBookingZone();
        // Counted from the booking zone's today; taking the machine's date could land on the
        // platform's today and be accepted.
        const QString tomorrow = QDate::fromString(today, Qt::ISODate).addDays(1).toString(Qt::ISODate);
        QTest::newRow("as the console sends it") << parts << QByteArray("image/png") << today << "";
        QTest::newRow("proof before the reference")
            << QStringList{"amount", "method_id", "proof", "reference_no", "sent_on", "acknowledged"}
            << QByteArray("image/png") << today << "bad_form";
        QTest::newRow("no acknowledgement")
            << QStringList{"amount", "method_id", "reference_no", "sent_on", "proof"} << QByteArray("image/png") << today
            << "bad_form";
        QTest::newRow("a PNG sent as a PDF") << parts << QByteArray("application/pdf") << today << "bad_file";
        QTest::newRow("sent tomorrow") << parts << QByteArray("image/png") << tomorrow << "bad_date";
    }
    void standInChecksTheUpload()
    {
        QFETCH(QStringList, order);
        QFETCH(QByteArray, proofType);
        QFETCH(QString, sentOn);
        // Values are found by name, so a row's list alone decides which parts go out and in what
        // order.
        const QHash<QString, QByteArray> values{{"amount", "6000.00"}, {"method_id", "pm_102"}, {"reference_no", "R-1"},
                                                {"sent_on", sentOn.toUtf8()}, {"acknowledged", "true"}};
        QList<MultipartField> fields;
        for (const QString &name : order) {
            if (name == QLatin1String("proof"))
                fields.append({name, testing::ProofFixtures::bytesOf("receipt.png"), "slip.png", proofType});
            else
                fields.append({name, values.value(name), {}, {}});
        }
        // Posts through the API client directly, because the controller fixes the order and the
        // type itself and could not produce these forms.
        QSignalSpy done(s->api->postMultipart(settlePath("rf_1008"), fields), &ApiReply::finished);
        QVERIFY(done.wait());
        const ApiResult result = done.first().first().value<ApiResult>();
        QFETCH(QString, code);
        QCOMPARE(result.ok, code.isEmpty());
        QCOMPARE(result.code, code);
        // A refused upload must leave the refund pending, so the form has to be judged before the
        // record is touched.
        QCOMPARE(demoRefund(*s, "rf_1008").value("status").toString(),
                 code.isEmpty() ? QStringLiteral("completed") : QStringLiteral("pending"));
    }

    // Staff are refused by the platform; the refusal is the action error.
    void staffAreRefused()
    {
        // A second session with its own platform, next to the owner's from init(). The record
        // below has to be read from this one.
        testing::SignedIn staff(standin::demo::kStaffEmail);
        RefundsController refunds(staff.api.get());
        Form form;
        form.proof = files.url("receipt.png");
        send(refunds, form);
        QVERIFY(testing::waitFor([&] { return refunds.busyId().isEmpty(); }));
        // The wording is left to the platform, so the test asks merely that there is some.
        QVERIFY(!refunds.actionError().isEmpty());
        QCOMPARE(demoRefund(staff, "rf_1008").value("status").toString(), QStringLiteral("pending"));
    }
};

QTEST_GUILESS_MAIN(TestRefundSettlement)
#include "tst_refund_settlement.moc"
