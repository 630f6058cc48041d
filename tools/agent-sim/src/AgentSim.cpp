// The stand-in agent: its making, the connection and the wire (reading,
// dispatch, sending) and its clock.

#include "AgentSim.h"

#include "AgentSimWords.h"

#include "protocol/AgentErrorCodes.h"
#include "protocol/Enumerations.h"
#include "protocol/ProtocolNames.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace sim {

// Accepts TCP connections, keeps the newest as the single client, and turns its bytes into
// commands for handlers that read and change the simulated state. Data passes from the socket
// through the line splitter to handleLine(), which greets, filters and parses, then to dispatch(),
// which picks a handler by name. Messages going out meet in send(), which discards them when no
// client is connected or the agent is muted. The constructor fixes the speed that scaled() and
// later() divide by, but nothing listens until start() succeeds. Everything runs from Qt signals
// and timers, so an event loop is needed.
AgentSim::AgentSim(Scenario scenario, SimOptions options, QObject *parent)
    : QObject(parent)
    , m_scenario(std::move(scenario))
    , m_options(std::move(options))
    , m_network(m_scenario)
    , m_profiles(m_scenario.profiles)
    , m_servicesEnabled(m_scenario.servicesActive)
    , m_splitter(m_options.maxLineBytes)
{
    // The option wins over the scenario, and 1.0 applies when neither is set. This must precede
    // the first scaled() call below, which divides by it.
    m_speed = m_options.speed.value_or(m_scenario.speed.value_or(1.0));
    // Written as a negated comparison so that NaN is caught too, along with zero and negatives;
    // infinity needs the second test.
    if (!(m_speed > 0) || !std::isfinite(m_speed))
        m_speed = 1.0;
    m_clock.start();
    m_transferTimer.setInterval(scaled(m_scenario.timing.transferTickMs));
    connect(&m_transferTimer, &QTimer::timeout, this, &AgentSim::tickTransfers);
    // Polls eight times per timeout, kept between 10 ms and 1 s: a timeout of 4000 ms is checked
    // every 500 ms, one of 20000 ms every 1000 ms instead of 2500.
    m_keepAliveTimer.setInterval(std::clamp(m_scenario.timing.keepAliveTimeoutMs / 8, 10, 1000));
    connect(&m_keepAliveTimer, &QTimer::timeout, this, &AgentSim::checkKeepAlives);
    m_keepAliveTimer.start();
    // Goes through log() instead of copying the sink, so a sink installed later also receives
    // these lines.
    m_notes.setLogSink([this](const QString &line) { log(line); });
    if (m_options.offerUpgrade)
        setUpgradeOffered(true);
}

AgentSim::~AgentSim()
{
    // Aborts the socket while the members still exist. The server is a child object, which
    // QObject's destructor would delete only after they are gone.
    stop();
}

// ---------------------------------------------------------------------------
// Connection and wire

bool AgentSim::start(QString *error)
{
    if (!m_options.recordPath.isEmpty() && !m_recorder.open(m_options.recordPath, error))
        return false;
    QHostAddress address(QHostAddress::LocalHost);
    // QHostAddress parses literal addresses and resolves no names, so "localhost" is matched here
    // and keeps the loopback default.
    if (!m_options.host.isEmpty() && m_options.host != u"localhost"_s) {
        if (!address.setAddress(m_options.host)) {
            if (error)
                *error = u"not an address: %1"_s.arg(m_options.host);
            return false;
        }
    }
    // With port 0 the system picks a free port; serverPort() tells which one once listening.
    const quint16 port = m_options.port < 0 ? AgentEndpoint::port : quint16(m_options.port);
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &AgentSim::onNewConnection);
    if (!m_server->listen(address, port)) {
        if (error)
            *error = u"cannot listen on %1:%2: %3"_s.arg(address.toString()).arg(port).arg(m_server->errorString());
        return false;
    }
    log(u"scenario \"%1\": %2 brokers, %3 ZANs, %4 peers; speed %5"_s.arg(m_scenario.name)
            .arg(m_network.brokers.size())
            .arg(m_network.zans.size())
            .arg(m_network.peers.size())
            .arg(m_speed));
    for (const QString &warning : std::as_const(m_scenario.warnings))
        log(u"scenario: "_s + warning);
    if (m_options.notesPort) {
        const int notesPort = *m_options.notesPort;
        const bool valid = notesPort >= 0 && notesPort <= 65535;
        if (!valid && error)
            *error = u"not a port for the release notes: %1"_s.arg(notesPort);
        // The validity test comes first so that an out-of-range number never reaches the narrowing
        // cast. On failure the agent's own port is closed again, so a false result leaves it not
        // listening.
        if (!valid || !m_notes.start(quint16(notesPort), error)) {
            m_server->close();
            return false;
        }
    }
    log(u"listening on %1:%2"_s.arg(m_server->serverAddress().toString()).arg(m_server->serverPort()));
    return true;
}

