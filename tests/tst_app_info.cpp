/*
 * Checks AppInfo: its build facts, the API and web addresses with their environment overrides, the
 * links it agrees to open, and the helpers called from script. One AppInfo and one list of opened
 * URLs serve all the slots. A recording opener, set before the first test, collects URLs instead
 * of launching anything. Before each test or data row, init() empties the list and unsets both
 * variables, so no row depends on an earlier one.
 */
#include "app/AppInfo.h"
#include "rules/BuildConfig.h"

#include <QJSEngine>
#include <QtTest>

using namespace brivel;

class TstAppInfo : public QObject
{
    Q_OBJECT

    AppInfo app;
    // URLs handed to the opener since the last init(), in call order.
    QList<QUrl> opened;

private slots:
    void initTestCase()
    {
        setUrlOpener([this](const QUrl &url) { opened.append(url); });
    }
    // Runs before each data row, not just once per slot. Without it an address set with qputenv()
    // would leak into later rows, and the counts of opened URLs would add up.
    void init()
    {
        opened.clear();
        qunsetenv("BRIVEL_API_URL");
        qunsetenv("BRIVEL_WEB_URL");
    }
    // The opener captures this object's pointer, so it is replaced by an empty one before the
    // object goes away.
    void cleanupTestCase() { setUrlOpener({}); }

    void buildFacts()
    {
        QCOMPARE(app.version(), brivel::build::version());
        QCOMPARE(app.platform(), QStringLiteral("linux"));
        QVERIFY(!app.isMobile());
    }

