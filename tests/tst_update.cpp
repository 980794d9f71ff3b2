#include "api/ApiClient.h"
#include "app/AppInfo.h"
#include "app/UpdateChecker.h"
#include "rules/BuildConfig.h"
#include "standin/Platform.h"

#include <QtTest>

using namespace brivel;
using standin::Platform;
using standin::Response;
using standin::Script;

namespace {
const QString kLatest = QStringLiteral("/app/latest");
}

class TstUpdate : public QObject
{
    Q_OBJECT

    std::unique_ptr<Platform> platform;
    std::unique_ptr<ApiClient> api;
    // Holds a raw pointer to the client, so it is declared after it and must be destroyed before
    // it.
    std::unique_ptr<UpdateChecker> update;
    qint64 clockMs = 0;
    QList<QUrl> opened;

    // One check that the stand-in answers; returns once the answer was handled.
    bool checkAnswered()
    {
        // The spy has to exist before check() so that no signal is missed. No signal within 5 s,
        // or more than one by the time the wait ends, gives false.
        QSignalSpy changed(update.get(), &UpdateChecker::changed);
        update->check();
        return changed.wait(5000) && changed.count() == 1;
    }
    // One check whose answer changes nothing: returns once the request arrived
    // and the answer had time to be handled.
    void checkUnanswered(int expectedRequests)
    {
        // expectedRequests is the total since init(), not the number this call adds. A failed
        // QTRY_COMPARE records the failure but leaves only this helper, so the calling test runs
        // on.
        update->check();
        QTRY_COMPARE(platform->requestsTo(kLatest).size(), expectedRequests);
        QTest::qWait(150);
    }
    void setRelease(const QString &latest, const QString &minimum, const QString &url = {},
                    const QString &notes = {})
    {
        auto &rel = platform->data().release;
        rel.latestVersion = latest;
        rel.minimumVersion = minimum;
        rel.downloadUrl = url;
        rel.notes = notes;
    }

private slots:
    void init()
    {
        platform = std::make_unique<Platform>();
        QVERIFY(platform->listen());
        api = std::make_unique<ApiClient>(QUrl(platform->baseUrl()));
        update = std::make_unique<UpdateChecker>(api.get());
        clockMs = 0;
        // Reads clockMs at the time of each call, so a test moves the time with a plain
        // assignment.
        update->setClock([this] { return clockMs; });
        opened.clear();
        setUrlOpener([this](const QUrl &url) { opened.append(url); });
    }
    void cleanup()
    {
        // The opener is not held by the checker and captures this object, so it is replaced
        // separately. The resets then go from user to used: checker, client, server.
        setUrlOpener({});
        update.reset();
        api.reset();
        platform.reset();
    }

    void startsEmpty()
    {
        QVERIFY(!update->updateAvailable());
        QVERIFY(!update->updateRequired());
        QVERIFY(update->latestVersion().isEmpty());
        QVERIFY(!update->canDownload());
    }