void AgentSim::stop()
{
    if (m_client) {
        // abort() emits disconnected on a connected socket. Detaching first keeps onClientGone()
        // from running, so stopping emits no clientDisconnected.
        m_client->disconnect(this);
        m_client->abort();
        m_client->deleteLater();
        m_client = nullptr;
    }
    if (m_server)
        m_server->close();
    m_transferTimer.stop();
    m_keepAliveTimer.stop();
    m_notes.stop();
    m_recorder.close();
}

QHostAddress AgentSim::serverAddress() const
{
    return m_server ? m_server->serverAddress() : QHostAddress();
}

quint16 AgentSim::serverPort() const
{
    return m_server ? m_server->serverPort() : 0;
}

bool AgentSim::hasClient() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState;
}

void AgentSim::setLogSink(std::function<void(const QString &)> sink)
{
    // An empty function brings back the output to standard error.
    m_logSink = std::move(sink);
}

void AgentSim::log(const QString &text) const
{
    if (m_logSink) {
        m_logSink(text);
        return;
    }
    const QString line = u"%1 agent-sim: %2\n"_s.arg(QTime::currentTime().toString(u"HH:mm:ss.zzz"_s), text);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void AgentSim::onNewConnection()
{
    // One signal may stand for several waiting connections. Each one taken replaces the one
    // before, so the last stays connected.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (m_client) {
            log(u"a new client replaces the connected one"_s);
            // onClientGone() is cut off here as well, so this path emits clientDisconnected
            // itself, before the new clientConnected.
            m_client->disconnect(this);
            m_client->abort();
            m_client->deleteLater();
            emit clientDisconnected();
        }
        m_client = socket;
        ++m_connectionCount;
        // Drops any half line of the previous client, which would otherwise be joined to the first
        // bytes of this one. The greeting starts afresh too, while muting carries over to the new
        // client.
        m_splitter.reset();
        m_greeted = false;
        log(u"client %1 connected from %2:%3"_s.arg(m_connectionCount)
                .arg(socket->peerAddress().toString())
                .arg(socket->peerPort()));
        connect(socket, &QTcpSocket::readyRead, this, &AgentSim::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &AgentSim::onClientGone);
        emit clientConnected();
        // Bytes that came in before readyRead was connected may raise no further signal, so they
        // are read now.
        if (socket->bytesAvailable() > 0)
            onReadyRead();
    }
}

void AgentSim::onClientGone()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    // Only the current client counts; a late signal from another socket must not clear m_client.
    if (!socket || socket != m_client)
        return;
    log(u"client %1 disconnected"_s.arg(m_connectionCount));
    // Cleared before the signal goes out, so that its receivers already see hasClient() as false.
    m_client = nullptr;
    socket->deleteLater();
    emit clientDisconnected();
}

void AgentSim::onReadyRead()
{
    // Lines are handled one by one; a command may drop the connection.
    while (m_client && m_client->bytesAvailable() > 0) {
        // Takes at most 1 MiB a turn; the loop fetches the rest. A line split between two reads is
        // put together by the splitter.
        const QByteArray bytes = m_client->read(1024 * 1024);
        const std::vector<QByteArray> lines = m_splitter.feed(bytes);
        if (const int dropped = m_splitter.takeDroppedLines(); dropped > 0) {
            log(u"dropped %1 line(s) longer than %2 bytes"_s.arg(dropped).arg(m_options.maxLineBytes));
            m_recorder.recordDropped(m_connectionCount, dropped);
        }
        for (const QByteArray &line : lines) {
            // Handling the previous line may have cleared m_client; the remaining lines of this
            // batch are then discarded.
            if (!m_client)
                return;
            handleLine(line);
        }
    }
}

void AgentSim::handleLine(const QByteArray &line)
{
    // Recorded untrimmed and before any filter, so blank, malformed and muted lines are in the
    // record as well.
    m_recorder.recordLine(m_connectionCount, line);
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return;
    if (trimmed == AgentEndpoint::handshake) {
        if (m_greeted) {
            log(u"handshake repeated; ignored"_s);
            return;
        }
        log(u"handshake %1"_s.arg(QString::fromLatin1(AgentEndpoint::handshake)));
        greet();
        return;
    }
    // A client that skips the handshake gets the same greeting, and its line is then handled as
    // usual, so the full model goes out ahead of any answer.
    if (!m_greeted) {
        log(u"no handshake before the first command; going on"_s);
        greet();
    }
    // Tested after the greeting step: m_greeted is set even while muted, although send() discards
    // the greeting's messages.
    if (m_muted) {
        log(u"muted: a line of %1 bytes is not answered"_s.arg(line.size()));
        return;
    }
    QString whyNot;
    const std::optional<Command> command = parseCommand(trimmed, &whyNot);
    if (!command) {
        log(u"ignored a line of %1 bytes: %2"_s.arg(trimmed.size()).arg(whyNot));
        return;
    }
    if (command->type != MessageType::command) {
        log(u"ignored a message of type \"%1\" (only commands are answered)"_s.arg(command->type.left(40)));
        return;
    }
    dispatch(*command);
}

