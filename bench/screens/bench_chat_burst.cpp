// Chat under floods, through the real services hub, offscreen.
//
// burst: 16,000 received texts from a known peer, a few per event-loop turn
// as the link hands them over, first with no chat tab, then with the peer's
// chat tab showing. Shown: the whole burst and its longest turn (a timer,
// such as a services window's keep-alive, waits at most that long). Goal:
// the burst with the tab showing within a few times the burst without it.
//
// memory: the process's resident memory grown by 100,000 texts from a known
// peer, and by 50,000 texts of 1,000 characters from 50,000 addresses no
// peer has, with no window open.
//
// Usage: bench_chat_burst [texts] [texts per turn]

#include "ChatPeerFixture.h"
#include "ResidentMemory.h"

#include "platform/SystemLog.h"
#include "model/NetworkRecords.h"
#include "model/ServiceEvent.h"
#include "link/PeerClient.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"
#include "services/ServicesManager.h"
#include "screens/models/ChatHistoryModel.h"
#include "screens/services/ChatServiceViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QString &knownAddress = chatPeerAddress;

std::shared_ptr<ServiceEvent> text(const QString &address, const QString &message)
{
    return chatEvent(address, QStringLiteral("text"), message);
}

struct Hub
{
    explicit Hub(const QString &logPath)
        : logger(logPath)
        , data(&logger)
    {
        data.clientModelChange(chatPeerModel());
        ServicesManager::Environment environment;
        environment.logger = &logger;
        environment.dataManager = &data;
        hub = std::make_unique<ServicesManager>(environment);
        QObject::connect(&link, &PeerClient::serviceEventReceived, hub.get(), &ServicesManager::handleServiceEvent);
    }

    Logger logger;
    PeerDataManager data;
    std::unique_ptr<ServicesManager> hub;
    PeerClient link{&logger};
};

struct Burst
{
    double totalMs = 0;
    double longestTurnMs = 0;
};

// The agent's line of a received text.
QByteArray textLine(const QString &address, const QString &message)
{
    const QJsonObject details{{QStringLiteral("address"), address},
                              {QStringLiteral("service"), QStringLiteral("2")},
                              {QStringLiteral("command"), QStringLiteral("text")},
                              {QStringLiteral("params"), QJsonObject{{QStringLiteral("message"), message}}}};
    const QJsonObject line{{QStringLiteral("type"), QStringLiteral("event")},
                           {QStringLiteral("name"), QStringLiteral("service")},
                           {QStringLiteral("details"), details}};
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + "\n\n";
}

// Hands the link `count` texts, `perTurn` of them per read as the socket
// would, each read in an event-loop turn of its own whose posted blocks run
// at its end; the burst ends when `shown` says the last text is shown.
Burst burst(
    Hub &h, int count, int perTurn, const std::function<bool()> &shown = [] { return true; })
{
    QList<QByteArray> reads;
    for (int i = 0; i < count; i += perTurn) {
        QByteArray read;
        for (int j = i; j < std::min(count, i + perTurn); ++j)
            read += textLine(knownAddress, QStringLiteral("message number %1 of the burst").arg(j));
        reads << read;
    }
    Burst result;
    QElapsedTimer whole;
    whole.start();
    for (const QByteArray &read : reads) {
        QElapsedTimer turn;
        turn.start();
        h.link.processIncomingForTesting(read);
        QCoreApplication::processEvents();
        result.longestTurnMs = std::max(result.longestTurnMs, double(turn.nsecsElapsed()) / 1e6);
    }
    // The list may follow the last reads a frame later.
    QElapsedTimer waiting;
    waiting.start();
    while (!shown() && waiting.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    result.totalMs = double(whole.nsecsElapsed()) / 1e6;
    return result;
}

void runBursts(const QString &logPath, int count, int perTurn)
{
    Burst closed;
    {
        Hub h(logPath);
        closed = burst(h, count, perTurn);
    }
    Burst showing;
    {
        Hub h(logPath);
        ChatServiceViewController tab(h.hub.get(), h.data.getPeerWithID(QStringLiteral("p1")));
        tab.resize(640, 520);
        tab.show();
        QCoreApplication::processEvents();
        const QString last = QStringLiteral("message number %1 of the burst").arg(count - 1);
        showing = burst(h, count, perTurn, [&tab, &last] {
            const int rows = tab.messages()->rowCount();
            return rows > 0 && tab.messages()->index(rows - 1).data(ChatHistoryModel::MessageRole).toString() == last;
        });
        std::printf("  rows shown at the end: %d\n", tab.messages()->rowCount());
    }
    std::printf("burst of %d texts, %d a turn, tab closed:  %9.1f ms, longest turn %7.2f ms\n", count, perTurn,
                closed.totalMs, closed.longestTurnMs);
    std::printf("burst of %d texts, %d a turn, tab showing: %9.1f ms, longest turn %7.2f ms  (%.1fx closed)\n", count,
                perTurn, showing.totalMs, showing.longestTurnMs, showing.totalMs / std::max(0.001, closed.totalMs));
}

void runMemory(const QString &logPath)
{
    {
        Hub h(logPath);
        const double before = ResidentMemory::trimmedMb();
        for (int i = 0; i < 100000; ++i)
            h.hub->handleServiceEvent(text(knownAddress, QStringLiteral("message number %1 of the flood").arg(i)));
        QCoreApplication::processEvents();
        std::printf("100,000 texts from a known peer:        +%7.1f MB resident, %lld kept\n",
                    ResidentMemory::trimmedMb() - before,
                    qlonglong(h.hub->getMessageHistoryForPeer(*h.data.getPeerWithID(QStringLiteral("p1"))).size()));
    }
    {
        Hub h(logPath);
        const double before = ResidentMemory::trimmedMb();
        const QString long1000 = QString(QStringLiteral("0123456789")).repeated(100);
        for (int i = 0; i < 50000; ++i) {
            const QString address = QStringLiteral("10.%1.%2.%3").arg(1 + i / 65536).arg(i / 256 % 256).arg(i % 256);
            h.hub->handleServiceEvent(text(address, long1000));
        }
        QCoreApplication::processEvents();
        std::printf("50,000 texts of 1,000 chars, 50,000 unknown addresses: +%7.1f MB resident, %lld addresses kept\n",
                    ResidentMemory::trimmedMb() - before, qlonglong(h.hub->peerMessageHistory().size()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SystemLog::setSink([](const QString &) {});
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 16000;
    const int perTurn = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("bench.log"));
    runBursts(logPath, count, perTurn);
    runMemory(logPath);
    return 0;
}
