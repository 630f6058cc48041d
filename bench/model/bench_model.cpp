// A full "model-change" (5 brokers, 500 ZANs, and 1,000, 10,000 or 50,000
// peers) through the receive path (framing, and the direct reading into the
// change's records), the merge into the data manager's model (first load,
// every "Model adding" line written to a real log file), Home's ZAN list and
// every ZAN's peer list; each stage timed on its own, the whole compared
// with a bare QJsonDocument::fromJson of the same bytes. The general road
// (framing, QJsonDocument, the mapper), which messages that are not plain
// take, is timed beside it. Then a partial change that touches 100 peers of
// the loaded model.
//
// Usage: bench_model [repetitions [peers peers...]]   (best of the
// repetitions is shown; by default 1,000, 10,000 and 50,000 peers)

#include "ResidentMemory.h"

#include "platform/SystemLog.h"
#include "model/ModelChangeReader.h"
#include "model/NetworkModel.h"
#include "link/MessageFramer.h"
#include "link/PeerClient.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>


namespace {

// Builds model changes of a chosen size and times each stage of their way from raw bytes to the
// lists the screens show. fullChange and partialChange make the bytes, best() times one stage, and
// Run::measure chains the stages for one peer count. The later stages of measure read the manager
// that the "whole" stage leaves loaded, so their order matters. Run also owns the log file and
// starts it anew where a stage writes to it. main measures memory first, then each size, and works
// out the growth from the first and last size.
constexpr int brokerCount = 5;
constexpr int zanCount = 500;

// Padded to six digits, so 42 gives peer-000042. fullChange and partialChange both take their keys
// from here, which is what makes a partial change hit peers already loaded.
QString peerId(int i)
{
    return QStringLiteral("peer-%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Compact JSON holds no line breaks, so the two line feeds added here are the only ones, and the
// blank line they form ends the message. measure() cuts exactly these two bytes off for the bare
// parse.
QByteArray message(const QJsonObject &details)
{
    const QJsonObject object{{QStringLiteral("type"), QStringLiteral("response")},
                             {QStringLiteral("name"), QStringLiteral("model-change")},
                             {QStringLiteral("details"), details}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + "\n\n";
}

// Every peer is in one ZAN; every tenth is in a second one as well.
QByteArray fullChange(int peerCount)
{
    QJsonObject brokers;
    QJsonArray brokerIds;
    // The id lists are filled first because a JSON object keeps the value it is given: a ZAN or
    // broker inserted now would not see ids appended later.
    std::vector<QJsonArray> brokerZans(brokerCount);
    std::vector<QJsonArray> zanPeers(zanCount);
    for (int i = 0; i < peerCount; ++i) {
        // Peer 1230 goes into ZAN 230 and, being a tenth one, into ZAN 231 too. The two are always
        // different, so no ZAN lists a peer twice. 1,000 peers make 1,100 memberships.
        zanPeers[size_t(i % zanCount)].append(peerId(i));
        if (i % 10 == 0)
            zanPeers[size_t((i + 1) % zanCount)].append(peerId(i));
    }
    QJsonObject zans;
    for (int z = 0; z < zanCount; ++z) {
        const QString id = QStringLiteral("zan-%1").arg(z, 4, 10, QLatin1Char('0'));
        // ZANs are dealt out in turn, 100 to each of the 5 brokers: ZAN 7 goes to broker 2.
        brokerZans[size_t(z % brokerCount)].append(id);
        // 7919 shares no factor with 500, so the domain numbers are all different but out of step
        // with the ids: ZAN 1 gets team-419 and ZAN 2 gets team-338. If zanCount changes, that
        // must still hold for the domains to stay distinct. Each seventh ZAN is "pending", 72 in
        // all.
        zans.insert(id, QJsonObject{{QStringLiteral("id"), id},
                                    {QStringLiteral("ip"), QStringLiteral("10.%1.0.2").arg(z % 250)},
                                    {QStringLiteral("status"),
                                     z % 7 == 0 ? QStringLiteral("pending") : QStringLiteral("connected")},
                                    {QStringLiteral("name"), QStringLiteral("Network %1").arg(z)},
                                    {QStringLiteral("domain"),
                                     QStringLiteral("team-%1.zan.example").arg((z * 7919) % zanCount)},
                                    {QStringLiteral("mtu"), QStringLiteral("1400")},
                                    {QStringLiteral("gateway"), QStringLiteral("10.%1.0.1").arg(z % 250)},
                                    {QStringLiteral("errorCode"), QStringLiteral("0")},
                                    {QStringLiteral("peers"), zanPeers[size_t(z)]}});
    }
    for (int b = 0; b < brokerCount; ++b) {
        const QString id = QStringLiteral("broker-%1").arg(b);
        brokerIds.append(id);
        brokers.insert(id,
                       QJsonObject{{QStringLiteral("id"), id},
                                   {QStringLiteral("name"), QStringLiteral("Broker %1").arg(b)},
                                   {QStringLiteral("status"), QStringLiteral("connected")},
                                   {QStringLiteral("endpoint"), QStringLiteral("broker%1.example:443").arg(b)},
                                   {QStringLiteral("errorCode"), b == 4 ? QStringLiteral("4") : QStringLiteral("0")},
                                   {QStringLiteral("zans"), brokerZans[size_t(b)]}});
    }
    QJsonObject peers;
    for (int i = 0; i < peerCount; ++i) {
        const QString id = peerId(i);
        peers.insert(id,
                     QJsonObject{{QStringLiteral("id"), id},
                                 {QStringLiteral("name"), QStringLiteral("Device %1").arg((i * 104729) % peerCount)},
                                 {QStringLiteral("ip"),
                                  QStringLiteral("10.%1.%2.%3").arg(i % 250).arg(i / 256 % 256).arg(i % 256)},
                                 {QStringLiteral("status"),
                                  i % 9 == 0 ? QStringLiteral("offline") : QStringLiteral("connected")},
                                 {QStringLiteral("connection_type"), QStringLiteral("Direct")},
                                 {QStringLiteral("publicAddress"), QStringLiteral("203.0.113.9:4500")},
                                 {QStringLiteral("macAddress"), QStringLiteral("02:00:00:aa:bb:cc")},
                                 {QStringLiteral("lastSeen"), QStringLiteral("2026-12-21T10:00:00Z")}});
    }
    const QJsonObject global{{QStringLiteral("machineName"), QStringLiteral("bench-host")},
                             {QStringLiteral("brokers"), brokerIds},
                             {QStringLiteral("status"), QStringLiteral("connected")},
                             {QStringLiteral("network_status"), QStringLiteral("on")},
                             {QStringLiteral("power_status"), QStringLiteral("on")}};
    return message(QJsonObject{{QStringLiteral("global"), global},
                               {QStringLiteral("brokers"), brokers},
                               {QStringLiteral("zans"), zans},
                               {QStringLiteral("peers"), peers},
                               {QStringLiteral("invites"), QJsonArray()}});
}

QByteArray partialChange(int peerCount, int touched)
{
    QJsonObject peers;
    for (int k = 0; k < touched; ++k) {
        // Spreads the touched peers evenly: with 10,000 peers and 100 touched, k = 3 gives peer
        // 300. The product is taken in 64 bits so that it cannot overflow before the division.
        // With fewer peers than touched, some indexes repeat and the later insert replaces the
        // earlier, so the message holds fewer records.
        const int i = int((qint64(k) * peerCount) / touched);
        peers.insert(peerId(i), QJsonObject{{QStringLiteral("status"), QStringLiteral("connected")},
                                            {QStringLiteral("lastSeen"), QStringLiteral("2026-12-21T10:05:00Z")}});
    }
    return message(QJsonObject{{QStringLiteral("peers"), peers}});
}

// Milliseconds, best of `repetitions`; `prepare` runs untimed before each.
double best(int repetitions, const std::function<void()> &prepare, const std::function<void()> &work)
{
    // Larger than any real time, so the first run replaces it. With no repetitions it would be
    // returned as it is; main keeps the number at 1 or more.
    double fastest = 1e300;
    for (int r = 0; r < repetitions; ++r) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        fastest = std::min(fastest, double(timer.nsecsElapsed()) / 1e6);
    }
    return fastest;
}

// Qt returns an empty object at each step that finds nothing, so bytes that do not parse, or have
// no "details", give an empty object and no error.
QJsonObject detailsOf(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object().value(QStringLiteral("details")).toObject();
}

// Times are the fastest run in milliseconds; peers and bytes describe the input. mergeQuiet is
// merge without a logger, so the difference between the two is the cost of the log lines.
struct Figures
{
    int peers = 0;
    double parse = 0;
    double read = 0;
    double receive = 0;
    double mapper = 0;
    double merge = 0;
    double mergeQuiet = 0;
    double zanList = 0;
    double zanListChinese = 0;
    double peerLists = 0;
    double whole = 0;
    double partial = 0;
    qsizetype bytes = 0;
};

class Run
{
public:
    Run(const QString &logPath, int repetitions)
        : m_logPath(logPath)
        , m_repetitions(repetitions)
    {
    }

    Figures measure(int peerCount)
    {
        Figures f;
        f.peers = peerCount;
        const QByteArray bytes = fullChange(peerCount);
        // The bare parse gets the JSON alone, without the blank line that only the framer needs.
        const QByteArray json = bytes.left(bytes.size() - 2);
        f.bytes = bytes.size();
        const auto none = [] {};

        f.parse = best(m_repetitions, none, [&] { QJsonDocument::fromJson(json); });

        // The framer in the link's 64 KiB reads.
        const auto framed = [&bytes] {
            // Each call frames from scratch. The bytes hold one message, so the last one delivered
            // is the whole of it; if none were delivered, the result would be empty.
            MessageFramer framer;
            QByteArray message;
            const qsizetype chunk = 64 * 1024;
            for (qsizetype at = 0; at < bytes.size(); at += chunk) {
                framer.feed(
                    bytes.constData() + at, std::min(chunk, bytes.size() - at),
                    [&](QByteArray &&m) { message = std::move(m); }, [](qsizetype) {});
            }
            return message;
        };
        std::shared_ptr<NetworkModel> read;
        // Dropping the last result in the untimed step keeps the freeing of its records out of the
        // figure.
        f.read = best(
            m_repetitions, [&] { read.reset(); }, [&] { read = ModelChangeReader::read(framed()); });
        // A null result means the reader declined the message, and the read figure then times the
        // refusal; the printed line says so.
        if (!read)
            std::printf("the direct reading did not take the message\n");
        read.reset();
        f.receive = best(m_repetitions, none, [&] { QJsonDocument::fromJson(framed()); });

        // Parsed once, outside the timers, so the mapper and merge stages start from a ready
        // object.
        const QJsonObject details = detailsOf(bytes);
        // The change's records live on in the kept model: their end is not
        // part of the road.
        std::shared_ptr<NetworkModel> mapped;
        f.mapper = best(
            m_repetitions, [&] { mapped.reset(); }, [&] { mapped = MappedObject::make<NetworkModel>(details); });
        mapped.reset();

        std::shared_ptr<NetworkModel> change;
        std::unique_ptr<NetworkModel> kept;
        // Each repetition needs an empty kept model, or the second merge would find everything
        // already there and add nothing. The change is rebuilt too, since the records of the last
        // one went into the last kept model.
        f.merge = best(
            m_repetitions,
            [&] {
                freshLog();
                change = NetworkModel::fromJson(details, m_logger.get());
                kept = std::make_unique<NetworkModel>(m_logger.get());
            },
            [&] {
                // The link writes what one message's handling logs in one go.
                const Logger::Batch batch(m_logger.get());
                // The batch ends with this lambda, before the timer is read, so whatever its end
                // costs is part of the figure.
                kept->merge(*change);
            });
        f.mergeQuiet = best(
            m_repetitions,
            [&] {
                change = NetworkModel::fromJson(details, nullptr);
                kept = std::make_unique<NetworkModel>(nullptr);
            },
            [&] { kept->merge(*change); });

        // The whole road, as the application runs it.
        std::unique_ptr<PeerDataManager> manager;
        std::unique_ptr<PeerClient> client;
        const auto freshManager = [&] {
            freshLog();
            client.reset();
            manager = std::make_unique<PeerDataManager>(m_logger.get());
            // No connection is opened: connect() is not called, and the bytes go in through
            // processIncomingForTesting.
            client = std::make_unique<PeerClient>(QStringLiteral("127.0.0.1"), 1, m_logger.get());
            // This connection joins the two halves of the road: a change read by the client goes
            // straight into the manager's merge. With the manager as receiver, Qt drops the
            // connection when either object is destroyed.
            QObject::connect(client.get(), &PeerClient::modelChangeReceived, manager.get(),
                             &PeerDataManager::clientModelChangeRead);
        };
        const auto readLists = [&] {
            for (const auto &zan : manager->getZANs(true))
                manager->getZanPeers(zan->id.value_or(QString()));
        };
        // Each repetition loads into a new manager, so it is a first load every time. The last
        // manager and client stay alive and loaded, and the list and partial stages below work on
        // them.
        f.whole = best(m_repetitions, freshManager, [&] {
            client->processIncomingForTesting(bytes);
            readLists();
        });

        f.zanList = best(m_repetitions, none, [&] { manager->getZANs(true); });
        {
            // The default locale belongs to the whole process, so it is put back right after this
            // stage; otherwise the peer lists and the next sizes would be timed under Chinese.
            QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
            f.zanListChinese = best(m_repetitions, none, [&] { manager->getZANs(true); });
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        }
        // Fetched once, outside the timer, so the figure below holds the peer lists alone.
        const auto zans = manager->getZANs(false);
        f.peerLists = best(m_repetitions, none, [&] {
            for (const auto &zan : zans)
                manager->getZanPeers(zan->id.value_or(QString()));
        });

        const QByteArray partial = partialChange(peerCount, 100);
        // Goes into the model that the whole stage left loaded. A small change takes little time,
        // so it gets four times the repetitions: 20 with the default of 5.
        f.partial = best(m_repetitions * 4, none, [&] { client->processIncomingForTesting(partial); });
        // Frees the loaded model before the next size is measured.
        client.reset();
        manager.reset();
        return f;
    }

    // The kept model's memory per peer, and what a very large message that
    // leaves nothing behind costs once it has been handled.
    void memory(int peerCount)
    {
        // Without a logger, so no log lines are written while memory is measured.
        auto manager = std::make_unique<PeerDataManager>(nullptr);
        auto client = std::make_unique<PeerClient>(QStringLiteral("127.0.0.1"), 1, nullptr);
        QObject::connect(client.get(), &PeerClient::modelChangeReceived, manager.get(),
                         &PeerDataManager::clientModelChangeRead);
        // Built before the first reading, so the message's own bytes are not counted as part of
        // the model.
        const QByteArray bytes = fullChange(peerCount);
        const qint64 before = ResidentMemory::bytes();
        client->processIncomingForTesting(bytes);
        const qint64 loaded = ResidentMemory::bytes();
        // The growth is shared out over the peers, ZANs and brokers included: 20 MB more for
        // 10,000 peers would print as 2,000 bytes a peer.
        std::printf("memory: the kept model of %d peers takes %.0f bytes a peer (%.1f MB resident in all)\n", peerCount,
                    double(loaded - before) / peerCount, double(loaded) / 1e6);

        // 60 MB of a model change that holds nothing to keep.
        const qint64 idle = ResidentMemory::bytes();
        QByteArray large = "{\"type\":\"response\",\"name\":\"model-change\",\"details\":{\"junk\":[";
        const QByteArray element = "\"0123456789abcdef0123456789abcdef\",";
        // An element is 35 bytes, so this makes about 1.7 million of them.
        while (large.size() < 60'000'000)
            large += element;
        // Each element ends in a comma, so one last string without a comma is needed to close the
        // array as valid JSON.
        large += "\"end\"]}}\n\n";
        client->processIncomingForTesting(large);
        // Lets go of the 60 MB buffer before the reading below, which would otherwise count the
        // message itself as left behind.
        large = QByteArray();
        std::printf("memory: a %.0f MB message leaves %.1f MB resident (%.1f MB before it)\n", 60.0,
                    double(ResidentMemory::bytes()) / 1e6, double(idle) / 1e6);
    }

    // Time of the log lines alone: one "Model adding peer" line per peer.
    double logLines(int count, bool batched)
    {
        return best(
            m_repetitions, [&] { freshLog(); },
            [&] {
                // A null logger here means no batch, so both ways run the same loop and differ
                // only in the batching.
                const Logger::Batch batch(batched ? m_logger.get() : nullptr);
                for (int i = 0; i < count; ++i)
                    m_logger->log(QStringLiteral("Model adding peer ") + peerId(i));
            });
    }

private:
    // The order matters: the old logger goes first so that it no longer has the file when it is
    // removed, and the new one then starts with an empty log. Without this, each repetition would
    // write to a longer file than the one before.
    void freshLog()
    {
        m_logger.reset();
        QFile::remove(m_logPath);
        m_logger = std::make_unique<Logger>(m_logPath);
    }

    QString m_logPath;
    int m_repetitions;
    // Null until the first freshLog(), and a different object after each call, so a pointer taken
    // from it is good only until the next one.
    std::unique_ptr<Logger> m_logger;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Text that is no number becomes 0 and is lifted to 1, so best() has at least one run.
    const int repetitions = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    SystemLog::setSink([](const QString &) {});
    StandardOutput::setSink([](const QString &) {});
    // Fixes the locale, so the figures do not depend on the machine's own setting.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // Declared before run, so it is destroyed after it: the logger is gone by the time the folder
    // is deleted.
    QTemporaryDir dir;
    Run run(dir.filePath(QStringLiteral("bench.log")), repetitions);

    // First, while the heap holds nothing of the timing runs.
    run.memory(10000);
    std::printf("bench_model: %d brokers, %d ZANs; best of %d; times in ms\n\n", brokerCount, zanCount, repetitions);
    std::printf("%8s %9s | %7s | %7s %7s %7s %8s %8s %8s | %8s %6s | %9s | %8s %7s\n", "peers", "bytes", "parse",
                "read", "merge", "no log", "ZANs", "ZANs zh", "peerlists", "whole", "ratio", "100 peers", "receive",
                "mapper");
    std::vector<Figures> all;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::max(1, QString::fromLocal8Bit(argv[i]).toInt()));
    // The growth below needs two sizes: with one, n would be 1 and its logarithm 0, a division by
    // zero. A single size on the command line is therefore replaced by the three defaults.
    if (sizes.size() < 2)
        sizes = {1000, 10000, 50000};
    for (const int peers : sizes) {
        const Figures f = run.measure(peers);
        all.push_back(f);
        std::printf("%8d %9lld | %7.2f | %7.2f %7.2f %7.2f %8.3f %8.3f %8.3f | %8.2f %5.2fx | %6.3f ms | %8.2f %7.2f\n",
                    f.peers, static_cast<long long>(f.bytes), f.parse, f.read, f.merge, f.mergeQuiet, f.zanList,
                    f.zanListChinese, f.peerLists, f.whole, f.whole / f.parse, f.partial, f.receive, f.mapper);
    }

    // First and last as given, not sorted, so the sizes should be passed in rising order.
    const Figures &small = all.front();
    const Figures &large = all.back();
    const double n = double(large.peers) / small.peers;
    // Solves time = c * n^x for x from two points: 50 times the peers in 60 times the time gives
    // ln 60 / ln 50, about 1.05.
    const double exponent = std::log(large.whole / small.whole) / std::log(n);
    // The same exponent for an ideal n log n: from 1,000 to 50,000 peers the work grows 78.3
    // times, which gives about 1.11. A measured exponent well above this means growth faster than
    // n log n.
    const double nlogn = std::log((large.peers * std::log(large.peers)) / (small.peers * std::log(small.peers)))
                         / std::log(n);
    std::printf("\ngrowth %d -> %d peers: whole x%.1f (time ~ n^%.2f; n log n would be n^%.2f), "
                "bare parse x%.1f\n",
                small.peers, large.peers, large.whole / small.whole, exponent, nlogn, large.parse / small.parse);
    // C++ leaves open which of the two calls runs first. It makes no difference, as logLines
    // starts a new log for each repetition.
    std::printf("log lines: 10,000 \"Model adding peer\" lines in %.2f ms one by one, %.2f ms in one batch "
                "(real Logger, temp folder)\n",
                run.logLines(10000, false), run.logLines(10000, true));
    std::printf("columns: parse = QJsonDocument::fromJson alone; read = framer (64 KiB reads) + direct reading "
                "into the change's records; merge = first load into an empty model with its log lines (no log: the "
                "same without a logger); whole = link receive path (framer, direct reading) -> data manager (merge, "
                "notifications) -> getZANs(true) -> getZanPeers of every row; ratio = whole / parse; 100 peers = a "
                "partial change of 100 peers through the whole road into the loaded model; the general road of "
                "messages that are not plain: receive = framer + parse, mapper = details -> NetworkModel\n");
    return 0;
}
