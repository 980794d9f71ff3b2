// The web console's pages in the demo, over real loopback HTTP: the stand-in
// answers the web console's paths (what the console opens in the browser)
// with a page of its own that names the section and says the web console is
// not part of the demo, and answers nothing else outside its API and files.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include "standin/Platform.h"
#include "standin/WebConsole.h"

using namespace brivel::standin;

class TestStandinWebConsole : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Platform> platform;
    std::unique_ptr<QNetworkAccessManager> nam;

    struct Fetched {
        int status = 0;
        QByteArray body;
        QByteArray contentType;
    };

    Fetched fetch(const QString &path, const QByteArray &method = "GET")
    {
        const QString root = platform->baseUrl().chopped(QStringLiteral("/api/v1").size());
        QNetworkRequest request{QUrl(root + path, QUrl::StrictMode)};
        request.setTransferTimeout(5000);
        QNetworkReply *reply = nam->sendCustomRequest(request, method);
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(10000);
        Fetched out;
        out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.body = reply->readAll();
        out.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        delete reply;
        return out;
    }

private slots:
    void init()
    {
        platform = std::make_unique<Platform>();
        QVERIFY(platform->listen());
        nam = std::make_unique<QNetworkAccessManager>();
    }

    void cleanup()
    {
        nam.reset();
        platform.reset();
    }

    // Every path the console opens on the web console, and what the page calls it.
    void pagesNameTheirSection_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("a section") << "/tenant/reservations" << "Reservations";
        QTest::newRow("a section of two words") << "/tenant/payment-methods" << "Payment methods";
        QTest::newRow("a page of a section") << "/tenant/entities/new" << "Entities: new";
        QTest::newRow("the password reset") << "/auth/forgot-password" << "Forgot password";
        QTest::newRow("the dashboard") << "/tenant/dashboard" << "Dashboard";
    }

    void pagesNameTheirSection()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(web_console::sectionName(path), name);
        const Fetched f = fetch(path);
        QCOMPARE(f.status, 200);
        QCOMPARE(f.contentType, QByteArray("text/html; charset=utf-8"));
        const QString page = QString::fromUtf8(f.body);
        QVERIFY2(page.contains(QStringLiteral("<h1>%1</h1>").arg(name)), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("<code>%1</code>").arg(path)));
        QVERIFY(page.contains(QStringLiteral("The web console is not part of the demo venue")));
    }

    // The path is the browser's, so it is outside input: it is never markup.
    void aPathIsNeverMarkup()
    {
        const Fetched f = fetch(QStringLiteral("/tenant/%3Cscript%3Ealert(1)%3C%2Fscript%3E"));
        QCOMPARE(f.status, 200);
        QVERIFY(!f.body.contains("<script>"));
        QVERIFY(f.body.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    }

    void whatIsNoPage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        QTest::newRow("a page changed") << "/tenant/reservations" << QByteArray("POST") << 405;
        QTest::newRow("outside the web console") << "/admin/tenants" << QByteArray("GET") << 404;
        QTest::newRow("the site's root") << "/" << QByteArray("GET") << 404;
        QTest::newRow("the API's own paths stay the API's") << "/api/v1/tenant/reservations" << QByteArray("GET") << 401;
    }

    void whatIsNoPage()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        QCOMPARE(fetch(path, method).status, status);
    }
};

QTEST_GUILESS_MAIN(TestStandinWebConsole)
#include "tst_standin_web_console.moc"
