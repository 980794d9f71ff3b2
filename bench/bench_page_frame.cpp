// Time from a list page's reply to the frame that shows it: the requests page
// in a 1016 x 756 window (the page area of a 1280 x 820 console), against
// the in-process stand-in, for a page of 20 rows and one of 1,000. For each
// size it times a reply with new records (every card built) and a reply with
// the same records again (no card built), from the moment the reply has
// arrived (before it is read, decorated and shown) to the end of the first
// frame after it, and for new records also to the end of the frame that shows
// every card (cards beyond the first frame's budget are built over the next
// frames). Prints the median and the worst of RUNS runs (default 15) in
// milliseconds.
//
// Usage: bench_page_frame   (Release build; QT_QPA_PLATFORM offscreen or xcb)
#include "api/ApiClient.h"
#include "api/AuthManager.h"
#include "app/Backend.h"
#include "app/Fonts.h"
#include "app/IconProvider.h"
#include "controllers/RequestsController.h"
#include "standin/DemoAccounts.h"
#include "standin/Platform.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace brivel;

namespace {

QJsonObject pageOf(int rows, const QString &prefix)
{
    QJsonArray items;
    for (int i = 0; i < rows; ++i) {
        items.append(QJsonObject{
            {"id", prefix + QString::number(i)},
            {"kind", i % 3 == 0 ? "cancellation" : i % 3 == 1 ? "reschedule" : "enquiry"},
            {"status", i % 2 ? "open" : "answered"},
            {"contact_name", QStringLiteral("Guest %1").arg(i)},
            {"entity_name", "Garden Villa"},
            {"reservation_ref", QStringLiteral("VLM-%1").arg(20000 + i)},
            {"current_label", "Fri, Jan 24 \u2013 Sun, Jan 26 \u00b7 2 nights"},
            {"proposed_label", i % 3 == 1 ? "Sat, Feb 8 \u00b7 14:00\u201318:00" : ""},
            {"total_amount", 12800 + i},
            {"num_guests", 1 + i % 6},
            {"contact_email", QStringLiteral("guest%1@example.ph").arg(i)},
            {"message", "Our flight was moved to February, so we can't make these dates. Could we cancel please?"},
            {"response_message", i % 2 ? "" : "Yes, parking is free.\nBreakfast is at seven."},
        });
    }
    return QJsonObject{{"items", items}, {"total", rows}, {"total_pages", 1}};
}

bool waitFor(const std::function<bool()> &done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    registerFonts();
    QFont font(QStringLiteral("Plus Jakarta Sans"));
    font.setPixelSize(15);
    QGuiApplication::setFont(font);
    const int runs = qMax(1, qEnvironmentVariableIntValue("RUNS") ? qEnvironmentVariableIntValue("RUNS") : 15);

    standin::Platform platform;
    if (!platform.listen())
        return 1;
    Backend backend{QUrl(platform.baseUrl())};
    backend.auth()->signIn(QString::fromLatin1(standin::demo::kStaffEmail),
                           QString::fromLatin1(standin::demo::kPassword));
    if (!waitFor([&] { return backend.auth()->state() == AuthManager::SignedIn; })) {
        std::fprintf(stderr, "bench_page_frame: could not sign in\n");
        return 1;
    }

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QStringLiteral("icon"), new IconProvider);
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Window
        import BrivelApp
        Window {
            visible: true
            width: 1016
            height: 756
            color: Theme.bg
            RequestsPage { anchors.fill: parent }
        })");
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window) {
        std::fprintf(stderr, "bench_page_frame: the page did not load\n");
        return 1;
    }
    RequestsController *list = backend.requests();
    waitFor([&] { return !list->loading() && list->loaded(); });

    QElapsedTimer clock;
    clock.start();
    qint64 appliedAt = -1;
    qint64 shownAt = -1;
    // The clock starts when the list's reply has arrived, before anything
    // reads it: the network manager reports it before the REST client does.
    QObject::connect(backend.api()->networkManager(), &QNetworkAccessManager::finished, [&](QNetworkReply *reply) {
        if (reply->url().path().endsWith(QLatin1String("/tenant/reservation-requests")))
            appliedAt = clock.nsecsElapsed();
    });
    // A reply that changes nothing on screen draws no frame of its own: ask
    // for one, so that both cases end at a frame.
    qint64 boundAt = -1;   // the page's bindings have taken the new rows
    QObject::connect(list, &PagedController::listChanged, window, [&] {
        boundAt = clock.nsecsElapsed();
        window->update();
    });
    // The end of the frame (the software renderer of the offscreen platform
    // swaps no buffers, so frameSwapped alone is not enough).
    auto frameDone = [&] {
        if (appliedAt >= 0 && shownAt < 0)
            shownAt = clock.nsecsElapsed();
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, window, frameDone, Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::afterFrameEnd, window, frameDone, Qt::DirectConnection);

    QQuickItem *pageItem = window->contentItem()->childItems().value(0);
    double lastComplete = 0;
    // One reply shown: milliseconds from its arrival to the end of the first
    // frame after it (lastComplete: to the end of the frame that shows every card).
    auto once = [&](const QJsonObject &page) -> double {
        platform.clearScripts();
        platform.script("GET", "/tenant/reservation-requests", standin::Script{standin::Response::ok(page)});
        // Let the previous frame go out first.
        waitFor([] { return false; }, 60);
        appliedAt = -1;
        shownAt = -1;
        const qint64 askedAt = clock.nsecsElapsed();
        list->refresh();
        if (!waitFor([&] { return shownAt >= 0; }, 60000)) {
            std::fprintf(stderr, "bench_page_frame: no frame after the reply\n");
            return -1;
        }
        const qint64 firstFrame = shownAt;
        waitFor([&] { return !pageItem->property("building").toBool(); });
        shownAt = -1;
        window->update();
        waitFor([&] { return shownAt >= 0; }, 60000);
        lastComplete = double(qMax(firstFrame, shownAt) - appliedAt) / 1e6;
        shownAt = firstFrame;
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::fprintf(stderr, "reply after %.1f ms; rows bound after %.1f ms, frame done %.1f ms later\n",
                         double(appliedAt - askedAt) / 1e6, double(boundAt - appliedAt) / 1e6,
                         double(shownAt - boundAt) / 1e6);
        return double(shownAt - appliedAt) / 1e6;
    };

    std::printf("rows  reply                median ms  worst ms   (%d runs)\n", runs);
    QList<int> sizes{20, 1000};
    if (qEnvironmentVariableIsSet("BENCH_ROWS"))
        sizes = {qEnvironmentVariableIntValue("BENCH_ROWS")};
    for (int rows : sizes) {
        QList<double> fresh, complete, same;
        for (int r = 0; r < runs; ++r) {
            const QJsonObject page = pageOf(rows, QStringLiteral("run%1-").arg(r));
            if (qEnvironmentVariableIsSet("BENCH_FROM_EMPTY"))
                once(pageOf(0, QString()));
            const double built = once(page);   // every card new
            complete.append(lastComplete);
            const double kept = once(page);    // the same records again
            if (built < 0 || kept < 0)
                return 1;
            fresh.append(built);
            same.append(kept);
        }
        std::printf("%4d  new records          %9.2f  %8.2f   first frame\n", rows, median(fresh),
                    *std::max_element(fresh.begin(), fresh.end()));
        std::printf("%4d  new records          %9.2f  %8.2f   every card built and drawn\n", rows,
                    median(complete), *std::max_element(complete.begin(), complete.end()));
        std::printf("%4d  the same records     %9.2f  %8.2f\n", rows, median(same),
                    *std::max_element(same.begin(), same.end()));
    }
    return 0;
}
