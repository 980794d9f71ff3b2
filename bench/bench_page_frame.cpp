// From a page's reply to its frame: how long the console takes, once the
// answer to a list call has arrived, to show the page built from it. The
// requests page runs in a console-sized window against the in-process
// stand-in, whose list answer is scripted with N rows (the demo venue's
// requests over and over, each with an id of its own). Before each run the
// page is emptied, so every run builds N cards afresh.
//
// Usage: bench_page_frame [ROWS...]       default 20 1000
//   BENCH_RUNS=N        runs per row count (default 5; 1 for more than 500 rows)
//   QT_QPA_PLATFORM     offscreen by default; xcb under a display
// Prints, per row count, the median of the runs: reply to the model change
// (the controller has the rows and the page has made its cards), and reply
// to the frame swapped to the screen. Build it in Release.

#include "api/ApiClient.h"
#include "app/Backend.h"
#include "app/FrameWatch.h"
#include "app/Fonts.h"
#include "app/IconProvider.h"
#include "app/SceneGraph.h"
#include "app/Smoke.h"
#include "controllers/RequestsController.h"
#include "standin/DemoAccounts.h"
#include "standin/Platform.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace brivel;

namespace {

const QString kListPath = QStringLiteral("/tenant/reservation-requests");

standin::Response listOf(const QList<QJsonObject> &demo, int rows)
{
    QJsonArray items;
    for (int i = 0; i < rows; ++i) {
        QJsonObject row = demo.at(i % demo.size());
        row.insert(QStringLiteral("id"), QStringLiteral("bench-%1").arg(i));
        items.append(row);
    }
    return standin::Response::ok(QJsonObject{{"items", items},
                                             {"total", rows},
                                             {"total_pages", 1},
                                             {"page", 1},
                                             {"page_size", qMax(rows, 1)}});
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

struct Bench
{
    standin::Platform platform;
    std::unique_ptr<Backend> backend;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    QObject *cards = nullptr;   // the page's Repeater of cards
    QElapsedTimer clock;

    bool setUp()
    {
        if (!platform.listen())
            return false;
        backend = std::make_unique<Backend>(QUrl(platform.baseUrl()));
        const QString owner = QString::fromLatin1(standin::demo::kOwnerEmail);
        backend->api()->setTokens(platform.issueAccessToken(owner, 3600), platform.issueRefreshToken(owner));

        engine.addImageProvider(QStringLiteral("icon"), new IconProvider);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.loadData("import QtQuick\nimport QtQuick.Controls.Basic\nimport BrivelApp\n"
                        "ApplicationWindow { width: 1280; height: 820; visible: true\n"
                        "  color: Theme.bg; font.family: Theme.bodyFamily }");
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (!window)
            return false;
        QQmlComponent component(&engine, SmokeCheck::documentFor(QStringLiteral("RequestsPage")));
        auto *page = qobject_cast<QQuickItem *>(component.create());
        if (!page) {
            std::fprintf(stderr, "bench_page_frame: %s\n", qPrintable(component.errorString()));
            return false;
        }
        page->setParent(window);
        page->setParentItem(window->contentItem());
        page->setSize(window->contentItem()->size());
        cards = page->findChild<QObject *>(QStringLiteral("cards"));
        clock.start();
        // The page's own first load, against the demo venue.
        return cards && QTest::qWaitFor([&] { return !backend->requests()->loading(); }, 10000);
    }

    int cardCount() const { return cards->property("count").toInt(); }

    // Answers the next list call with `rows` rows, asks for it, and returns
    // {reply to model, reply to frame} in milliseconds.
    std::pair<double, double> run(int rows)
    {
        platform.clearScripts();
        standin::Script script;
        script.response = listOf(platform.data().requests, rows);
        platform.script("GET", kListPath, script);

        qint64 repliedAt = -1;
        qint64 modelAt = -1;
        qint64 shownAt = -1;
        const auto replied = QObject::connect(backend->api()->networkManager(), &QNetworkAccessManager::finished,
                                              window, [&](QNetworkReply *reply) {
                                                  if (reply->url().path().endsWith(kListPath))
                                                      repliedAt = clock.elapsed();
                                              });
        const auto changed = QObject::connect(backend->requests(), &PagedController::listChanged, window, [&] {
            if (repliedAt >= 0 && modelAt < 0)
                modelAt = clock.elapsed();
        });
        whenFrameShows(
            window, [&] { return repliedAt >= 0 && !backend->requests()->loading() && cardCount() == rows; },
            window, [&](qint64 at) { shownAt = at; }, clock);
        backend->requests()->refresh();
        window->requestUpdate();
        const bool ok = QTest::qWaitFor([&] { return shownAt >= 0; }, 600000);
        QObject::disconnect(replied);
        QObject::disconnect(changed);
        if (!ok)
            return {-1, -1};
        return {double(modelAt - repliedAt), double(shownAt - repliedAt)};
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    preferSoftwareSceneGraph();
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    registerFonts();
    QFont font(QStringLiteral("Plus Jakarta Sans"));
    font.setPixelSize(15);
    QGuiApplication::setFont(font);

    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QByteArray(argv[i]).toInt();
    counts.removeAll(0);
    if (counts.isEmpty())
        counts = {20, 1000};

    Bench bench;
    if (!bench.setUp()) {
        std::fprintf(stderr, "bench_page_frame: the requests page did not load\n");
        return 1;
    }
    std::printf("requests page, reply to frame (median of the runs, ms)\n");
    std::printf("  rows   runs   reply to model   reply to frame\n");
    for (const int rows : counts) {
        const int runs = qEnvironmentVariableIsSet("BENCH_RUNS") ? qEnvironmentVariableIntValue("BENCH_RUNS")
                                                                 : (rows > 500 ? 1 : 5);
        QList<double> model;
        QList<double> frame;
        for (int r = 0; r < runs; ++r) {
            bench.run(0);   // an empty page first: every run builds its cards afresh
            const auto [m, f] = bench.run(rows);
            if (f < 0) {
                std::fprintf(stderr, "bench_page_frame: no frame with %d cards\n", rows);
                return 1;
            }
            model << m;
            frame << f;
        }
        std::printf("  %4d   %4d   %10.1f       %10.1f\n", rows, runs, median(model), median(frame));
        std::fflush(stdout);
    }
    return 0;
}
