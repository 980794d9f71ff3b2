// The stand-in's file route over real loopback HTTP: signed links that
// expire, the refusals that carry no file, and the demo's files, which are
// real images and PDF documents.
#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include "standin/Platform.h"

using namespace brivel::standin;

namespace {

// Holds copies of what a test asks about a response, since fetch() deletes the reply before it
// returns.
struct Fetched {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Lowers the name to match how fetch() stores its keys. A header that did not arrive gives an
    // empty array, and that is how the tests check for absence.
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    QHash<QByteArray, QByteArray> headers;
};

QUrlQuery queryOf(const QString &link)
{
    return QUrlQuery(QUrl(link));
}

} // namespace

class TestStandinFiles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Platform> platform;
    std::unique_ptr<QNetworkAccessManager> nam;

    // Sends one request without a token or a body and blocks until it ends. GET and POST both go
    // through sendCustomRequest(), so the refusal for the method runs through the same steps as
    // the others.
    Fetched fetch(const QString &link, const QByteArray &method = "GET")
    {
        // Strict parsing rejects a badly encoded link instead of repairing it, so an encoding
        // mistake in fileLink() is not hidden here.
        QNetworkRequest request{QUrl(link, QUrl::StrictMode)};
        // Shorter than the 10 second wait below, so a stalled transfer ends with an error before
        // the spy gives up.
        request.setTransferTimeout(5000);
        QNetworkReply *reply = nam->sendCustomRequest(request, method);
        QSignalSpy done(reply, &QNetworkReply::finished);
        // A reply that has already finished does not emit finished() again, and waiting for it
        // would use up the full 10 seconds.
        if (!reply->isFinished())
            done.wait(10000);
        Fetched out;
        // With no HTTP answer the attribute is invalid and toInt() gives 0, so status 0 means that
        // the request itself failed.
        out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.body = reply->readAll();
        out.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        out.error = reply->error();
        for (const auto &pair : reply->rawHeaderPairs())
            out.headers.insert(pair.first.toLower(), pair.second);
        delete reply;
        return out;
    }

    // The link with one query item replaced.
    static QString withItem(const QString &link, const QString &key, const QString &value)
    {
        QUrl url(link);
        QUrlQuery q(url);
        q.removeAllQueryItems(key);
        // A null value removes the item altogether. An empty but non-null string would leave the
        // key in the query with nothing after it, which is a different case.
        if (!value.isNull())
            q.addQueryItem(key, value);
        url.setQuery(q);
        return url.toString();
    }