void AgentSim::greet()
{
    m_greeted = true;
    sendEvent(CommandName::modelChange, m_network.fullChange());
    sendServiceModel({}, true);
}

void AgentSim::send(const QJsonObject &message, bool quiet)
{
    // Messages are dropped, not queued, so a client that connects later learns the state from its
    // greeting.
    if (!hasClient())
        return;
    if (m_muted) {
        if (!quiet)
            log(u"muted: not sending %1"_s.arg(message.value(u"name"_s).toString()));
        return;
    }
    const QByteArray bytes = frame(message);
    m_client->write(bytes);
    if (!quiet) {
        log(u"→ %1 %2 (%3 bytes)"_s.arg(message.value(u"type"_s).toString(), message.value(u"name"_s).toString())
                .arg(bytes.size()));
    }
}

void AgentSim::sendEvent(const QString &name, const QJsonObject &details, bool quiet)
{
    send(envelope(MessageType::event, name, details), quiet);
}

void AgentSim::sendResponse(const QString &name, const QJsonObject &details)
{
    // A response sent while a command is handled carries that command's id.
    send(envelope(MessageType::response, name, details, m_answering));
}

void AgentSim::dispatch(const Command &command)
{
    // Holds the id, cut to 128 characters, only while the handler runs; the guard clears it on
    // every return. A response sent from a later() action therefore no longer carries it.
    m_answering = command.id.left(128);
    const auto done = qScopeGuard([this] { m_answering.clear(); });
    const QString &name = command.name;
    const QJsonObject &details = command.details;
    struct Route {
        bool logged; // commands without details are logged here
        std::function<void(AgentSim &, const QJsonObject &)> handle;
    };
    // Built once and shared by all instances, which is why handlers receive the agent as an
    // argument instead of capturing it.
    static const QHash<QString, Route> routes{
        {CommandName::getModel, {true, [](AgentSim &a, const QJsonObject &) { a.onGetModel(); }}},
        {CommandName::refresh, {true, [](AgentSim &a, const QJsonObject &) { a.onGetModel(); }}},
        {CommandName::setLogging, {false, &AgentSim::onSetLogging}},
        {CommandName::invite, {false, &AgentSim::onInvite}},
        {CommandName::clearInvite, {true, [](AgentSim &a, const QJsonObject &) { a.onClearInvite(); }}},
        {CommandName::setPower, {false, &AgentSim::onSetPower}},
        {CommandName::clearBroker, {false, &AgentSim::onClearBroker}},
        {CommandName::version, {true, [](AgentSim &a, const QJsonObject &) { a.onVersion(); }}},
        {CommandName::serviceConnect, {false, &AgentSim::onServiceConnect}},
        {CommandName::serviceDisconnect, {false, &AgentSim::onServiceDisconnect}},
        {CommandName::serviceActive, {false, &AgentSim::onServiceActive}},
        {CommandName::serviceCommand, {false, &AgentSim::onServiceCommand}},
    };
    if (name.isEmpty()) {
        log(u"ignored a command without a name"_s);
        return;
    }
    const auto route = routes.constFind(name);
    if (route == routes.cend()) {
        log(u"ignored the unknown command \"%1\""_s.arg(name.left(60)));
        return;
    }
    if (route->logged)
        log(u"← %1"_s.arg(name));
    route->handle(*this, details);
}

// ---------------------------------------------------------------------------
// Time

int AgentSim::scaled(int ms) const
{
    if (ms <= 0)
        return 0;
    // Rounds but never lets a positive delay vanish: at speed 10, 500 ms becomes 50, and 3 ms,
    // which would round to 0, becomes 1.
    return std::max(1, int(std::lround(ms / m_speed)));
}

void AgentSim::later(int ms, std::function<void()> action)
{
    // Runs from the event loop even for a delay of 0, so never inside the caller. With this object
    // as context, the action is dropped if the agent is destroyed first. There is no handle to
    // cancel it, so an action must check for itself that its situation still holds, as the epoch
    // counters allow.
    QTimer::singleShot(scaled(ms), this, std::move(action));
}

} // namespace sim
