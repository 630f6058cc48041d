// The ZAN-detail screen of a ZAN with 10,000 peers, offscreen: a model
// change that changes one peer's state (and another that adds a peer),
// from the data manager's "modelchanged" to a laid-out, painted list; and
// the same with the merge of the agent's change counted in. Goal: within
// one frame (16 ms).
//
// Usage: bench_devices [repetitions]   (best of the repetitions is shown)

#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "core/AppNotifications.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"
#include "screens/PresentationStack.h"
#include "screens/SceneRegistry.h"
#include "screens/ZanDetailController.h"
#include "screens/models/ZanPeerListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Sets the size of the starting ZAN and also the id of the first added peer: the starting peers
// take numbers 0 to 9999, so the number 10000 is free for the first round. Peers 4000 and 5000,
// changed by fixed number in main(), must stay below this value.
constexpr int peerCount = 10000;

// Pads the number to six digits, so 5000 gives "peer-005000" and text order equals number order up
// to 999999. The id serves both as the key of a peer's record and as its entry in the ZAN's list,
// so both must come from here.
QString peerId(int i)
{
    return QStringLiteral("peer-%1").arg(i, 6, 10, QLatin1Char('0'));
}

QJsonObject peer(int i, const QString &status)
{
    // The address spreads the number over three bytes, which keeps it distinct for each peer: 5000
    // is 0, 19 and 136, as 19 * 256 + 136 = 5000, giving 10.0.19.136. Odd numbers are "Direct" and
    // even ones "Indirect", so the list mixes both.
    return {{QStringLiteral("id"), peerId(i)},
            {QStringLiteral("name"), QStringLiteral("device %1").arg(i, 6, 10, QLatin1Char('0'))},
            {QStringLiteral("ip"), QStringLiteral("10.%1.%2.%3").arg(i / 65536).arg(i / 256 % 256).arg(i % 256)},
            {QStringLiteral("status"), status},
            {QStringLiteral("connection_type"), i % 2 ? QStringLiteral("Direct") : QStringLiteral("Indirect")}};
}

// Describes each peer twice, as a change does: the ZAN carries just the ids, in number order,
// while the records sit beside it under the top-level "peers", keyed by the same ids.
QJsonObject fullChange(int count)
{
    QJsonObject peers;
    QJsonArray ids;
    for (int i = 0; i < count; ++i) {
        peers.insert(peerId(i), peer(i, QStringLiteral("connected")));
        ids.append(peerId(i));
    }
    const QJsonObject zan{{QStringLiteral("id"), QStringLiteral("z1")},
                          {QStringLiteral("domain"), QStringLiteral("big.zan")},
                          {QStringLiteral("ip"), QStringLiteral("10.255.0.1")},
                          {QStringLiteral("status"), QStringLiteral("connected")},
                          {QStringLiteral("peers"), ids}};
    return {{QStringLiteral("global"), QJsonObject{{QStringLiteral("machineName"), QStringLiteral("bench")},
                                                   {QStringLiteral("status"), QStringLiteral("on")}}},
            {QStringLiteral("zans"), QJsonObject{{QStringLiteral("z1"), zan}}},
            {QStringLiteral("peers"), peers}};
}

double msSince(const QElapsedTimer &timer)
{
    // Reads nanoseconds and divides, because elapsed() would give whole milliseconds, too coarse
    // against a 16 ms goal. The timer keeps running.
    return double(timer.nsecsElapsed()) / 1e6;
}

void layOutAndPaint(ZanDetailController *screen)
{
    // Posted work, such as a delayed layout, has to run before the rendering, or the image would
    // show the old state. render() then paints synchronously, so the caller's timer covers the
    // painting.
    QCoreApplication::processEvents();
    QImage target(screen->size(), QImage::Format_ARGB32_Premultiplied);
    screen->render(&target);
}

} // namespace

