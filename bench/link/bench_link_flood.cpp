// The link under an inbound flood: an agent on a thread of its own writes
// millions of empty "model-change" messages in one go to a link whose data
// manager has a broker at errorCode "7", so that every merge asks for the
// version, as the application does. A services window's keep-alive
// ("service-active" true every 15 s) runs from the flood's start, and 5 s in
// the user sends a chat text. The agent notes when each line arrives.
//
// Prints the chat text's delay (sent to received by the agent), the longest
// gap between two keep-alives at the agent (from the flood's start), how
// many "version" lines the agent got, how long the flood took to handle,
// and the process's memory before, at its peak and after the flood.
//
// bench_link_flood [COUNT [TYPED_AT_MS]] (default 3,000,000 and 5,000 ms: the
// flood still lasts when the text is sent)

#include "ResidentMemory.h"

#include "platform/MainQueue.h"
#include "platform/SystemLog.h"
#include "model/NetworkModel.h"
#include "link/PeerClient.h"
#include "core/PeerDataManager.h"
#include "core/UpdateChecker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int keepAliveMs = 15'000;
constexpr int shortestRunMs = 35'000; // two keep-alives at least
constexpr int longestRunMs = 150'000;
const char *const peerAddress = "10.0.0.1";

// What the agent saw, in ms since the flood's start.
struct AgentNotes
{
    std::mutex mutex;
    std::vector<double> keepAlives;
    double typedArrived = -1;
    long versions = 0;
};

class FloodingAgent
{
public:
    explicit FloodingAgent(long count)
        : m_count(count)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int yes = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_listener, 1) != 0) {
            std::perror("listen");
            std::exit(1);
        }
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { accept(); });
    }

    ~FloodingAgent()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_connection >= 0)
            ::shutdown(m_connection, SHUT_RDWR);
        if (m_acceptor.joinable())
            m_acceptor.join();
        if (m_writer.joinable())
            m_writer.join();
        if (m_connection >= 0)
            ::close(m_connection);
        ::close(m_listener);
    }

    quint16 port() const { return m_port; }
    bool connected() const { return m_connected; }

    // The whole flood in one go, from a thread of its own.
    void flood(Clock::time_point start)
    {
        m_start = start;
        m_writer = std::thread([this] {
            // Block after block of the same messages, written as fast as the
            // link reads: the agent's own memory stays small.
            const QByteArray one = "{\"type\":\"event\",\"name\":\"model-change\",\"details\":{}}\n\n";
            constexpr long perBlock = 16 * 1024;
            const QByteArray block = one.repeated(perBlock);
            for (long sent = 0; sent < m_count && !m_stop;) {
                const long messages = std::min(perBlock, m_count - sent);
                const qsizetype size = one.size() * messages;
                for (qsizetype at = 0; at < size && !m_stop;) {
                    const ssize_t n = ::send(m_connection, block.constData() + at, size_t(size - at), MSG_NOSIGNAL);
                    if (n <= 0)
                        return;
                    at += n;
                }
                sent += messages;
            }
        });
    }

    AgentNotes notes;

private:
    void accept()
    {
        m_connection = ::accept(m_listener, nullptr, nullptr);
        if (m_connection < 0)
            return;
        m_connected = true;
        QByteArray pending;
        std::vector<char> buffer(64 * 1024);
        while (!m_stop) {
            const ssize_t n = ::recv(m_connection, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                return;
            const double at = std::chrono::duration<double, std::milli>(Clock::now() - m_start).count();
            pending.append(buffer.data(), n);
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                note(pending.left(end), at);
                pending.remove(0, end + 1);
            }
        }
    }

    void note(const QByteArray &line, double at)
    {
        const std::lock_guard lock(notes.mutex);
        if (line.contains("\"name\":\"version\""))
            ++notes.versions;
        else if (line.contains("\"name\":\"service-active\""))
            notes.keepAlives.push_back(at);
        else if (line.contains("\"command\":\"text\"") && notes.typedArrived < 0)
            notes.typedArrived = at;
    }

    long m_count;
    int m_listener = -1;
    int m_connection = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_connected = false;
    std::atomic<bool> m_stop = false;
    Clock::time_point m_start = Clock::now();
    std::thread m_acceptor;
    std::thread m_writer;
};

