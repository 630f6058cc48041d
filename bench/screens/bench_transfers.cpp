// The file-transfer tab under a long transfer list, through the real
// services hub, offscreen, with the tab showing.
//
// show: the agent lists N receiving transfers for the tab's peer; the time
// from the change to the tab's lists filled, laid out and painted.
// progress: every one of the N transfers reports more bytes; the time of
// one such round, to the tab painted again (the mean of a few rounds).
// shrink: all transfers but one are cleared and the agent lists only that
// one; the process's resident memory then, against before the list came.
//
// The same with no tab at all gives the hub's own share of each figure;
// the same with the application's main window and its menu bar shown as
// well shows what the menu bar adds to every event of the tab.
//
// Usage: bench_transfers [transfers] [progress rounds]

#include "ChatPeerFixture.h"
#include "ResidentMemory.h"

#include "platform/SystemLog.h"
#include "model/NetworkRecords.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"
#include "services/ServicesManager.h"
#include "screens/services/FileTransferServiceViewController.h"
#include "screens/services/TransferTableViewController.h"
#include "app/AppDelegate.h"
#include "app/AppMenuBar.h"
#include "app/MainWindowController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The service model's change listing `count` receiving transfers of p1,
// `done` bytes of 10,000,000 each.
QJsonObject receiving(int count, qint64 done)
{
    QJsonArray transfers;
    for (int i = 0; i < count; ++i) {
        transfers.append(QJsonObject{{QStringLiteral("file_id"), QStringLiteral("file-%1").arg(i)},
                                     {QStringLiteral("status"), QStringLiteral("2")},
                                     {QStringLiteral("sending"), false},
                                     {QStringLiteral("filename"), QStringLiteral("photo-%1.jpg").arg(i)},
                                     {QStringLiteral("size_complete"), double(done)},
                                     {QStringLiteral("size_total"), 10'000'000.0},
                                     {QStringLiteral("remaining"), 120.0}});
    }
    const QJsonObject services{{QStringLiteral("5"), QJsonObject{{QStringLiteral("transfers"), transfers}}}};
    return QJsonObject{
        {QStringLiteral("status"),
         QJsonObject{{QStringLiteral("p1"), QJsonObject{{QStringLiteral("ip"), chatPeerAddress},
                                                        {QStringLiteral("peer_id"), QStringLiteral("p1")},
                                                        {QStringLiteral("services"), services}}}}}};
}

// Runs the event loop until the tab has followed the change and painted:
// the posted refresh, the layouts it asks for and the repaint.
void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

enum class Setting { hubOnly, tab, tabAndMenuBar };

void run(int count, int rounds, Setting setting)
{
    const bool withTab = setting != Setting::hubOnly;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<MainWindowController> mainWindow;
    if (setting == Setting::tabAndMenuBar) {
        delegate = std::make_unique<AppDelegate>();
        mainWindow = std::make_unique<MainWindowController>(delegate->scenes());
        new AppMenuBar(*delegate, *mainWindow);
        mainWindow->show();
    }
    QTemporaryDir dir;

    Logger logger(dir.filePath(QStringLiteral("bench.log")));
    PeerDataManager data(&logger);
    data.clientModelChange(chatPeerModel());
    ServicesManager::Environment environment;
    environment.logger = &logger;
    environment.dataManager = &data;
    environment.downloadsFolder = [&dir] { return dir.path(); };
    ServicesManager hub(environment);

    std::unique_ptr<FileTransferServiceViewController> tab;
    if (withTab) {
        tab = std::make_unique<FileTransferServiceViewController>(&hub, data.getPeerWithID(QStringLiteral("p1")));
        tab->resize(760, 640);
        tab->show();
    }
    const auto rows = [&tab] { return tab ? tab->activeTransferController()->numberOfRows() : -1; };
    settle();
    const double before = ResidentMemory::trimmedMb();

    QElapsedTimer timer;
    timer.start();
    hub.handleServiceModelChange(receiving(count, 1'000'000));
    settle();
    const double showMs = msSince(timer);
    const int shown = rows();
    const double full = ResidentMemory::trimmedMb();

    double roundsMs = 0;
    double longestMs = 0;
    for (int r = 0; r < rounds; ++r) {
        const QJsonObject change = receiving(count, 2'000'000 + r * 100'000);
        timer.restart();
        hub.handleServiceModelChange(change);
        settle();
        const double ms = msSince(timer);
        roundsMs += ms;
        longestMs = std::max(longestMs, ms);
    }

    const auto records = hub.getFileTransferDetails(QStringLiteral("p1"));
    for (qsizetype i = 1; i < records.size(); ++i)
        hub.clearFileTransfer(records[i]->idOfFile(), PeerAddress(chatPeerAddress), PeerID(QStringLiteral("p1")));
    hub.handleServiceModelChange(receiving(1, 5'000'000));
    settle();
    const int left = rows();
    const double shrunk = ResidentMemory::trimmedMb();

    const char *const titles[] = {"with no tab (the hub alone):", "with the tab showing:",
                                  "with the tab and the main window with its menu bar showing:"};
    std::printf("%s\n", titles[int(setting)]);
    std::printf("%d receiving transfers shown (%d rows):  %9.1f ms\n", count, shown, showMs);
    std::printf("progress round of %d transfers:          %9.1f ms mean, %9.1f ms longest (%d rounds)\n", count,
                roundsMs / rounds, longestMs, rounds);
    std::printf("resident: before %.1f MB, with the list %.1f MB (+%.1f), shrunk to %d row %.1f MB (+%.1f)\n", before,
                full, full - before, left, shrunk, shrunk - before);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SystemLog::setSink([](const QString &) {});
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    run(count, rounds, Setting::hubOnly);
    run(count, rounds, Setting::tab);
    run(count, rounds, Setting::tabAndMenuBar);
    return 0;
}