    void addresses_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected"); // "" = the built-in address
        QTest::addColumn<bool>("refused");
        // Both variables go through the same cases, so they must follow the same rules. The
        // variable is part of the row name to keep names distinct.
        for (const QByteArray var : {QByteArray("BRIVEL_API_URL"), QByteArray("BRIVEL_WEB_URL")}) {
            // Set but empty counts as unset: the built-in address applies and no warning is
            // expected.
            QTest::addRow("%s empty", var.constData()) << var << QByteArray("") << "" << false;
            QTest::addRow("%s https", var.constData())
                << var << QByteArray("https://staging.example.ph/api/v1")
                << "https://staging.example.ph/api/v1" << false;
            QTest::addRow("%s https kept unchanged", var.constData())
                << var << QByteArray("https://staging.example.ph//x/") << "https://staging.example.ph//x/" << false;
            // Plain http is accepted for loopback, where the traffic stays on the machine.
            QTest::addRow("%s http loopback ip", var.constData())
                << var << QByteArray("http://127.0.0.1:8787/api/v1") << "http://127.0.0.1:8787/api/v1" << false;
            QTest::addRow("%s http localhost", var.constData())
                << var << QByteArray("http://localhost:8787") << "http://localhost:8787" << false;
            QTest::addRow("%s http ipv6 loopback", var.constData())
                << var << QByteArray("http://[::1]:8787") << "http://[::1]:8787" << false;
            // The bytes c3 bc are one character in UTF-8. Decoding the value as Latin-1 would give
            // two and fail the comparison.
            QTest::addRow("%s utf-8 host", var.constData())
                << var << QByteArray("https://b\xc3\xbc.example.ph") << QString::fromUtf8("https://b\u00fc.example.ph")
                << false;
            // Passwords and tokens must not travel in the clear.
            QTest::addRow("%s plain http elsewhere", var.constData())
                << var << QByteArray("http://api.example.ph/api/v1") << "" << true;
            // This begins like the loopback address but is a name under example.ph, so the whole
            // host must be compared, not a prefix.
            QTest::addRow("%s http to a host named like loopback", var.constData())
                << var << QByteArray("http://127.0.0.1.example.ph") << "" << true;
            QTest::addRow("%s other scheme", var.constData())
                << var << QByteArray("ftp://api.example.ph") << "" << true;
            QTest::addRow("%s no scheme", var.constData()) << var << QByteArray("api.example.ph") << "" << true;
        }
    }
    void addresses()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        QFETCH(bool, refused);
        const bool api = variable == "BRIVEL_API_URL";
        // The table can't hold one built-in address for both variables, so the empty marker is
        // resolved here.
        if (expected.isEmpty())
            expected = api ? build::defaultApiUrl() : build::defaultWebUrl();
        qputenv(variable.constData(), value);
        // Must come before the call that logs. ignoreMessage() also fails the test if the warning
        // never arrives, so a refused value has to be reported by variable name, with the [api]
        // prefix even for the web address.
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[api\\] " + QString(variable)));
        QCOMPARE(api ? app.apiUrl() : app.webUrl(), expected);
        // The other address is untouched.
        QCOMPARE(api ? app.webUrl() : app.apiUrl(), api ? build::defaultWebUrl() : build::defaultApiUrl());
    }

    void defaultsAreHttps()
    {
        QCOMPARE(QUrl(app.apiUrl()).scheme(), QStringLiteral("https"));
        QCOMPARE(QUrl(app.apiUrl()).path(), QStringLiteral("/api/v1"));
        QCOMPARE(QUrl(app.webUrl()).scheme(), QStringLiteral("https"));
        // openWeb() appends paths that start with a slash, so a path here, even a lone slash,
        // would end up doubled in the result.
        QVERIFY(QUrl(app.webUrl()).path().isEmpty());
    }

    void openWeb_data()
    {
        QTest::addColumn<QByteArray>("webUrl");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // "" = nothing opened
        const QString base = build::defaultWebUrl();
        QTest::newRow("section") << QByteArray() << "/tenant/dashboard" << base + "/tenant/dashboard";
        QTest::newRow("with query") << QByteArray() << "/tenant/setup?step=2" << base + "/tenant/setup?step=2";
        QTest::newRow("no leading slash") << QByteArray() << "tenant/dashboard" << "";
        QTest::newRow("empty") << QByteArray() << "" << "";
        QTest::newRow("absolute address") << QByteArray() << "https://elsewhere.example/x" << "";
        QTest::newRow("joined unchanged") << QByteArray("https://web.example.ph/") << "/tenant/payouts"
                                          << "https://web.example.ph//tenant/payouts";
        // The variable is set after app was constructed, so an address cached in the constructor
        // would fail this row.
        QTest::newRow("read on each use") << QByteArray("http://127.0.0.1:9000") << "/auth/forgot-password"
                                          << "http://127.0.0.1:9000/auth/forgot-password";
    }
    void openWeb()
    {
        QFETCH(QByteArray, webUrl);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        if (!webUrl.isEmpty())
            qputenv("BRIVEL_WEB_URL", webUrl);
        app.openWeb(path);
        if (expected.isEmpty()) {
            QVERIFY(opened.isEmpty());
        } else {
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened[0].toString(), expected);
        }
    }

    void openUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://casa-alon.example.ph/" << true;
        QTest::newRow("mailto") << "mailto:guest@example.ph" << true;
        QTest::newRow("http") << "http://casa-alon.example.ph/" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("bare host") << "casa-alon.example.ph" << false;
        QTest::newRow("empty") << "" << false;
        // QUrl lower-cases the scheme when it parses, so HTTPS matches https.
        QTest::newRow("upper-case scheme is normalised") << "HTTPS://casa-alon.example.ph" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        // The same rule as isSecureLink: what the proof viewer shows as
        // openable is what opens.
        QTest::newRow("http to loopback") << "http://127.0.0.1:8080/files/p.pdf?sig=1" << true;
        QTest::newRow("http to localhost") << "http://localhost:9/p.pdf" << true;
        QTest::newRow("http to ipv6 loopback") << "http://[::1]:9000/p.pdf" << true;
        QTest::newRow("loopback look-alike") << "http://127.0.0.1.example.com/p.pdf" << false;
        // The text before the @ is user info and the real host is example.com, so the check must
        // use the parsed host.
        QTest::newRow("userinfo trick") << "http://localhost@example.com/p.pdf" << false;
        QTest::newRow("mailto without an address") << "mailto:" << false;
    }
    void openUrl()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        // The return value and the opener must agree: true goes with one recorded URL, false with
        // none.
        QCOMPARE(app.openUrl(url), opens);
        QCOMPARE(opened.size(), opens ? 1 : 0);
    }

    // The helpers as the user interface calls them, through the JS engine.
    void helpersFromScript_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("money without currency is pesos")
            << "App.money(1500) === App.money(1500, 'PHP')" << "true";
        QTest::newRow("money in pesos") << "App.money(1500)" << QString::fromUtf8("\u20b11,500.00");
        QTest::newRow("money in another currency") << "App.money(12.5, 'USD')" << "USD 12.50";
        // The peso sign takes three bytes in UTF-8 and the letter one, hence 4, where the script's
        // own length would be 2.
        QTest::newRow("utf8Length counts bytes") << "App.utf8Length('\u20b1a')" << "4";
        // After the first letter two of the three bytes remain, too few for the peso sign, so it
        // is dropped whole and the b after it goes too.
        QTest::newRow("clampUtf8 cuts whole characters") << "App.clampUtf8('a\u20b1b', 3)" << "a";
        QTest::newRow("constants") << "App.version + ' ' + App.platform + ' ' + App.isMobile"
                                   << brivel::build::version() + " linux false";
    }
    void helpersFromScript()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QJSEngine engine;
        // app has no parent, so the engine would otherwise own it once wrapped and could try to
        // delete a member that was never allocated on its own.
        QJSEngine::setObjectOwnership(&app, QJSEngine::CppOwnership);
        engine.globalObject().setProperty("App", engine.newQObject(&app));
        const QJSValue result = engine.evaluate(expression);
        // A script exception comes back as an error value, so it is checked first to show the
        // script's own message rather than a text mismatch.
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        QCOMPARE(result.toString(), expected);
    }
};

QTEST_GUILESS_MAIN(TstAppInfo)
#include "tst_app_info.moc"
