// Time and memory from a list page's answer to the frames that show it, for
// every list page of the console (the bookings with their groups, the proofs
// of payment, the requests, the refunds, the payouts and the dashboard's
// recent bookings), each in a 1016 x 756 window (the page area of a
// 1280 x 820 console) against the in-process stand-in, drawn with the scene
// graph the console itself picks on this machine (preferSoftwareSceneGraph).
//
// The records of a page are the stand-in's own demo records of that list,
// repeated with new ids (and, for the bookings, a customer of their own each,
// so that every booking is a group and a row) up to the page size asked for.
// Each run answers a page of new records after an empty one; the clock of a
// run starts when the answer to the page's own request has arrived (before
// it is read, decorated and shown) and nothing else resets it: the page's
// minute refresh is stopped and any other answer is ignored. For each page
// and size it prints the median of RUNS runs (default 9) of:
//   first     the end of the first frame after the answer
//   view      the end of the first frame whose cards reach the window's
//             foot (what the user sees is whole), or that shows every card
//             when they do not fill the window
//   all       the end of the frame that shows every card
//   gap       the longest time between two frames (the answer counting as
//             the first) until then
//   same      the same records answered again (nothing is built), to its frame
//   KiB/card  the memory the cards hold (malloc's bytes in use after a
//             garbage collection, against the empty page), per card
// and, with two sizes, the ratio of the larger to the smaller for "all" and
// for the memory (a list whose cost per card is constant gives about the
// ratio of the sizes: 5 for 100 against 20).
//
// With --floor it also prints, per page and size, the floor under the memory
// a card holds: as many copies of the first card's drawn parts alone (its
// visible texts, rectangles and images as literals, bench/CardFloor.cpp),
// built in the same window and measured the same way, and how many times
// that floor the card holds (BENCH_VERBOSE=1 prints the floor's document).
//
// Usage: bench_page_frame [SIZE ...] [--page NAME ...] [--floor]
//   SIZE: the records of a page (default 20 100); NAME: reservations,
//   payments, requests, refunds, payouts, dashboard (default every page).
//   Release build; QT_QPA_PLATFORM offscreen or xcb. BENCH_VERBOSE=1 prints
//   every run; BENCH_BUDGET_MS=N builds for N ms a frame in place of the
//   page's own budget. BENCH_OBJECTS=1 prints, for each page, what its
//   first card is made of: its objects by type (QML documents by name).
#include "api/ApiClient.h"
#include "api/AuthManager.h"
#include "app/Backend.h"
#include "app/Fonts.h"
#include "app/IconProvider.h"
#include "app/SceneGraph.h"
#include "bench/CardFloor.h"
#include "controllers/DashboardController.h"
#include "controllers/ListController.h"
#include "controllers/PaymentsController.h"
#include "controllers/PayoutsController.h"
#include "controllers/RefundsController.h"
#include "controllers/RequestsController.h"
#include "controllers/ReservationsController.h"
#include "standin/DemoAccounts.h"
#include "standin/Platform.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>

using namespace brivel;

