// The Home list of 1,000 ZANs (3 peers each, one broker), offscreen, from a
// "model-change" to a laid-out list: the merge and its "modelchanged", Home's
// refresh (the list read afresh, the model diffed, the view told of the
// change, the spinner placed), the view's pending layout, and the painting
// of the visible rows. Three changes: one ZAN's status (one row changes),
// a new ZAN (one row inserted in sorted place), and the debug switch (every
// row's text changes).
//
// Usage: bench_home [repetitions]   (the median of the repetitions is shown)

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"
#include "screens/HomeListView.h"
#include "screens/HomeViewController.h"
#include "screens/PresentationStack.h"
#include "screens/SceneRegistry.h"
#include "screens/models/ZanListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Loads a list of zanCount rows into an offscreen window, then times three kinds of change to it,
// stage by stage, and prints the medians. The measure lambda in main runs the stages in a fixed
// order: the change itself, the manual main queue, the posted events, the repaint. Each stage
// handles what the one before it left waiting, so another order would book work under the wrong
// heading. The model, the queue and the window are shared by all three measurements, so the ZANs
// added by the second are still there in the third.
constexpr int zanCount = 1000;
constexpr int peersPerZan = 3;

QString zanId(int i)
{
    return QStringLiteral("10-%1-0-0").arg(i);
}

// Two calls with the same i differ in the status alone, so sending the second over the first
// changes just that field. The domain's number is padded to four digits to make text order follow
// number order: 9 gives zan-0009 and 10 gives zan-0010, where bare numbers would put 10 before 9.
QJsonObject zan(int i, const QString &status)
{
    QJsonArray peers;
    for (int p = 0; p < peersPerZan; ++p)
        peers.append(QStringLiteral("peer-%1-%2").arg(i).arg(p));
    return QJsonObject{{QStringLiteral("id"), zanId(i)},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("domain"), QStringLiteral("zan-%1.example.com").arg(i, 4, 10, QLatin1Char('0'))},
                       {QStringLiteral("errorCode"), QStringLiteral("0")},
                       {QStringLiteral("peers"), peers}};
}

QJsonObject fullModel()
{
    QJsonObject zans;
    QJsonObject peers;
    QJsonArray brokerZans;
    for (int i = 0; i < zanCount; ++i) {
        zans.insert(zanId(i), zan(i, QStringLiteral("connected")));
        brokerZans.append(zanId(i));
        for (int p = 0; p < peersPerZan; ++p) {
            // The same pattern as in zan(), so each id in a ZAN's "peers" list has a record here:
            // 3,000 records for 1,000 ZANs. Change one pattern and the other must follow.
            const QString id = QStringLiteral("peer-%1-%2").arg(i).arg(p);
            peers.insert(id, QJsonObject{{QStringLiteral("id"), id},
                                         {QStringLiteral("name"), QStringLiteral("device %1").arg(p)},
                                         {QStringLiteral("status"), QStringLiteral("connected")}});
        }
    }
    const QJsonObject broker{{QStringLiteral("id"), QStringLiteral("B")},
                             {QStringLiteral("name"), QStringLiteral("broker.example.com")},
                             {QStringLiteral("errorCode"), QStringLiteral("0")},
                             {QStringLiteral("zans"), brokerZans}};
    return QJsonObject{{QStringLiteral("global"),
                        QJsonObject{{QStringLiteral("machineName"), QStringLiteral("me")},
                                    {QStringLiteral("brokers"), QJsonArray{QStringLiteral("B")}}}},
                       {QStringLiteral("brokers"), QJsonObject{{QStringLiteral("b"), broker}}},
                       {QStringLiteral("zans"), zans},
                       {QStringLiteral("peers"), peers}};
}

// Times in milliseconds. Each is a median of its own stage, so total() is a sum of medians and
// need not equal the time of a single repetition. Painting is left out of total(), which stops at
// the laid-out list.
struct Figures
{
    double merge = 0;   // clientModelChange: merge and "modelchanged"
    double refresh = 0; // Home's queued refresh
    double layout = 0;  // the view's pending layout
    double paint = 0;   // painting the visible rows
    double total() const { return merge + refresh + layout; }
};