private slots:
    // Runs before each test and again before each data row, so files, scripts, the request log and
    // a changed link lifetime do not carry over.
    void init()
    {
        platform = std::make_unique<Platform>();
        QVERIFY(platform->listen());
        nam = std::make_unique<QNetworkAccessManager>();
    }

    void cleanup()
    {
        // The client goes first, so no connection of its own is still open when the server it
        // talks to is destroyed.
        nam.reset();
        platform.reset();
    }

    void servesAFileBehindItsLink()
    {
        // These bytes are not a real image. The type in the answer is the one given to put(), not
        // one worked out from the content.
        platform->files().put("uploads/rf_1/receipt.png", "\x89PNG bytes", "image/png");
        const QString link = platform->fileLink("uploads/rf_1/receipt.png");
        QVERIFY(link.startsWith(QString("http://127.0.0.1:%1/files/uploads/rf_1/receipt.png?").arg(platform->port())));
        const Fetched f = fetch(link);
        QCOMPARE(f.status, 200);
        QCOMPARE(f.body, QByteArray("\x89PNG bytes"));
        QCOMPARE(f.contentType, QByteArray("image/png"));
        QCOMPARE(f.header("Content-Disposition"), QByteArray("inline; filename=\"receipt.png\""));
        QCOMPARE(f.header("Cache-Control"), QByteArray("private, no-store"));
        // No bearer token is asked for, and the fetch is in the request log.
        const QList<Request> log = platform->requestsTo("/files/uploads/rf_1/receipt.png");
        // The platform is new for this test, so a count of one also shows that the fetch took a
        // single request.
        QCOMPARE(log.size(), 1);
        QVERIFY(log.first().header("Authorization").isEmpty());
    }

    void refusals_data()
    {
        // The first column is a keyword that refusals() branches on. A word without a branch there
        // leaves the link valid, so the row fails on its status.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("status");
        QTest::newRow("wrong signature") << "signature" << 403;
        QTest::newRow("no signature") << "no signature" << 403;
        QTest::newRow("later expiry than signed") << "expires" << 403;
        QTest::newRow("no expiry") << "no expires" << 403;
        QTest::newRow("another file's signature") << "other file" << 403;
        QTest::newRow("signed by a reset platform") << "reset" << 403;
        QTest::newRow("expired") << "expired" << 410;
        // Paired with the row above, this fixes the order of the checks: the signature comes
        // before the expiry, so a forged link gets 403 and does not learn that it is also too old.
        QTest::newRow("expired and badly signed") << "expired, signature" << 403;
        QTest::newRow("a file the store does not hold") << "unknown" << 404;
        QTest::newRow("not a GET") << "post" << 405;
    }

    void refusals()
    {
        QFETCH(QString, change);
        QFETCH(int, status);
        const QByteArray secret = "the proof itself";
        platform->files().put("proofs/a.png", secret, "image/png");
        platform->files().put("proofs/b.png", "another", "image/png");
        QString link = platform->fileLink("proofs/a.png");
        QByteArray method = "GET";
        // Overwrites the first four characters and keeps the rest, so the signature has its usual
        // length and differs in content.
        if (change == "signature")
            link = withItem(link, "signature", "AAAA" + queryOf(link).queryItemValue("signature").mid(4));
        else if (change == "no signature")
            link = withItem(link, "signature", QString());
        else if (change == "expires")
            link = withItem(link, "expires", QString::number(queryOf(link).queryItemValue("expires").toLongLong() + 3600));
        else if (change == "no expires")
            link = withItem(link, "expires", QString());
        else if (change == "other file")
            link.replace("/proofs/a.png", "/proofs/b.png");
        else if (change == "reset") {
            // The file is stored again after the reset, so the 403 comes from the old signature
            // and not from a missing file.
            platform->reset();
            platform->files().put("proofs/a.png", secret, "image/png");
        } else if (change == "expired")
            link = platform->fileLink("proofs/a.png", -1);
        else if (change == "expired, signature")
            link = withItem(platform->fileLink("proofs/a.png", -1), "signature", "x");
        else if (change == "unknown") {
            // Removed after the link was made, so signature and expiry are still good and the
            // store is what answers 404.
            platform->files().remove("proofs/a.png");
        } else if (change == "post")
            method = "POST";

        const Fetched f = fetch(link, method);
        QCOMPARE(f.status, status);
        // Checked for all rows: whatever the reason, a refusal is plain text, holds none of the
        // file's bytes and has no header that names a file.
        QVERIFY(!f.body.contains(secret));
        QVERIFY(f.contentType.startsWith("text/plain"));
        QVERIFY(f.header("Content-Disposition").isEmpty());
    }

    void linkLifetime()
    {
        platform->files().put("f.pdf", "%PDF-1.4", "application/pdf");
        // Gives the seconds left on a link. Both sides are whole seconds, so a tick between making
        // and reading the link can shift the result by one: made at 1000.9 it expires at 1300, and
        // read at 1001.0 it has 299 left. Hence the tolerance of 1.
        const auto expiresIn = [&](const QString &link) {
            return queryOf(link).queryItemValue("expires").toLongLong() - QDateTime::currentSecsSinceEpoch();
        };
        QCOMPARE(FileStore::kDefaultLinkLifetime, 300);
        QVERIFY(qAbs(expiresIn(platform->fileLink("f.pdf")) - 300) <= 1);
        QVERIFY(qAbs(expiresIn(platform->fileLink("f.pdf", 30)) - 30) <= 1);
        // Changes the lifetime for links made without one of their own. The reset further down
        // brings back 300.
        platform->setFileLinkLifetime(1);
        const QString shortLived = platform->fileLink("f.pdf");
        QVERIFY(expiresIn(shortLived) <= 1);
        // Repeats the fetch until the answer is 410 or 4 seconds have passed, so the test does not
        // depend on the exact second of expiry.
        QTRY_COMPARE_WITH_TIMEOUT(fetch(shortLived).status, 410, 4000);
        platform->reset();
        platform->files().put("f.pdf", "%PDF-1.4", "application/pdf");
        QVERIFY(qAbs(expiresIn(platform->fileLink("f.pdf")) - 300) <= 1);
    }

    void namesAreOneSegmentEach()
    {
        const QString name = QStringLiteral("uploads/rf 1/résibo ₱ #1?.png");
        platform->files().put(name, "x", "image/png");
        const QString link = platform->fileLink(name);
        // The slashes stay as separators and the rest is percent-encoded as UTF-8. Left bare, #
        // would start a fragment and ? the query, and the path would be cut short at that point.
        QVERIFY(link.contains("/files/uploads/rf%201/r%C3%A9sibo%20%E2%82%B1%20%231%3F.png?"));
        const Fetched f = fetch(link);
        QCOMPARE(f.status, 200);
        QCOMPARE(f.header("Content-Disposition"), QString("inline; filename=\"résibo ₱ #1?.png\"").toUtf8());

        // Nothing in a stored name can end the header it is named in.
        const QString hostile = QStringLiteral("uploads/a\"b\\c\r\nSet-Cookie: x=1.png");
        platform->files().put(hostile, "y", "image/png");
        const Fetched g = fetch(platform->fileLink(hostile));
        QCOMPARE(g.status, 200);
        QVERIFY(g.header("Set-Cookie").isEmpty());
        // The quote, the backslash and the line break are dropped and the other characters stay,
        // so what looked like a second header is now plain text inside the file name.
        QCOMPARE(g.header("Content-Disposition"), QByteArray("inline; filename=\"abcSet-Cookie: x=1.png\""));
    }

    void lazyFilesAreMadeOnce()
    {
        int made = 0;
        // Each run of the maker returns a higher number, so a second run would show as "2" in the
        // body as well as in the counter.
        platform->files().putLazy("lazy.png", "image/png", [&] { return QByteArray::number(++made); });
        QCOMPARE(made, 0);
        QCOMPARE(fetch(platform->fileLink("lazy.png")).body, QByteArray("1"));
        QCOMPARE(fetch(platform->fileLink("lazy.png")).body, QByteArray("1"));
        QCOMPARE(made, 1);
    }

    void scriptsReachTheFileRoute()
    {
        platform->files().put("slow.jpg", "z", "image/jpeg");
        Script fail;
        fail.response = Response::raw(503, "busy");
        // The script answers one request and is then used up, so the second fetch of the same link
        // reaches the stored file.
        fail.times = 1;
        platform->script("GET", "/files/slow.jpg", fail);
        const QString link = platform->fileLink("slow.jpg");
        QCOMPARE(fetch(link).status, 503);
        QCOMPARE(fetch(link).status, 200);
    }

    // Every file the demo's records name is a real file of its type.
    void demoFilesAreReal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("type");
        // Qt Test calls a data function before init(), so the member platform does not exist yet.
        // This one only supplies names. The files are fetched from the platform that init() makes,
        // so both must hold the same demo data.
        const Platform seeded;
        const DemoData &d = seeded.data();
        for (const QJsonObject &e : d.entities) {
            for (const QJsonValue &image : e.value("images").toArray())
                QTest::newRow(qPrintable(image.toString())) << image.toString() << QByteArray("image/jpeg");
        }
        // Goes by the ending alone: a name that ends in neither .pdf nor .png is expected to be a
        // JPEG.
        const auto typeOf = [](const QString &name) -> QByteArray {
            return name.endsWith(".pdf") ? "application/pdf" : name.endsWith(".png") ? "image/png" : "image/jpeg";
        };
        for (const QJsonObject &s : d.submissions) {
            if (!s.value("proof_purged").toBool())   // a purged proof's file is gone
                QTest::newRow(qPrintable(paymentProofFile(s))) << paymentProofFile(s) << typeOf(paymentProofFile(s));
        }
        for (const QJsonObject &r : d.refunds) {
            if (r.value("has_proof").toBool())
                QTest::newRow(qPrintable(refundProofFile(r))) << refundProofFile(r) << typeOf(refundProofFile(r));
        }
    }

    void demoFilesAreReal()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, type);
        const Fetched f = fetch(platform->fileLink(name));
        QCOMPARE(f.status, 200);
        QCOMPARE(f.contentType, type);
        if (type == "application/pdf") {
            QVERIFY(f.body.startsWith("%PDF-"));
            // Trimmed first, because a line break may follow the end marker of a PDF.
            QVERIFY(f.body.trimmed().endsWith("%%EOF"));
            QVERIFY(f.body.contains("/Type /Page"));
            return;
        }
        QImage image;
        QVERIFY(image.loadFromData(f.body, type == "image/png" ? "PNG" : "JPG"));
        QVERIFY(image.width() >= 640);
        QVERIFY(image.height() >= 640);
        // Not one flat colour: something is drawn on it.
        QVERIFY(image.pixel(image.width() / 2, image.height() / 2) != image.pixel(4, 4)
                || image.pixel(image.width() / 2, image.height() - 4) != image.pixel(4, 4));
    }
};

QTEST_MAIN(TestStandinFiles)
#include "tst_standin_files.moc"
