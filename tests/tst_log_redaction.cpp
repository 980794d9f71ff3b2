/*
 * Checks that log messages lose the query or fragment of the web addresses in them. The data rows
 * call redact() on single strings. The last test puts collect() in as Qt's message handler,
 * installs the redaction in front of it, and reads from g_seen what came through.
 */
#include <QtTest>

#include "app/LogRedaction.h"

using namespace brivel;

namespace {
QStringList g_seen;
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_seen << message;
}
} // namespace

class TestLogRedaction : public QObject
{
    Q_OBJECT

private slots:
    void queriesOfAddressesAreCut_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        QTest::newRow("a failed image load")
            << "ProofViewer.qml:186:9: QML QQuickImage: Error transferring "
               "http://127.0.0.1:45831/files/payment-proofs/sub_2005/gcash-receipt.jpg?expires=1797426570&signature=iAU0Sd - server replied: Gone"
            << QString::fromUtf8("ProofViewer.qml:186:9: QML QQuickImage: Error transferring "
                                 "http://127.0.0.1:45831/files/payment-proofs/sub_2005/gcash-receipt.jpg?… - server replied: Gone");
        // The scheme matches in either case, a fragment is cut like a query and leaves the same
        // "?…", and the cut ends at the closing quote or angle bracket.
        QTest::newRow("https, quoted, two of them")
            << "open \"https://files.example.ph/a.pdf?X-Amz-Signature=abc\" and <HTTPS://x.ph/b#token=1>"
            << QString::fromUtf8("open \"https://files.example.ph/a.pdf?…\" and <HTTPS://x.ph/b?…>");
        QTest::newRow("no query") << "GET https://velmora.ph/api/v1/me failed" << "GET https://velmora.ph/api/v1/me failed";
        QTest::newRow("a path with a query, no address")
            << "[api] GET /tenant/payment-submissions?status=all: timed out"
            << "[api] GET /tenant/payment-submissions?status=all: timed out";
        QTest::newRow("nothing") << QString() << QString();
    }
    void queriesOfAddressesAreCut()
    {
        QFETCH(QString, message);
        QFETCH(QString, logged);
        QCOMPARE(log_redaction::redact(message), logged);
    }

    // The installed handler hands the one before it every message redacted,
    // and installing twice does not chain it to itself.
    void installedInFrontOfTheHandlerInPlace()
    {
        // collect() has to be in place first, so that install() finds it as the handler to pass
        // messages on to.
        const QtMessageHandler before = qInstallMessageHandler(collect);
        log_redaction::install();
        log_redaction::install();
        qWarning("Error transferring https://f.ph/p.jpg?signature=secret - Gone");
        // Put back before the compare, because a failing QCOMPARE returns at once and would leave
        // collect() installed.
        qInstallMessageHandler(before);
        QCOMPARE(g_seen, QStringList{QString::fromUtf8("Error transferring https://f.ph/p.jpg?… - Gone")});
    }
};

QTEST_GUILESS_MAIN(TestLogRedaction)
#include "tst_log_redaction.moc"