// Takes the values by copy, so sorting leaves the caller's order alone. With 21 values it returns
// index 10, the middle one; with 4 it returns index 2, the upper of the middle two. The vector
// must not be empty, which the minimum of one repetition ensures.
double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication is built, since Qt picks its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is no number, and max lifts that to 1.
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    SystemLog::setSink([](const QString &) {});
    StandardOutput::setSink([](const QString &) {});

    QTemporaryDir dir;
    Logger logger(dir.filePath(QStringLiteral("bench.log")));
    // Both lambdas below hold this variable by reference, so flipping it later changes what the
    // manager and the screens read at their next call.
    bool debug = false;
    PeerDataManager manager(&logger, [&debug] { return debug; });
    ScreenServices services;
    services.dataManager = &manager;
    services.logger = &logger;
    services.readDebugSwitch = [&debug] { return debug; };
    const SceneRegistry scenes(std::move(services));
    ScopedManualMainQueue clock;

    QWidget window;
    window.resize(480, 620);
    PresentationStack stack(&window);
    auto *home = new HomeViewController(scenes);
    stack.setRoot(home);
    window.show();
    QApplication::processEvents();

    manager.clientModelChange(fullModel());
    clock.queue.runDue();
    QApplication::processEvents();
    // Without the full list the figures would describe some other amount of work, so the run ends
    // here with status 1.
    if (home->zanList()->rowCount() != zanCount) {
        std::fprintf(stderr, "expected %d rows, got %d\n", zanCount, home->zanList()->rowCount());
        return 1;
    }

    QElapsedTimer timer;
    const auto measure = [&](const std::function<void(int)> &change) {
        std::vector<double> merge, refresh, layout, paint;
        for (int r = 0; r < repetitions; ++r) {
            timer.start();
            change(r);
            merge.push_back(timer.nsecsElapsed() / 1e6);
            timer.start();
            // Queued work runs here, when asked, and so falls inside this timer.
            clock.queue.runDue();
            refresh.push_back(timer.nsecsElapsed() / 1e6);
            timer.start();
            QApplication::sendPostedEvents();
            home->zanTableView()->viewport()->update();
            layout.push_back(timer.nsecsElapsed() / 1e6);
            timer.start();
            // repaint() paints before it returns, while update() only schedules; the timer
            // therefore holds the painting itself.
            home->zanTableView()->viewport()->repaint();
            paint.push_back(timer.nsecsElapsed() / 1e6);
        }
        return Figures{medianOf(merge), medianOf(refresh), medianOf(layout), medianOf(paint)};
    };

    const auto report = [](const char *what, const Figures &f) {
        std::printf("%-34s merge %7.3f ms  refresh %7.3f ms  layout %7.3f ms  | to laid out %7.3f ms"
                    " (%5.2f us/row)  paint %6.3f ms\n",
                    what, f.merge, f.refresh, f.layout, f.total(), f.total() * 1000.0 / zanCount, f.paint);
    };

    std::printf("Home list of %d ZANs, %d peers each, offscreen, median of %d\n", zanCount, peersPerZan, repetitions);
    report("one ZAN's status changes", measure([&](int r) {
               // The list was loaded as "connected", so r = 0 sends "pending", r = 1 "connected"
               // and so on: each repetition differs from the state before it.
               const QString status = r % 2 ? QStringLiteral("connected") : QStringLiteral("pending");
               manager.clientModelChange(
                   QJsonObject{{QStringLiteral("zans"), QJsonObject{{zanId(500), zan(500, status)}}}});
           }));
    report("a new ZAN joins", measure([&](int r) {
               // Ids 0 to 999 are taken, so r = 0 adds 1000 and r = 20 adds 1020. A repeated id
               // would be an update and not a new row.
               const int id = zanCount + r;
               manager.clientModelChange(QJsonObject{
                   {QStringLiteral("zans"), QJsonObject{{zanId(id), zan(id, QStringLiteral("connected"))}}}});
           }));
    report("every row changes (debug switch)", measure([&](int) {
               // No model message is sent here, so this row's merge figure holds just the flip and
               // the posting of the notification.
               debug = !debug;
               NotificationCenter::defaultCenter().post(QStringLiteral("modelchanged"));
           }));
    return 0;
}