int main(int argc, char **argv)
{
    // Must precede the QApplication, which picks its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi() gives 0 for text that is no number, which max() raises to one repetition, so the best
    // times are always measured.
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    SystemLog::setSink([](const QString &) {});

    // Locals are destroyed in reverse order, so the folder outlives the logger, and both the
    // logger and the data manager outlive the scenes and the widgets that were given pointers to
    // them.
    QTemporaryDir dir;
    Logger logger(dir.filePath(QStringLiteral("bench.log")));
    PeerDataManager data(&logger);
    ScreenServices services;
    services.dataManager = &data;
    services.logger = &logger;
    const SceneRegistry scenes(std::move(services));
    data.clientModelChange(fullChange(peerCount));

    QWidget area;
    area.resize(800, 600);
    PresentationStack stack(&area);
    auto *root = new ViewController(scenes);
    stack.setRoot(root);
    area.show();
    auto *screen = new ZanDetailController(scenes);
    screen->setZan(data.getZANs(false).value(0));
    root->present(screen);
    // The first layout and paint happen before any timer starts, which keeps one-off costs out of
    // the figures.
    layOutAndPaint(screen);
    std::printf("ZAN of %d peers: %lld rows shown\n", peerCount, qlonglong(screen->peerModel()->rowCount()));

    double bestNotification = 1e9;
    double bestWithMerge = 1e9;
    double bestAdd = 1e9;
    for (int r = 0; r < repetitions; ++r) {
        // One peer's state changes (the merge has happened already).
        data.clientModelChange(QJsonObject{
            {QStringLiteral("peers"), QJsonObject{{peerId(5000), peer(5000, r % 2 ? QStringLiteral("connected")
                                                                                  : QStringLiteral("pending"))}}}});
        // Runs the events still pending from the merge, so that they are not counted in the time
        // taken from the notification.
        layOutAndPaint(screen);
        QElapsedTimer timer;
        timer.start();
        NotificationCenter::defaultCenter().post(AppNotifications::ModelChanged, &data);
        layOutAndPaint(screen);
        bestNotification = std::min(bestNotification, msSince(timer));

        // The agent's change, merged, announced and shown.
        timer.restart();
        data.clientModelChange(QJsonObject{
            {QStringLiteral("peers"), QJsonObject{{peerId(4000), peer(4000, r % 2 ? QStringLiteral("pending")
                                                                                  : QStringLiteral("connected"))}}}});
        layOutAndPaint(screen);
        bestWithMerge = std::min(bestWithMerge, msSince(timer));

        // One more peer joins the ZAN (its list comes whole).
        QJsonArray ids;
        // The bound is inclusive: round 0 lists 10,001 ids, up to peer-010000, and round 1 lists
        // 10,002. Peers added in earlier rounds stay listed, though only the newest one's record
        // is sent.
        for (int i = 0; i <= peerCount + r; ++i)
            ids.append(peerId(i));
        QJsonObject peers{{peerId(peerCount + r), peer(peerCount + r, QStringLiteral("connected"))}};
        const QJsonObject add{{QStringLiteral("zans"),
                               QJsonObject{
                                   {QStringLiteral("z1"), QJsonObject{{QStringLiteral("id"), QStringLiteral("z1")},
                                                                      {QStringLiteral("peers"), ids}}}}},
                              {QStringLiteral("peers"), peers}};
        // Started only now, so that building the long id list is not timed.
        timer.restart();
        data.clientModelChange(add);
        layOutAndPaint(screen);
        bestAdd = std::min(bestAdd, msSince(timer));
    }
    {
        // Splits the work into query, model update and painting, once, after the rounds. With 5
        // repetitions the ZAN then lists 10,005 peers.
        QElapsedTimer t;
        t.start();
        const auto list = data.getZanPeers(QStringLiteral("z1"));
        const double query = msSince(t);
        t.restart();
        screen->peerModel()->setPeers(list);
        const double diff = msSince(t);
        t.restart();
        layOutAndPaint(screen);
        std::printf("parts: getZanPeers %.2f ms, model diff %.2f ms, layout and paint %.2f ms\n", query, diff,
                    msSince(t));
    }
    std::printf("one peer changed, \"modelchanged\" to laid-out, painted list: %8.2f ms  (goal 16 ms)\n",
                bestNotification);
    std::printf("one peer changed, agent change merged and shown:            %8.2f ms\n", bestWithMerge);
    std::printf("one peer added, agent change merged and shown:              %8.2f ms\n", bestAdd);
    return 0;
}
