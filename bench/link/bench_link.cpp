// The link's receive path against a bare parse: a 4 MiB "model-change"
// message fed in 64 KiB and in 1 KiB pieces, framed, parsed and dispatched,
// compared with QJsonDocument::fromJson of the same bytes alone. Then the
// framer alone on a megabyte of short lines ended by LF, by CR and by CRLF:
// framing must cost the same whatever the line ends.

#include "platform/SystemLog.h"
#include "model/NetworkModel.h"
#include "link/MessageFramer.h"
#include "link/PeerClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Times the link's receive path and the framer, each against a yardstick measured in the same run.
// main builds one large message here, parses it bare, then feeds the same bytes to a PeerClient in
// pieces and divides the two times. The framer test works alike, with the LF time as its
// yardstick. Both yardsticks must therefore be measured before what is compared with them. Missed
// goals are only printed; the exit status depends on the bare parse yielding an object in each
// run.
QByteArray modelChangeMessage(qsizetype targetBytes)
{
    QJsonObject peers;
    QJsonObject zans;
    QJsonArray zanPeers;
    int i = 0;
    QByteArray probe;
    while (true) {
        const QString id = QStringLiteral("peer-%1").arg(i, 6, 10, QLatin1Char('0'));
        peers.insert(id, QJsonObject{{QStringLiteral("id"), id},
                                     {QStringLiteral("name"), QStringLiteral("Device %1 of the team").arg(i)},
                                     {QStringLiteral("ip"),
                                      QStringLiteral("10.%1.%2.%3").arg(i / 65536).arg(i / 256 % 256).arg(i % 256)},
                                     {QStringLiteral("status"), QStringLiteral("connected")},
                                     {QStringLiteral("connection_type"), QStringLiteral("Direct")},
                                     {QStringLiteral("publicAddress"), QStringLiteral("203.0.113.9:4500")},
                                     {QStringLiteral("macAddress"), QStringLiteral("02:00:00:aa:bb:cc")},
                                     {QStringLiteral("lastSeen"), QStringLiteral("2026-12-21T10:00:00Z")}});
        zanPeers.append(id);
        ++i;
        // Measuring the size means writing out all peers so far, so it is done once per 500 peers.
        // The ZAN and the envelope are not counted, so the finished message is somewhat larger
        // than targetBytes.
        if (i % 500 == 0) {
            const QJsonObject details{{QStringLiteral("peers"), peers}};
            if (QJsonDocument(details).toJson(QJsonDocument::Indented).size() >= targetBytes)
                break;
        }
    }
    zans.insert(QStringLiteral("zan-1"),
                QJsonObject{{QStringLiteral("id"), QStringLiteral("zan-1")}, {QStringLiteral("peers"), zanPeers}});
    const QJsonObject message{{QStringLiteral("type"), QStringLiteral("response")},
                              {QStringLiteral("name"), QStringLiteral("model-change")},
                              {QStringLiteral("details"),
                               QJsonObject{{QStringLiteral("peers"), peers}, {QStringLiteral("zans"), zans}}}};
    // The indented text ends with a line feed; one more ends the message.
    return QJsonDocument(message).toJson(QJsonDocument::Indented) + "\n";
}

// Returns the fastest run in milliseconds, as other load on the machine can only add time. runs
// must be at least 1, since the minimum of an empty vector cannot be dereferenced. Whatever f
// counts adds up over all the runs.
template <typename F>
double bestOf(int runs, F &&f)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        f();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SystemLog::setSink([](const QString &) {});
    const QByteArray message = modelChangeMessage(4 * 1024 * 1024);
    const int runs = 7;
    std::printf("message: %.2f MiB (indented, so the framer joins many lines)\n", double(message.size()) / 1048576.0);

    int parsed = 0;
    const double bare = bestOf(runs, [&] {
        const QJsonDocument doc = QJsonDocument::fromJson(message);
        parsed += doc.isObject() ? 1 : 0;
    });
    std::printf("QJsonDocument::fromJson alone: %8.2f ms\n", bare);

    bool ok = true;
    for (const qsizetype piece : {qsizetype(64 * 1024), qsizetype(1024)}) {
        // One client serves all seven runs of a piece size. Each message closes with its blank
        // line, so the next run starts on a new one.
        PeerClient client(QStringLiteral("127.0.0.1"), 1, nullptr);
        int delivered = 0;
        QObject::connect(&client, &PeerClient::modelChangeReceived, [&](const std::shared_ptr<NetworkModel> &change) {
            delivered += change->peers.isEmpty() ? 0 : 1;
        });
        const double t = bestOf(runs, [&] {
            // fromRawData makes a view and copies nothing, so the timing holds no copy made here;
            // message has to outlive each call, and it lives until main returns. The last piece is
            // cut to what is left.
            for (qsizetype at = 0; at < message.size(); at += piece)
                client.processIncomingForTesting(
                    QByteArray::fromRawData(message.constData() + at, std::min(piece, message.size() - at)));
        });
        const double ratio = t / bare;
        std::printf("receive path, %5lld-byte pieces: %8.2f ms  ratio %.2f  (%d delivered)\n",
                    static_cast<long long>(piece), t, ratio, delivered);
        // Speed alone does not pass: all seven messages must also have arrived with peers in them.
        // With a bare parse of 20 ms the limit is 26 ms. One failing piece size keeps ok false.
        ok = ok && delivered == runs && ratio <= 1.3;
    }
    std::printf("goal: receive path within 1.3 x the bare parse: %s\n", ok ? "met" : "NOT met");

    // Short lines, a message of three lines each, in the link's 64 KiB reads.
    const auto shortLines = [](const QByteArray &lineEnd) {
        QByteArray bytes;
        const QByteArray line = "{\"type\":\"event\",\"name\":\"tick\"}";
        // Whole messages are added until the size is reached, so the bytes never stop inside one.
        // With LF a message is 3 * 31 + 1 = 94 bytes, and 11,156 of them make 1,048,664 bytes.
        while (bytes.size() < 1024 * 1024)
            bytes += line + lineEnd + line + lineEnd + line + lineEnd + lineEnd;
        return bytes;
    };
    double lfTime = 0;
    bool linear = true;
    // LF has to stay first: its time fills lfTime, which the other two are divided by.
    for (const auto &[name, lineEnd] : {std::pair{"LF", QByteArray("\n")}, std::pair{"CR", QByteArray("\r")},
                                        std::pair{"CRLF", QByteArray("\r\n")}}) {
        const QByteArray bytes = shortLines(lineEnd);
        qsizetype messages = 0;
        const double t = bestOf(runs, [&] {
            // A new framer for each run, so nothing is carried over from the last. Within a run
            // the cuts ignore message ends: with LF the first falls 18 bytes into message 698, and
            // the framer has to join the two parts.
            MessageFramer framer;
            const qsizetype piece = 64 * 1024;
            for (qsizetype at = 0; at < bytes.size(); at += piece)
                framer.feed(
                    bytes.constData() + at, std::min(piece, bytes.size() - at), [&](QByteArray &&) { ++messages; },
                    [](qsizetype) {});
        });
        if (lfTime == 0)
            lfTime = t;
        std::printf("framer, 1 MiB of %-4s lines: %7.3f ms  (%.2f x LF)\n", name, t, t / lfTime);
        linear = linear && t <= 3 * lfTime;
    }
    std::printf("goal: any line ends frame within 3 x the time of LF: %s\n", linear ? "met" : "NOT met");
    return parsed == runs ? 0 : 1;
}