double since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The diagnostics cost the same before and after; their text is not wanted here.
    SystemLog::setSink([](const QString &) {});
    StandardOutput::setSink([](const QString &) {});
    const long count = argc > 1 ? std::atol(argv[1]) : 3'000'000;
    const int typedAtMs = argc > 2 ? std::atoi(argv[2]) : 5'000;

    FloodingAgent agent(count);
    PeerClient link(QStringLiteral("127.0.0.1"), agent.port(), nullptr);
    link.setAppID(QStringLiteral("0F6C3A2E-1111-2222-3333-444455556666"));
    PeerDataManager data(nullptr);
    UpdateChecker versions;
    versions.setPeerClient(&link);
    QObject::connect(&data, &PeerDataManager::versionCheckNeeded, &versions, &UpdateChecker::TQAVersionCheck);
    long merged = 0;
    QObject::connect(&link, &PeerClient::modelChangeReceived, &data, [&](const std::shared_ptr<NetworkModel> &change) {
        ++merged;
        data.clientModelChangeRead(change);
    });
    // A broker below the minimum version: every merge asks for the version.
    data.clientModelChange(QJsonDocument::fromJson(R"({"brokers":{"b1":{"id":"b1","status":"fail","errorCode":"7"}},
        "global":{"status":"connected","power_status":"on","network_status":"on"}})")
                               .object());
    const long countedBefore = merged;

    link.connect();
    QElapsedTimer waiting;
    waiting.start();
    while (!(agent.connected() && link.isConnected()) && waiting.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double memoryBefore = ResidentMemory::mb();

    const Clock::time_point start = Clock::now();
    double typedAt = -1;
    double handledAt = -1;
    // The services window's keep-alive and the user's text, on the main queue.
    std::function<void()> keepAlive = [&] {
        link.serviceActive(true, QString::fromLatin1(peerAddress));
        MainQueue::after(keepAliveMs, keepAlive);
    };
    MainQueue::after(keepAliveMs, keepAlive);
    MainQueue::after(typedAtMs, [&] {
        typedAt = since(start);
        link.sendChatMessage(QString::fromLatin1(peerAddress), QStringLiteral("hello"));
    });
    agent.flood(start);

    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        const double now = since(start);
        if (handledAt < 0 && merged - countedBefore >= count)
            handledAt = now;
        bool typedArrived = false;
        {
            const std::lock_guard lock(agent.notes.mutex);
            typedArrived = agent.notes.typedArrived >= 0;
        }
        if ((handledAt >= 0 && typedArrived && now >= shortestRunMs) || now >= longestRunMs)
            app.quit();
    });
    watch.start(50);
    app.exec();

    // The memory once the flood is over and the link idle again.
    for (int i = 0; i < 100; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double memoryAfter = ResidentMemory::mb();
    const double memoryPeak = ResidentMemory::peakMb();

    const std::lock_guard lock(agent.notes.mutex);
    double longestGap = 0;
    double previous = 0;
    for (const double at : agent.notes.keepAlives) {
        longestGap = std::max(longestGap, at - previous);
        previous = at;
    }
    longestGap = std::max(longestGap, since(start) - previous);
    std::printf("flood of %ld empty model-changes, every merge asks for the version\n", count);
    std::printf("  handled in            %10.0f ms%s\n", handledAt, handledAt < 0 ? " (not all)" : "");
    std::printf("  merges                %10ld\n", merged - countedBefore);
    if (agent.notes.typedArrived >= 0)
        std::printf("  typed text's delay    %10.0f ms (sent at %.0f ms)\n", agent.notes.typedArrived - typedAt,
                    typedAt);
    else
        std::printf("  typed text's delay    > %8.0f ms (not arrived)\n", since(start) - typedAt);
    std::printf("  longest keep-alive gap%10.0f ms (%zu keep-alives in %.0f ms)\n", longestGap,
                agent.notes.keepAlives.size(), since(start));
    std::printf("  version lines received%10ld\n", agent.notes.versions);
    std::printf("  memory before         %10.1f MB\n", memoryBefore);
    std::printf("  memory at its peak    %10.1f MB\n", memoryPeak);
    std::printf("  memory after          %10.1f MB\n", memoryAfter);
    return 0;
}