namespace {

struct PageCase {
    const char *name;
    const char *document;      // the page's QML type
    const char *path;          // the list's endpoint
    const char *cards;         // objectName of the page's repeater of cards
    std::function<void(int rows)> setSize;
    std::function<void()> refresh;
    bool ownCustomers = false; // one customer per record (the bookings' groups)
};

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

// The objects under `root` (itself included), by type: a QML document's own
// type by its document's name, any other by its C++ class.
void printObjects(const char *page, QObject *root)
{
    QMap<QString, int> byType;
    QList<QObject *> all = root->findChildren<QObject *>();
    all.prepend(root);
    for (QObject *o : std::as_const(all)) {
        QString name = QString::fromLatin1(o->metaObject()->className());
        const int qmlType = name.indexOf(QLatin1String("_QMLTYPE_"));
        if (qmlType > 0)
            name = name.left(qmlType) + QLatin1String(" (document)");
        ++byType[name];
    }
    QList<QPair<int, QString>> rows;
    for (auto it = byType.cbegin(); it != byType.cend(); ++it)
        rows.append({it.value(), it.key()});
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::fprintf(stderr, "%s: the first card holds %lld objects\n", page, qlonglong(all.size()));
    for (const auto &row : std::as_const(rows))
        std::fprintf(stderr, "  %4d %s\n", row.first, qPrintable(row.second));
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The items of a list answer's data ({items: [...]} or a bare array).
QJsonArray itemsOf(const QJsonValue &data)
{
    return data.isArray() ? data.toArray() : data.toObject().value(QStringLiteral("items")).toArray();
}

QJsonObject pageOf(const QJsonArray &sample, int rows, const QString &prefix, bool ownCustomers)
{
    QJsonArray items;
    for (int i = 0; i < rows && !sample.isEmpty(); ++i) {
        QJsonObject record = sample.at(i % sample.size()).toObject();
        record.insert(QStringLiteral("id"), prefix + QString::number(i));
        if (ownCustomers) {
            record.insert(QStringLiteral("contact_name"), QStringLiteral("Guest %1").arg(i));
            record.insert(QStringLiteral("contact_email"), QStringLiteral("guest%1@example.ph").arg(i));
        }
        items.append(record);
    }
    return QJsonObject{{"items", items}, {"total", rows}, {"total_pages", 1}};
}

struct Figures {
    QList<double> first, view, all, gap, same, kibPerCard;
};

} // namespace

int main(int argc, char **argv)
{
    // The renderer the console picks on this machine, before any window.
    const bool software = preferSoftwareSceneGraph();
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    registerFonts();
    QFont font(QStringLiteral("Plus Jakarta Sans"));
    font.setPixelSize(15);
    QGuiApplication::setFont(font);
    const int runs = qMax(1, qEnvironmentVariableIntValue("RUNS") ? qEnvironmentVariableIntValue("RUNS") : 9);
    const bool verbose = qEnvironmentVariableIsSet("BENCH_VERBOSE");

    QList<int> sizes;
    QStringList only;
    bool floor = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--page") && i + 1 < args.size()) {
            only.append(args.at(++i));
        } else if (args.at(i) == QLatin1String("--floor")) {
            floor = true;
        } else if (args.at(i).toInt() > 0) {
            sizes.append(args.at(i).toInt());
        } else {
            std::fprintf(stderr, "usage: bench_page_frame [SIZE ...] [--page NAME ...] [--floor]\n");
            return 2;
        }
    }
    if (sizes.isEmpty())
        sizes = {20, 100};

    standin::Platform platform;
    if (!platform.listen())
        return 1;
    Backend backend{QUrl(platform.baseUrl())};
    backend.auth()->signIn(QString::fromLatin1(standin::demo::kOwnerEmail),
                           QString::fromLatin1(standin::demo::kPassword));
    if (!waitFor([&] { return backend.auth()->state() == AuthManager::SignedIn; })) {
        std::fprintf(stderr, "bench_page_frame: could not sign in\n");
        return 1;
    }

    auto listCase = [](const char *name, const char *document, const char *path, ListController *list,
                       const char *cards = "cards") {
        list->setPollInterval(24 * 3600 * 1000);
        return PageCase{name, document, path, cards, [list](int rows) { list->setPageSize(rows); },
                        [list] { list->refresh(); }};
    };
    DashboardController *dashboard = backend.dashboard();
    dashboard->setPollInterval(24 * 3600 * 1000);
    QList<PageCase> cases{
        listCase("reservations", "ReservationsPage", ReservationsController::kListPath, backend.reservations(), "groups"),
        listCase("payments", "PaymentsPage", PaymentsController::kListPath, backend.payments()),
        listCase("requests", "RequestsPage", RequestsController::kListPath, backend.requests()),
        listCase("refunds", "RefundsPage", RefundsController::kListPath, backend.refunds()),
        listCase("payouts", "PayoutsPage", PayoutsController::kListPath, backend.payouts()),
        PageCase{"dashboard", "DashboardPage", ReservationsController::kListPath, "recentRows",
                 [dashboard](int rows) { dashboard->setRecentRows(rows); }, [dashboard] { dashboard->refresh(); }},
    };
    cases[0].ownCustomers = true;
    cases[5].ownCustomers = true;

    std::printf("renderer: %s; %d runs; median ms from the page's answer\n",
                software ? "software scene graph (as the console picks here)" : "default (OpenGL)", runs);
    std::printf("%-13s %5s %8s %8s %8s %8s %8s %9s%s\n", "page", "rows", "first", "view", "all", "gap", "same",
                "KiB/card", floor ? "     floor   times" : "");

    for (const PageCase &pc : cases) {
        if (!only.isEmpty() && !only.contains(QLatin1String(pc.name)))
            continue;

        // The stand-in's own records of this list, as a sample.
        QJsonArray sample;
        {
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("page_size"), QStringLiteral("100"));
            ApiReply *reply = backend.api()->get(QString::fromLatin1(pc.path), query);
            bool done = false;
            QObject::connect(reply, &ApiReply::finished, [&](const ApiResult &r) {
                sample = itemsOf(r.data);
                done = true;
            });
            waitFor([&] { return done; });
        }
        if (sample.isEmpty()) {
            std::fprintf(stderr, "bench_page_frame: no demo records at %s\n", pc.path);
            return 1;
        }

        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.addImageProvider(QStringLiteral("icon"), new IconProvider);
        engine.loadData(QStringLiteral("import QtQuick\nimport QtQuick.Window\nimport BrivelApp\n"
                                       "Window { visible: true; width: 1016; height: 756; color: Theme.bg\n"
                                       "  %1 { anchors.fill: parent } }")
                            .arg(QLatin1String(pc.document))
                            .toUtf8());
        auto *window = engine.rootObjects().isEmpty() ? nullptr
                                                      : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        if (!window) {
            std::fprintf(stderr, "bench_page_frame: %s did not load\n", pc.document);
            return 1;
        }
        QQuickItem *pageItem = window->contentItem()->childItems().value(0);
        QObject *cards = pageItem ? pageItem->findChild<QObject *>(QLatin1String(pc.cards)) : nullptr;
        if (!cards) {
            std::fprintf(stderr, "bench_page_frame: %s has no %s\n", pc.document, pc.cards);
            return 1;
        }
        // Malloc's bytes in use once the script heap is collected, and the
        // KiB a record held since `before` by that measure.
        auto settledHeap = [&engine] {
            engine.collectGarbage();
            QCoreApplication::processEvents();
            return heapInUse();
        };
        auto kibPerRecord = [&](size_t before, int rows) {
            return (double(settledHeap()) - double(before)) / 1024.0 / qMax(1, rows);
        };
        // The card at `index` (null when it is not built).
        auto cardAt = [cards](int index) {
            QQuickItem *card = nullptr;
            QMetaObject::invokeMethod(cards, "itemAt", Qt::DirectConnection, Q_RETURN_ARG(QQuickItem *, card),
                                      Q_ARG(int, index));
            return card;
        };
        // BENCH_BUDGET_MS: the page's building time a frame, in place of its own.
        if (qEnvironmentVariableIsSet("BENCH_BUDGET_MS"))
            pageItem->setProperty("buildBudgetMs", qEnvironmentVariableIntValue("BENCH_BUDGET_MS"));
        // Whatever the page loaded itself (its activation) lands first.
        waitFor([] { return false; }, 300);

        QElapsedTimer clock;
        clock.start();
        // Armed for one answer: the first answer at the list's path after
        // the page asked for it starts the clock; any later one is ignored.
        bool armed = false;
        qint64 answeredAt = -1;
        QMetaObject::Connection answers = QObject::connect(
            backend.api()->networkManager(), &QNetworkAccessManager::finished, [&](QNetworkReply *reply) {
                if (armed && reply->url().path().endsWith(QLatin1String(pc.path))) {
                    armed = false;
                    answeredAt = clock.nsecsElapsed();
                }
            });
        // Frame ends (the software renderer of the offscreen platform swaps
        // no buffers, so frameSwapped alone is not enough).
        // A threaded render loop ends its frames on the render thread: the
        // list is only touched under its lock.
        QList<qint64> frames;
        QMutex framesLock;
        QAtomicInteger<int> recording = 0;
        auto frameDone = [&] {
            if (recording.loadAcquire()) {
                const QMutexLocker locked(&framesLock);
                frames.append(clock.nsecsElapsed());
            }
        };
        auto frameCount = [&] {
            const QMutexLocker locked(&framesLock);
            return int(frames.size());
        };
        // The frames that ended after `since`, in order.
        auto framesAfter = [&](qint64 since) {
            const QMutexLocker locked(&framesLock);
            QList<qint64> after;
            for (qint64 t : frames)
                if (t > since)
                    after.append(t);
            return after;
        };
        QObject::connect(window, &QQuickWindow::afterFrameEnd, window, frameDone, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, frameDone, Qt::DirectConnection);

        // Whether the cards built so far reach the window's foot, or are
        // all there. Asked once the frame's items are placed (after the
        // polish, while the scene is synchronised), so the first frame that
        // draws a full window is the one that says so.
        int expecting = 0;
        // The time of the synchronisation that found the window full (-1:
        // none yet); set where a threaded render loop synchronises.
        QAtomicInteger<qint64> filledAt = -1;
        auto viewFilled = [&] {
            const int built = cards->property("count").toInt();
            if (built == 0)
                return expecting == 0;
            if (built >= expecting)
                return true;
            const QQuickItem *lowest = cardAt(built - 1);
            return lowest && lowest->mapToScene(QPointF(0, lowest->height())).y() >= window->height();
        };
        QObject::connect(window, &QQuickWindow::afterSynchronizing, window, [&] {
            if (recording.loadAcquire() && answeredAt >= 0 && filledAt.loadAcquire() < 0 && viewFilled())
                filledAt.storeRelease(clock.nsecsElapsed());
        }, Qt::DirectConnection);

        auto building = [&] { return pageItem->property("building").toBool(); };
        // One answer: returns false when it never showed.
        auto answer = [&](const QJsonObject &page, int expectCards) -> bool {
            platform.clearScripts();
            platform.script("GET", QString::fromLatin1(pc.path), standin::Script{standin::Response::ok(page)});
            waitFor([] { return false; }, 60);   // the previous frame goes out first
            {
                const QMutexLocker locked(&framesLock);
                frames.clear();
            }
            answeredAt = -1;
            filledAt.storeRelease(-1);
            expecting = expectCards;
            armed = true;
            recording.storeRelease(1);
            pc.refresh();
            // A page that changes nothing on screen draws no frame of its
            // own: ask for one once the answer is in, so that every case
            // ends at a frame.
            if (!waitFor([&] { return answeredAt >= 0; }, 60000))
                return false;
            window->update();
            const bool shown = waitFor([&] {
                return !building() && cards->property("count").toInt() == expectCards
                       && !framesAfter(answeredAt).isEmpty();
            }, 120000);
            // The frame that shows the last cards.
            const int before = frameCount();
            window->update();
            waitFor([&] { return frameCount() > before; }, 5000);
            recording.storeRelease(0);
            return shown;
        };

        // The floor: `rows` copies of the first card's drawn parts alone,
        // made at once in a layer of the window over the page, drawn, and
        // measured as the cards are; KiB a copy.
        auto floorKib = [&](int rows) -> double {
            QQuickItem *first = cardAt(0);
            if (!first)
                return 0;
            QQmlComponent flat(&engine);
            const QByteArray document = bench::flatDocument(first);
            if (verbose)
                std::fprintf(stderr, "%s %d: the floor's document\n%s", pc.name, rows, document.constData());
            flat.setData(document, QUrl(QStringLiteral("floor.qml")));
            if (!flat.isReady()) {
                std::fprintf(stderr, "bench_page_frame: %s: %s\n", pc.name, qPrintable(flat.errorString()));
                return 0;
            }
            // A warm copy first, as the cards' documents are warm.
            delete flat.create();
            const size_t before = settledHeap();
            auto *layer = new QQuickItem(window->contentItem());
            for (int i = 0; i < rows; ++i) {
                auto *copy = qobject_cast<QQuickItem *>(flat.create());
                if (!copy) {
                    std::fprintf(stderr, "bench_page_frame: %s: the floor's copy was not made\n", pc.name);
                    delete layer;
                    return 0;
                }
                copy->setParent(layer);
                copy->setParentItem(layer);
                copy->setY(i * first->height());
            }
            const int framesBefore = frameCount();
            recording.storeRelease(1);
            window->update();
            waitFor([&] { return frameCount() > framesBefore; }, 5000);
            recording.storeRelease(0);
            const double kib = kibPerRecord(before, rows);
            delete layer;
            window->update();
            waitFor([] { return false; }, 100);
            return kib;
        };

        QList<double> sizeAll, sizeKib;
        for (int s = 0; s < sizes.size(); ++s) {
            const int rows = sizes.at(s);
            pc.setSize(rows);
            Figures f;
            for (int r = 0; r < runs; ++r) {
                if (!answer(pageOf(sample, 0, QString(), false), 0)) {
                    std::fprintf(stderr, "bench_page_frame: %s: the empty page never showed\n", pc.name);
                    return 1;
                }
                const size_t emptyHeap = settledHeap();
                const QJsonObject page = pageOf(sample, rows, QStringLiteral("r%1s%2-").arg(r).arg(rows), pc.ownCustomers);
                const int expect = int(itemsOf(page.value(QStringLiteral("items"))).size());
                if (!answer(page, expect)) {
                    std::fprintf(stderr, "bench_page_frame: %s: %d records never showed\n", pc.name, rows);
                    return 1;
                }
                // The frames after the answer: the first, the last (every
                // card), and the longest gap.
                const QList<qint64> after = framesAfter(answeredAt);
                double gap = 0;
                qint64 previous = answeredAt;
                for (qint64 t : after) {
                    gap = qMax(gap, double(t - previous) / 1e6);
                    previous = t;
                }
                f.first.append(double(after.first() - answeredAt) / 1e6);
                // The frame that drew the window full; the last, when no frame was found full.
                const qint64 full = filledAt.loadAcquire();
                const QList<qint64> drawnFull = full < 0 ? QList<qint64>() : framesAfter(full);
                f.view.append(double((drawnFull.isEmpty() ? after.last() : drawnFull.first()) - answeredAt) / 1e6);
                f.all.append(double(after.last() - answeredAt) / 1e6);
                f.gap.append(gap);
                f.kibPerCard.append(kibPerRecord(emptyHeap, rows));
                if (r == 0 && s == 0 && qEnvironmentVariableIsSet("BENCH_OBJECTS")) {
                    if (QQuickItem *first = cardAt(0))
                        printObjects(pc.name, first);
                }
                // The same records again.
                if (!answer(page, cards->property("count").toInt()))
                    return 1;
                const QList<qint64> again = framesAfter(answeredAt);
                f.same.append(again.isEmpty() ? 0 : double(again.first() - answeredAt) / 1e6);
                if (verbose)
                    std::fprintf(stderr,
                                 "%s %d run %d: first %.2f view %.2f all %.2f gap %.2f same %.2f KiB/card %.1f frames %lld\n",
                                 pc.name, rows, r, f.first.last(), f.view.last(), f.all.last(), f.gap.last(), f.same.last(),
                                 f.kibPerCard.last(), qlonglong(after.size()));
            }
            std::printf("%-13s %5d %8.2f %8.2f %8.2f %8.2f %8.2f %9.1f", pc.name, rows, median(f.first),
                        median(f.view), median(f.all), median(f.gap), median(f.same), median(f.kibPerCard));
            if (floor) {
                const double kib = floorKib(rows);
                std::printf(" %9.1f %7.2f", kib, median(f.kibPerCard) / qMax(1e-9, kib));
            }
            std::printf("\n");
            sizeAll.append(median(f.all));
            sizeKib.append(median(f.kibPerCard) * rows);
        }
        for (int s = 1; s < sizes.size(); ++s)
            std::printf("%-13s %d/%d: time to every card %.2fx, memory %.2fx\n", pc.name, sizes.at(s),
                        sizes.at(0), sizeAll.at(s) / qMax(1e-9, sizeAll.at(0)),
                        sizeKib.at(s) / qMax(1e-9, sizeKib.at(0)));
        QObject::disconnect(answers);
        pc.setSize(ListController::kPageSize);
        std::fflush(stdout);
    }
    return 0;
}