    void successfulCheckPublishesTheAnswer()
    {
        setRelease("0.3.1", "0.1.0", "https://downloads.example.ph/brivel-0.3.1.tar.gz", "Faster lists.");
        // The client must hold a token here, or the empty Authorization header checked at the end
        // would prove nothing.
        const QString token = platform->issueAccessToken("owner@demo.velmora.ph", 900);
        api->setTokens(token, QString());
        QVERIFY(checkAnswered());

        QVERIFY(update->updateAvailable());
        QVERIFY(!update->updateRequired());
        QCOMPARE(update->latestVersion(), QStringLiteral("0.3.1"));
        QCOMPARE(update->notes(), QStringLiteral("Faster lists."));
        QCOMPARE(update->downloadUrl(), QStringLiteral("https://downloads.example.ph/brivel-0.3.1.tar.gz"));
        QVERIFY(update->canDownload());

        const auto requests = platform->requestsTo(kLatest);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("GET"));
        const QList<QPair<QString, QString>> expectedQuery{{"platform", "linux"}, {"version", brivel::build::version()}};
        QCOMPARE(requests[0].query.queryItems(), expectedQuery);
        // Public call: the session's token never goes to the update endpoint.
        QVERIFY(requests[0].header("Authorization").isEmpty());
    }

    void sameAnswerStillSignals()
    {
        setRelease("0.3.0", "0.1.0");
        QVERIFY(checkAnswered());
        // Exactly one minute after the first check at 0, which is already late enough for the next
        // one.
        clockMs += 60000;
        QVERIFY(checkAnswered());
        QVERIFY(!update->updateAvailable());
    }

    void oneCheckPerMinute()
    {
        setRelease("0.3.0", "0.1.0");
        QVERIFY(checkAnswered());
        clockMs = 30000;
        update->check();
        // The last millisecond that is still refused; a check at 60000 goes through in
        // sameAnswerStillSignals.
        clockMs = 59999;
        update->check();
        QTest::qWait(150);
        QCOMPARE(platform->requestsTo(kLatest).size(), 1);
        // Refused checks must not restart the minute: counted from 59999, this one would have to
        // wait until 119999.
        clockMs = 61000;
        QVERIFY(checkAnswered());
        QCOMPARE(platform->requestsTo(kLatest).size(), 2);
    }

    void unansweredCheckStillCountsForTheLimit()
    {
        // No answer at all: the call times out.
        api->setTransferTimeouts(300, 300);
        platform->script("GET", kLatest, Script{Response(), 0, standin::Fault::Stall, 1});
        // Besides hiding the expected warning, this fails the test if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[api\\] GET .*/app/latest"));
        checkUnanswered(1);
        // With the 150 ms waited above, this goes well past the 300 ms timeout, so the next check
        // is held back by the limit and not by a call still under way.
        QTest::qWait(400);
        clockMs = 30000;
        update->check();
        QTest::qWait(150);
        QCOMPARE(platform->requestsTo(kLatest).size(), 1);
    }

    void failedCheckKeepsPreviousValues()
    {
        // Starts from a required update, so that a failure resetting the values would show.
        setRelease("0.5.0", "0.4.0", "https://downloads.example.ph/b.tar.gz", "Required.");
        QVERIFY(checkAnswered());
        QVERIFY(update->updateRequired());

        // Created after the good answer, so it counts only signals from the failed checks.
        QSignalSpy changed(update.get(), &UpdateChecker::changed);
        for (int status : {503, 401}) {
            platform->script("GET", kLatest, Script{Response::fail(status, "Down"), 0, {}, 1});
            clockMs += 60000;
            // The argument is evaluated before check() runs, so it means the requests so far plus
            // one.
            checkUnanswered(platform->requestsTo(kLatest).size() + 1);
        }
        // A success status with a body that is not JSON counts as a failed check too.
        platform->script("GET", kLatest, Script{Response::raw(200, "<html>"), 0, {}, 1});
        clockMs += 60000;
        checkUnanswered(platform->requestsTo(kLatest).size() + 1);

        QCOMPARE(changed.count(), 0);
        QVERIFY(update->updateRequired());
        QVERIFY(update->updateAvailable());
        QCOMPARE(update->latestVersion(), QStringLiteral("0.5.0"));
        QCOMPARE(update->notes(), QStringLiteral("Required."));
    }

    void laterAnswerLiftsTheRequirement()
    {
        setRelease("0.5.0", "0.4.0", "https://downloads.example.ph/b.tar.gz", "Required.");
        QVERIFY(checkAnswered());
        QVERIFY(update->updateRequired());
        setRelease("0.3.0", "0.2.0");
        clockMs += 60000;
        QVERIFY(checkAnswered());
        QVERIFY(!update->updateRequired());
        QVERIFY(!update->updateAvailable());
        // Every value is replaced, also by empty text.
        QVERIFY(update->notes().isEmpty());
        QVERIFY(!update->canDownload());
    }

    void membersOfAnotherTypeReadAsEmpty()
    {
        // A number, an array and a boolean stand where text is expected. The reply is still a
        // valid answer, so changed() fires; were the array's "9.0.0" read as the minimum, an
        // update would be required.
        platform->script("GET", kLatest,
                         Script{Response::ok(QJsonObject{{"latest_version", 4},
                                                         {"min_version", QJsonArray{"9.0.0"}},
                                                         {"download_url", true}}),
                                0, {}, 1});
        QVERIFY(checkAnswered());
        QVERIFY(update->latestVersion().isEmpty());
        QVERIFY(update->downloadUrl().isEmpty());
        QVERIFY(!update->updateRequired());
        QVERIFY(!update->updateAvailable());
    }

    void openDownload_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://downloads.example.ph/brivel.tar.gz" << true;
        QTest::newRow("empty") << "" << false;
        // The address comes from the network: a plain-http download could be
        // swapped on the way, so it is not opened.
        QTest::newRow("plain http") << "http://downloads.example.ph/brivel.tar.gz" << false;
        QTest::newRow("file") << "file:///tmp/brivel.tar.gz" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("https without a host") << "https:///brivel.tar.gz" << false;
        // QUrl lower-cases the scheme while parsing, so this row equals its https form.
        QTest::newRow("upper-case scheme") << "HTTPS://downloads.example.ph/brivel.tar.gz" << true;
    }
    void openDownload()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        // The versions are the same in each row, so only the address decides the outcome.
        setRelease("0.4.0", "", url);
        QVERIFY(checkAnswered());
        // Only an address that opens is offered.
        QCOMPARE(update->canDownload(), opens);
        // Called even where canDownload() is false: openDownload() has to refuse by itself.
        update->openDownload();
        QCOMPARE(opened.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(opened[0], QUrl(url));
    }
};

QTEST_GUILESS_MAIN(TstUpdate)
#include "tst_update.moc"
