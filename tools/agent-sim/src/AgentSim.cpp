#include "AgentSim.h"

#include "protocol/AgentErrorCodes.h"
#include "protocol/Enumerations.h"
#include "protocol/ProtocolNames.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QUrl>

#include <cmath>
#include <functional>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace sim {

namespace {

// The protocol's words that come from the shared enumerations.
const QString &chatService()
{
    static const QString text = ServiceTypeText.text(ServiceType::Chat);
    return text;
}
const QString &fileService()
{
    static const QString text = ServiceTypeText.text(ServiceType::FileTransfer);
    return text;
}
QString chatStatus(ChatStatus status) { return ChatStatusText.text(status); }
QString fileStatus(FileTransferStatus status) { return FileTransferStatusText.text(status); }
QString hangupReason(ChatHangupReason reason) { return ChatHangupReasonText.text(reason); }

QString transferError(FileTransferError error) { return FileTransferErrorText.text(error); }
QString connectError(ServiceConnectError error) { return ServiceConnectErrorText.text(error); }

bool isRunning(const QString &status)
{
    return status == fileStatus(FileTransferStatus::waiting) || status == fileStatus(FileTransferStatus::sending)
        || status == fileStatus(FileTransferStatus::receiving);
}

// Invite links whose host starts with one of these words fail with the code.
struct InviteFailure {
    const char16_t *hostWord;
    const QString *code;
    const char16_t *message;
};
constexpr InviteFailure inviteFailures[] = {
    {u"fetch-fail", &InviteErrorCode::inviteErrorFetchFailed, u"could not fetch the invite"},
    {u"conflict", &InviteErrorCode::inviteErrorConflict, u"this machine is already a member of the ZAN"},
    {u"bad-enrolment", &InviteErrorCode::inviteErrorInvalidEnrolment, u"the invite's enrolment is not valid"},
    {u"untrusted", &InviteErrorCode::inviteErrorInvalidCertificate, u"the broker's certificate is not trusted"},
    {u"expired", &InviteErrorCode::inviteErrorExpiredCertificate, u"the broker's certificate has expired"},
    {u"self-signed", &InviteErrorCode::inviteErrorSelfSignedCertificate, u"the broker's certificate is self-signed"},
};

QString capitalised(QString word)
{
    if (!word.isEmpty())
        word[0] = word.at(0).toUpper();
    return word;
}

} // namespace

AgentSim::AgentSim(Scenario scenario, SimOptions options, QObject *parent)
    : QObject(parent)
    , m_scenario(std::move(scenario))
    , m_options(std::move(options))
    , m_network(m_scenario)
    , m_profiles(m_scenario.profiles)
    , m_servicesEnabled(m_scenario.servicesActive)
    , m_splitter(m_options.maxLineBytes)
{
    m_speed = m_options.speed.value_or(m_scenario.speed.value_or(1.0));
    if (!(m_speed > 0) || !std::isfinite(m_speed))
        m_speed = 1.0;
    m_clock.start();
    m_transferTimer.setInterval(scaled(m_scenario.timing.transferTickMs));
    connect(&m_transferTimer, &QTimer::timeout, this, &AgentSim::tickTransfers);
    m_keepAliveTimer.setInterval(std::clamp(m_scenario.timing.keepAliveTimeoutMs / 8, 10, 1000));
    connect(&m_keepAliveTimer, &QTimer::timeout, this, &AgentSim::checkKeepAlives);
    m_keepAliveTimer.start();
}

AgentSim::~AgentSim()
{
    stop();
}

// ---------------------------------------------------------------------------
// Connection and wire

bool AgentSim::start(QString *error)
{
    if (!m_options.recordPath.isEmpty() && !m_recorder.open(m_options.recordPath, error))
        return false;
    QHostAddress address(QHostAddress::LocalHost);
    if (!m_options.host.isEmpty() && m_options.host != u"localhost"_s) {
        if (!address.setAddress(m_options.host)) {
            if (error)
                *error = u"not an address: %1"_s.arg(m_options.host);
            return false;
        }
    }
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
    log(u"listening on %1:%2"_s.arg(m_server->serverAddress().toString()).arg(m_server->serverPort()));
    return true;
}

void AgentSim::stop()
{
    if (m_client) {
        m_client->disconnect(this);
        m_client->abort();
        m_client->deleteLater();
        m_client = nullptr;
    }
    if (m_server)
        m_server->close();
    m_transferTimer.stop();
    m_keepAliveTimer.stop();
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
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (m_client) {
            log(u"a new client replaces the connected one"_s);
            m_client->disconnect(this);
            m_client->abort();
            m_client->deleteLater();
            emit clientDisconnected();
        }
        m_client = socket;
        ++m_connectionCount;
        m_splitter.reset();
        m_greeted = false;
        log(u"client %1 connected from %2:%3"_s.arg(m_connectionCount)
                .arg(socket->peerAddress().toString())
                .arg(socket->peerPort()));
        connect(socket, &QTcpSocket::readyRead, this, &AgentSim::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &AgentSim::onClientGone);
        emit clientConnected();
        if (socket->bytesAvailable() > 0)
            onReadyRead();
    }
}

void AgentSim::onClientGone()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket || socket != m_client)
        return;
    log(u"client %1 disconnected"_s.arg(m_connectionCount));
    m_client = nullptr;
    socket->deleteLater();
    emit clientDisconnected();
}

void AgentSim::onReadyRead()
{
    // Lines are handled one by one; a command may drop the connection.
    while (m_client && m_client->bytesAvailable() > 0) {
        const QByteArray bytes = m_client->read(1024 * 1024);
        const std::vector<QByteArray> lines = m_splitter.feed(bytes);
        if (const int dropped = m_splitter.takeDroppedLines(); dropped > 0) {
            log(u"dropped %1 line(s) longer than %2 bytes"_s.arg(dropped).arg(m_options.maxLineBytes));
            m_recorder.recordDropped(m_connectionCount, dropped);
        }
        for (const QByteArray &line : lines) {
            if (!m_client)
                return;
            handleLine(line);
        }
    }
}

void AgentSim::handleLine(const QByteArray &line)
{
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
    if (!m_greeted) {
        log(u"no handshake before the first command; going on"_s);
        greet();
    }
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

// ---------------------------------------------------------------------------
// Commands

void AgentSim::dispatch(const Command &command)
{
    m_answering = command.id.left(128);
    const auto done = qScopeGuard([this] { m_answering.clear(); });
    const QString &name = command.name;
    const QJsonObject &details = command.details;
    struct Route
    {
        bool logged; // commands without details are logged here
        std::function<void(AgentSim &, const QJsonObject &)> handle;
    };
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

void AgentSim::onGetModel()
{
    sendResponse(CommandName::modelChange, m_network.fullChange());
}

void AgentSim::onSetLogging(const QJsonObject &details)
{
    const QJsonValue level = details.value(u"level"_s);
    const std::optional<bool> streaming = boolOf(details, u"streaming"_s);
    log(u"← set-logging level %1, streaming %2"_s
            .arg(level.isDouble() ? QString::number(level.toDouble()) : u"(none)"_s)
            .arg(streaming ? (*streaming ? u"on"_s : u"off"_s) : u"(none)"_s));
    QJsonObject answer;
    if (level.isDouble())
        answer.insert(u"level"_s, level.toDouble());
    if (streaming)
        answer.insert(u"streaming"_s, *streaming);
    sendResponse(CommandName::setLogging, answer);
}

void AgentSim::sendChange(const ModelChange &change, bool asResponse)
{
    const QJsonObject details = m_network.partialChange(change);
    if (asResponse)
        sendResponse(CommandName::modelChange, details);
    else
        sendEvent(CommandName::modelChange, details);
}

AgentSim::InviteOutcome AgentSim::inviteOutcome(const QString &link, bool ignoreWarning) const
{
    InviteOutcome outcome;
    outcome.validity = CertificateValidityText.text(CertificateValidity::trusted);
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    if (!url.isValid() || host.isEmpty()
        || (scheme != u"https"_s && scheme != u"http"_s && scheme != u"zan"_s)) {
        outcome.errorCode = InviteErrorCode::inviteErrorInvalidEnrolment;
        outcome.message = u"the invite link is not understood"_s;
        return outcome;
    }
    if (!isPoweredOn()) {
        outcome.errorCode = InviteErrorCode::inviteErrorFetchFailed;
        outcome.message = u"the agent is off"_s;
        return outcome;
    }
    for (const InviteFailure &failure : inviteFailures) {
        const QString word = QString::fromUtf16(failure.hostWord);
        if (host != word && !host.startsWith(word + u'.'))
            continue;
        const QString &code = *failure.code;
        const bool certificate = code == InviteErrorCode::inviteErrorExpiredCertificate
            || code == InviteErrorCode::inviteErrorSelfSignedCertificate;
        if (certificate) {
            outcome.validity = CertificateValidityText.text(code == InviteErrorCode::inviteErrorExpiredCertificate
                                                                ? CertificateValidity::expired
                                                                : CertificateValidity::selfSigned);
            if (ignoreWarning)
                break;  // joins anyway
        } else {
            outcome.validity = CertificateValidityText.text(CertificateValidity::notChecked);
        }
        outcome.errorCode = code;
        outcome.message = QString::fromUtf16(failure.message);
        outcome.withErrorUrl = certificate;
        return outcome;
    }
    if (m_joinedLinks.contains(url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString())) {
        outcome.errorCode = InviteErrorCode::inviteErrorConflict;
        outcome.message = u"this machine is already a member of the ZAN"_s;
    }
    return outcome;
}

void AgentSim::onInvite(const QJsonObject &details)
{
    const QString link = textOf(details, u"url"_s).trimmed();
    const bool ignoreWarning = boolOf(details, u"ignore-warning"_s).value_or(false);
    log(u"← invite %1%2"_s.arg(link.isEmpty() ? u"(no link)"_s : redactLink(link),
                                 ignoreWarning ? u", certificate warnings ignored"_s : QString()));
    const quint64 epoch = ++m_inviteEpoch;
    ++m_inviteCount;
    m_network.invites = QJsonArray{QJsonObject{
        {u"id"_s, u"inv-%1"_s.arg(m_inviteCount)},
        {u"invite"_s, redactLink(link)},
        {u"status"_s, InviteStatus::pending},
        {u"brokerCertificateValidity"_s, CertificateValidityText.text(CertificateValidity::notChecked)}}};
    sendChange({}, true);

    const InviteOutcome outcome = inviteOutcome(link, ignoreWarning);
    if (outcome.errorCode.isEmpty()) {
        m_joinedLinks.insert(QUrl(link).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString());
        // Halfway through, the new ZAN shows up as pending without peers; at
        // the end it is connected with its peers and the invite succeeds.
        auto zanId = std::make_shared<QString>();
        later(m_scenario.timing.joinPendingMs / 2, [this, link, outcome, zanId] {
            ModelChange change;
            *zanId = joinZan(link, outcome.validity, &change);
            sendChange(change);
        });
        later(m_scenario.timing.joinPendingMs, [this, epoch, outcome, zanId] {
            if (zanId->isEmpty() || !m_network.zans.contains(*zanId))
                return;  // removed with its broker meanwhile
            ModelChange change;
            populateZan(*zanId, &change);
            if (epoch == m_inviteEpoch) {
                QJsonObject invite = m_network.invites.isEmpty() ? QJsonObject() : m_network.invites.at(0).toObject();
                invite.insert(u"id"_s, u"inv-%1"_s.arg(m_inviteCount));
                invite.insert(u"status"_s, InviteStatus::ok);
                invite.insert(u"errorCode"_s, InviteErrorCode::inviteErrorOk);
                invite.insert(u"brokerCertificateValidity"_s, outcome.validity);
                m_network.invites = QJsonArray{invite};
            }
            log(u"joined ZAN %1"_s.arg(*zanId));
            sendChange(change);
        });
        return;
    }
    later(m_scenario.timing.joinPendingMs, [this, epoch, link, outcome] {
        if (epoch != m_inviteEpoch)
            return;  // a later invite took its place
        QJsonObject invite{{u"id"_s, u"inv-%1"_s.arg(m_inviteCount)},
                           {u"invite"_s, redactLink(link)},
                           {u"status"_s, InviteStatus::fail},
                           {u"errorCode"_s, outcome.errorCode},
                           {u"errorMessage"_s, outcome.message},
                           {u"brokerCertificateValidity"_s, outcome.validity}};
        if (outcome.withErrorUrl)
            invite.insert(u"errorURL"_s, link);
        m_network.invites = QJsonArray{invite};
        log(u"invite %1 failed with code %2 (%3)"_s.arg(redactLink(link), outcome.errorCode, outcome.message));
        sendChange({});
    });
}

QString AgentSim::joinZan(const QString &link, const QString &validity, ModelChange *change)
{
    const QUrl url(link);
    const QStringList labels = url.host().toLower().split(u'.', Qt::SkipEmptyParts);
    static const QStringList generic{u"join"_s, u"invite"_s, u"www"_s, u"zan"_s, u"expired"_s, u"self-signed"_s};
    QString label;
    for (const QString &candidate : labels) {
        if (!generic.contains(candidate)) {
            label = candidate;
            break;
        }
    }
    if (label.isEmpty() || label == labels.value(labels.size() - 1))
        label = u"zan%1"_s.arg(m_inviteCount);

    QString brokerId;
    for (auto it = m_network.brokers.cbegin(); it != m_network.brokers.cend(); ++it) {
        const QString code = textOf(it.value(), u"errorCode"_s, BrokerErrorCode::ok);
        if (code == BrokerErrorCode::ok) {
            brokerId = it.key();
            break;
        }
    }
    if (brokerId.isEmpty()) {
        brokerId = m_network.uniqueId(u"b-"_s + label);
        m_network.addBroker(brokerId,
                            QJsonObject{{u"name"_s, capitalised(label) + u" broker"_s},
                                        {u"status"_s, GeneralStatus::connected},
                                        {u"endpoint"_s, url.host() + u":443"_s},
                                        {u"brokerStatus"_s, GeneralStatus::connected},
                                        {u"brokerCertificateValidity"_s, validity},
                                        {u"errorCode"_s, BrokerErrorCode::ok},
                                        {u"errorMessage"_s, u""_s}},
                            change);
    }
    const int net = 60 + m_inviteCount % 190;
    const QString zanId = m_network.uniqueId(u"z-"_s + label);
    m_network.addZan(brokerId, zanId,
                     QJsonObject{{u"name"_s, capitalised(label)},
                                 {u"domain"_s, label + u".zan"_s},
                                 {u"status"_s, GeneralStatus::pending},
                                 {u"ip"_s, u"10.%1.0.2"_s.arg(net)},
                                 {u"mtu"_s, u"1400"_s},
                                 {u"macAddress"_s, u"02:5a:%1:00:00:02"_s.arg(net, 2, 16, QChar(u'0'))},
                                 {u"gateway"_s, u"10.%1.0.1"_s.arg(net)},
                                 {u"domainStatus"_s, u"resolving"_s},
                                 {u"errorCode"_s, ZANErrorCode::ok},
                                 {u"errorMessage"_s, u""_s},
                                 {u"waitingApproval"_s, u"false"_s}},
                     change);
    log(u"joining ZAN %1 (%2) through broker %3"_s.arg(zanId, label + u".zan"_s, brokerId));
    return zanId;
}

void AgentSim::populateZan(const QString &zanId, ModelChange *change)
{
    const QJsonObject zan = m_network.zans.value(zanId);
    const QString name = textOf(zan, u"name"_s, zanId);
    const QString label = textOf(zan, u"domain"_s, zanId).section(u'.', 0, 0);
    const QString prefix = textOf(zan, u"ip"_s).section(u'.', 0, 2);  // "10.61.0"
    m_network.setZanFields(zanId,
                           QJsonObject{{u"status"_s, GeneralStatus::connected}, {u"domainStatus"_s, u"ok"_s}},
                           change);
    struct NewPeer {
        QString suffix;
        QString name;
        QString connection;
        QString os;
        QJsonArray services;
    };
    const NewPeer newPeers[] = {
        {u"gw"_s, name + u" gateway"_s, PeerConnectionType::direct, PeerOSText.text(PeerOS::Linux),
         QJsonArray{fileService()}},
        {u"desk"_s, name + u" desk"_s, PeerConnectionType::indirect, PeerOSText.text(PeerOS::MacOS),
         QJsonArray{chatService(), fileService()}},
    };
    int host = 10;
    const QString stamp = QDateTime::currentDateTimeUtc().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    for (const NewPeer &newPeer : newPeers) {
        const QString peerId = m_network.uniqueId(u"p-%1-%2"_s.arg(label, newPeer.suffix));
        m_network.addPeer(zanId, peerId,
                          QJsonObject{{u"name"_s, newPeer.name},
                                      {u"status"_s, GeneralStatus::connected},
                                      {u"ip"_s, u"%1.%2"_s.arg(prefix).arg(host)},
                                      {u"publicAddress"_s, u"198.51.100.%1:41641"_s.arg(host)},
                                      {u"macAddress"_s, u"02:5a:00:00:%1:%2"_s.arg(m_inviteCount % 100).arg(host)},
                                      {u"peerStatus"_s, u"online"_s},
                                      {u"lastSeen"_s, stamp},
                                      {u"connection_type"_s, newPeer.connection},
                                      {u"errorCode"_s, u"0"_s},
                                      {u"errorMessage"_s, u""_s}},
                          change);
        PeerProfile peerProfile;
        peerProfile.os = newPeer.os;
        peerProfile.user = newPeer.suffix;
        peerProfile.services = serviceList(newPeer.services, newPeer.name);
        m_profiles.insert(peerId, peerProfile);
        ++host;
    }
}

void AgentSim::onClearInvite()
{
    m_network.invites = QJsonArray();
    sendChange({}, true);
}

bool AgentSim::isPoweredOn() const
{
    const QString status = m_network.globalText(u"status"_s);
    return status != GeneralStatus::off && status != GeneralStatus::shuttingDown;
}

bool AgentSim::servicesRunning() const
{
    return m_servicesEnabled && isPoweredOn();
}

void AgentSim::onSetPower(const QJsonObject &details)
{
    const QString power = textOf(details, u"power"_s);
    if (power != GeneralStatus::on && power != GeneralStatus::off) {
        log(u"← set-power without \"on\" or \"off\"; ignored"_s);
        return;
    }
    log(u"← set-power %1"_s.arg(power));
    // The answer names where the power is going; the model follows in steps.
    sendResponse(CommandName::setPower, QJsonObject{{u"power"_s, power}});
    setPower(power == GeneralStatus::on);
}

void AgentSim::setPower(bool on)
{
    const quint64 epoch = ++m_powerEpoch;  // a new request overrides one under way
    // Power moves on one status at a time: off -> on -> connected, and
    // connected or on -> shutting_down -> off.
    const QStringList path = on ? QStringList{GeneralStatus::on, GeneralStatus::connected}
                                : QStringList{GeneralStatus::shuttingDown, GeneralStatus::off};
    const QStringList remaining = path.mid(path.indexOf(m_network.globalText(u"status"_s)) + 1);
    if (!remaining.isEmpty())
        stepPower(epoch, remaining);
}

void AgentSim::stepPower(quint64 epoch, const QStringList &remaining)
{
    later(m_scenario.timing.powerStepMs, [this, epoch, remaining] {
        if (epoch != m_powerEpoch)
            return;
        const QString status = remaining.first();
        if (status == GeneralStatus::off)
            stopAllServices(u"power off"_s);
        ModelChange change;
        m_network.setGlobal(u"status"_s, status, &change);
        if (status == GeneralStatus::on || status == GeneralStatus::off)
            m_network.setGlobal(u"power_status"_s, status, &change);
        static const QHash<QString, QString> told{{GeneralStatus::on, u"power is on"_s},
                                                  {GeneralStatus::connected, u"connected"_s},
                                                  {GeneralStatus::shuttingDown, u"shutting down"_s},
                                                  {GeneralStatus::off, u"power is off"_s}};
        log(told.value(status));
        sendChange(change);
        if (status == GeneralStatus::connected)
            sendServiceModel({}, true);
        if (remaining.size() > 1)
            stepPower(epoch, remaining.mid(1));
    });
}

void AgentSim::onClearBroker(const QJsonObject &details)
{
    const QString brokerId = textOf(details, u"broker-id"_s);
    log(u"← clear-broker %1"_s.arg(brokerId.isEmpty() ? u"(no id)"_s : brokerId.left(80)));
    if (!m_network.brokers.contains(brokerId)) {
        log(u"no broker %1; nothing cleared"_s.arg(brokerId.left(80)));
        return;
    }
    ModelChange change;
    const QStringList removedPeers = m_network.removeBroker(brokerId, &change);
    dropPeerServices(removedPeers);
    log(u"removed broker %1 and %2 peer(s)"_s.arg(brokerId).arg(removedPeers.size()));
    sendChange(change, true);
}

void AgentSim::onVersion()
{
    QJsonObject reply = m_scenario.version;
    if (!reply.value(u"needs_upgrade"_s).toBool())
        reply.remove(u"upgrade"_s);
    sendResponse(CommandName::version, reply);
}

// ---------------------------------------------------------------------------
// Services

AgentSim::Session &AgentSim::session(const QString &peerId)
{
    Session &found = m_sessions[peerId];
    if (found.chat.status.isEmpty())
        found.chat.status = chatStatus(ChatStatus::Idle);
    return found;
}

PeerProfile AgentSim::profile(const QString &peerId) const
{
    return m_profiles.value(peerId);
}

bool AgentSim::connectServices(const QString &peerId)
{
    Session &peerSession = session(peerId);
    if (peerSession.connected)
        return false;
    peerSession.connected = true;
    m_connectedPeers.append(peerId);
    log(u"services of %1 connected"_s.arg(m_network.peerName(peerId)));
    return true;
}

void AgentSim::disconnectServices(const QString &peerId, const QString &why)
{
    Session &peerSession = session(peerId);
    if (peerSession.chat.status != chatStatus(ChatStatus::Idle))
        endCall(peerId, {});
    for (auto &transfer : peerSession.transfers) {
        if (isRunning(transfer->status))
            finishTransfer(*transfer, fileStatus(FileTransferStatus::cancelled));
    }
    peerSession.connected = false;
    peerSession.active = false;
    m_connectedPeers.removeAll(peerId);
    log(u"services of %1 disconnected (%2)"_s.arg(m_network.peerName(peerId), why));
    updateTransferTimer();
}

void AgentSim::dropPeerServices(const QStringList &peerIds)
{
    bool changed = false;
    for (const QString &peerId : peerIds) {
        auto it = m_sessions.find(peerId);
        if (it == m_sessions.end())
            continue;
        if (it->second.connected) {
            disconnectServices(peerId, u"peer removed"_s);
            changed = true;
        }
        m_sessions.erase(it);
    }
    if (changed)
        sendServiceModel({});
}

void AgentSim::stopAllServices(const QString &why)
{
    QSet<QString> touched;
    for (auto &[peerId, peerSession] : m_sessions) {
        for (auto &transfer : peerSession.transfers) {
            if (isRunning(transfer->status)) {
                failTransfer(*transfer, transferError(FileTransferError::systemError), why);
                touched.insert(peerId);
            }
        }
        if (peerSession.chat.status != chatStatus(ChatStatus::Idle)) {
            endCall(peerId, {});
            touched.insert(peerId);
        }
    }
    if (!touched.isEmpty())
        sendServiceModel(touched);
    for (const QString &peerId : QStringList(m_connectedPeers))
        disconnectServices(peerId, why);
    sendServiceModel({}, true);
}

QJsonObject AgentSim::peerStatus(const QString &peerId) const
{
    QJsonObject services;
    const PeerProfile peerProfile = profile(peerId);
    const auto found = m_sessions.find(peerId);
    const Session *peerSession = found == m_sessions.end() ? nullptr : &found->second;
    if (peerProfile.offers(chatService())) {
        const Chat chat = peerSession ? peerSession->chat : Chat{};
        services.insert(chatService(),
                        QJsonObject{{u"status"_s, chat.status.isEmpty() ? chatStatus(ChatStatus::Idle) : chat.status},
                                    {u"user_me"_s, chat.userMe},
                                    {u"user_them"_s, peerProfile.user},
                                    {u"talking_me"_s, chat.talkingMe},
                                    {u"talking_them"_s, chat.talkingThem}});
    }
    if (peerProfile.offers(fileService())) {
        QJsonArray transfers;
        if (peerSession) {
            for (const auto &transfer : peerSession->transfers)
                transfers.append(transferObject(*transfer));
        }
        services.insert(fileService(), QJsonObject{{u"transfers"_s, transfers}});
    }
    const bool active = peerSession && peerSession->active;
    return QJsonObject{{u"status"_s, active ? u"active"_s : u"inactive"_s},
                       {u"ip"_s, textOf(m_network.peers.value(peerId), u"ip"_s)},
                       {u"peer_id"_s, peerId},
                       {u"services"_s, services}};
}

QJsonObject AgentSim::serviceModel(const QSet<QString> &peerIds, bool full) const
{
    QJsonArray peers;
    QJsonObject info;
    QJsonObject status;
    for (const QString &peerId : m_connectedPeers) {
        peers.append(peerId);
        if (!full && !peerIds.contains(peerId))
            continue;
        const PeerProfile peerProfile = profile(peerId);
        QJsonObject peerInfo{{u"os"_s, peerProfile.os}, {u"s"_s, peerProfile.services}};
        if (!peerProfile.osv.isEmpty())
            peerInfo.insert(u"osv"_s, peerProfile.osv);
        info.insert(peerId, peerInfo);
        status.insert(peerId, peerStatus(peerId));
    }
    // "peers" always goes with the whole list: the client drops every peer a
    // change leaves out, and all of them when the list is missing.
    QJsonObject details{{u"peers"_s, peers}, {u"active"_s, servicesRunning()}, {u"myinfo"_s, m_scenario.myinfo}};
    if (!info.isEmpty())
        details.insert(u"info"_s, info);
    if (!status.isEmpty())
        details.insert(u"status"_s, status);
    return details;
}

void AgentSim::sendServiceModel(const QSet<QString> &peerIds, bool full, bool quiet)
{
    sendEvent(CommandName::serviceModelChange, serviceModel(peerIds, full), quiet);
}

void AgentSim::sendServiceEvent(const QString &peerId, const QString &service, const QString &command,
                                const QJsonObject &params)
{
    sendEvent(CommandName::service,
              QJsonObject{{u"address"_s, textOf(m_network.peers.value(peerId), u"ip"_s)},
                          {u"service"_s, service},
                          {u"command"_s, command},
                          {u"params"_s, params}});
}

void AgentSim::onServiceConnect(const QJsonObject &details)
{
    const QString address = textOf(details, u"address"_s);
    const QString peerId = m_network.peerIdForAddress(address);
    log(u"← service-connect %1 (%2)"_s.arg(address.left(60), peerId.isEmpty() ? u"unknown"_s : m_network.peerName(peerId)));
    QString errorCode;
    if (peerId.isEmpty() || !m_network.isPeerOnline(peerId))
        errorCode = connectError(ServiceConnectError::failedToConnect);
    else if (!servicesRunning())
        errorCode = connectError(ServiceConnectError::servicesNotActive);
    else
        errorCode = profile(peerId).serviceError;
    later(m_scenario.timing.serviceConnectMs, [this, address, peerId, errorCode] {
        if (!errorCode.isEmpty()) {
            log(u"service connect to %1 fails with code %2"_s.arg(address.left(60), errorCode));
            sendEvent(CommandName::service,
                      QJsonObject{{u"address"_s, address},
                                  {u"service"_s, ServiceTypeText.text(ServiceType::None)},
                                  {u"command"_s, DetailsCommand::serviceError},
                                  {u"params"_s, QJsonObject{{u"errorCode"_s, errorCode}}}});
            return;
        }
        if (!m_network.peers.contains(peerId))
            return;  // removed meanwhile
        connectServices(peerId);
        sendServiceModel({peerId});
    });
}

void AgentSim::onServiceDisconnect(const QJsonObject &details)
{
    const QString address = textOf(details, u"address"_s);
    const QString peerId = m_network.peerIdForAddress(address);
    log(u"← service-disconnect %1"_s.arg(address.left(60)));
    if (peerId.isEmpty() || !session(peerId).connected)
        return;
    disconnectServices(peerId, u"asked by the client"_s);
    sendServiceModel({});
}

void AgentSim::onServiceActive(const QJsonObject &details)
{
    const QString address = textOf(details, u"address"_s);
    const std::optional<bool> active = boolOf(details, u"active"_s);
    const QString peerId = m_network.peerIdForAddress(address);
    if (peerId.isEmpty() || !active) {
        log(u"← service-active %1: %2; ignored"_s.arg(address.left(60),
                                                      peerId.isEmpty() ? u"unknown address"_s : u"no \"active\""_s));
        return;
    }
    Session &peerSession = session(peerId);
    if (*active) {
        peerSession.lastKeepAlive = now();
        if (peerSession.active)
            return;  // a keep-alive
        log(u"← service-active %1 true"_s.arg(m_network.peerName(peerId)));
        peerSession.active = true;
        if (peerSession.connected)
            sendServiceModel({peerId});
        return;
    }
    log(u"← service-active %1 false"_s.arg(m_network.peerName(peerId)));
    setInactive(peerId, u"the client closed its window"_s);
}

void AgentSim::setInactive(const QString &peerId, const QString &why)
{
    Session &peerSession = session(peerId);
    if (!peerSession.active)
        return;
    peerSession.active = false;
    log(u"services of %1 inactive: %2"_s.arg(m_network.peerName(peerId), why));
    if (peerSession.chat.status != chatStatus(ChatStatus::Idle))
        endCall(peerId, {});
    if (peerSession.connected)
        sendServiceModel({peerId});
}

void AgentSim::checkKeepAlives()
{
    const qint64 limit = m_scenario.timing.keepAliveTimeoutMs;
    for (auto &[peerId, peerSession] : m_sessions) {
        if (peerSession.active && now() - peerSession.lastKeepAlive > limit)
            setInactive(peerId, u"no keep-alive for %1 ms"_s.arg(limit));
    }
}

void AgentSim::acknowledge(const QJsonObject &details, const QString &result)
{
    sendResponse(CommandName::serviceCommand,
                 QJsonObject{{u"address"_s, textOf(details, u"address"_s)},
                             {u"service"_s, textOf(details, u"service"_s)},
                             {u"command"_s, textOf(details, u"command"_s)},
                             {u"result"_s, result}});
}

void AgentSim::onServiceCommand(const QJsonObject &details)
{
    const QString address = textOf(details, u"address"_s);
    const QString service = textOf(details, u"service"_s);
    const QString command = textOf(details, u"command"_s);
    const QJsonObject params = details.value(u"params"_s).toObject();
    const QString peerId = m_network.peerIdForAddress(address);
    QString shown = u"← service-command %1/%2 for %3"_s.arg(service.left(10), command.left(30), address.left(60));
    if (params.value(u"message"_s).isString())
        shown += u" (%1)"_s.arg(describeChatText(params.value(u"message"_s).toString()));
    log(shown);
    if (peerId.isEmpty()) {
        log(u"no peer has the address %1"_s.arg(address.left(60)));
        acknowledge(details, u"unknown-peer"_s);
        return;
    }
    if (!servicesRunning()) {
        log(u"services are not running; command ignored"_s);
        acknowledge(details, u"services-inactive"_s);
        return;
    }
    if (service == chatService()) {
        acknowledge(details, u"ok"_s);
        onChatCommand(peerId, command, params);
    } else if (service == fileService()) {
        acknowledge(details, u"ok"_s);
        onFileCommand(peerId, command, params);
    } else {
        log(u"service \"%1\" takes no commands here"_s.arg(service.left(10)));
        acknowledge(details, u"unsupported"_s);
    }
}

// ---------------------------------------------------------------------------
// Chat

void AgentSim::onChatCommand(const QString &peerId, const QString &command, const QJsonObject &params)
{
    Session &peerSession = session(peerId);
    Chat &chat = peerSession.chat;
    const PeerProfile peerProfile = profile(peerId);
    const QString idle = chatStatus(ChatStatus::Idle);

    if (command == DetailsCommand::chatCall) {
        if (!peerProfile.offers(chatService()) || !m_network.isPeerOnline(peerId)) {
            later(m_scenario.timing.replyDelayMs, [this, peerId] {
                sendServiceEvent(peerId, chatService(), DetailsCommand::chatHangup,
                                 QJsonObject{{u"reason"_s, hangupReason(ChatHangupReason::NobodyListening)}});
            });
            return;
        }
        if (chat.status != idle) {
            log(u"%1 is already in a call"_s.arg(m_network.peerName(peerId)));
            sendServiceModel({peerId});
            return;
        }
        connectServices(peerId);
        chat.status = chatStatus(ChatStatus::OutGoingCall);
        chat.userMe = textOf(params, u"user"_s);
        const quint64 epoch = ++chat.epoch;
        sendServiceModel({peerId});
        if (peerProfile.answersCalls) {
            later(m_scenario.timing.callAnswerMs, [this, peerId, epoch] {
                Chat &current = session(peerId).chat;
                if (current.epoch != epoch || current.status != chatStatus(ChatStatus::OutGoingCall))
                    return;
                current.status = chatStatus(ChatStatus::OnCall);
                log(u"%1 answered the call"_s.arg(m_network.peerName(peerId)));
                sendServiceEvent(peerId, chatService(), DetailsCommand::chatAnser,
                                 QJsonObject{{u"user"_s, profile(peerId).user}});
                sendServiceModel({peerId});
            });
        } else {
            later(m_scenario.timing.callGiveUpMs, [this, peerId, epoch] {
                Chat &current = session(peerId).chat;
                if (current.epoch != epoch || current.status != chatStatus(ChatStatus::OutGoingCall))
                    return;
                log(u"nobody answers at %1"_s.arg(m_network.peerName(peerId)));
                endCall(peerId, hangupReason(ChatHangupReason::NobodyListening));
                sendServiceModel({peerId});
            });
        }
    } else if (command == DetailsCommand::chatAnser) {
        if (chat.status != chatStatus(ChatStatus::IncomingCall)) {
            log(u"no incoming call from %1 to answer"_s.arg(m_network.peerName(peerId)));
            return;
        }
        chat.status = chatStatus(ChatStatus::OnCall);
        chat.userMe = textOf(params, u"user"_s);
        ++chat.epoch;
        sendServiceModel({peerId});
        queueReply(peerId, chat.userMe.isEmpty() ? u"Hi! Thanks for picking up."_s
                                                 : u"Hi %1! Thanks for picking up."_s.arg(chat.userMe));
    } else if (command == DetailsCommand::chatText) {
        const QJsonValue message = params.value(u"message"_s);
        if (!message.isString()) {
            log(u"a chat text without a message; ignored"_s);
            return;
        }
        if (chat.status != chatStatus(ChatStatus::OnCall)) {
            log(u"a chat text (%1) outside a call is not delivered"_s.arg(describeChatText(message.toString())));
            return;
        }
        queueReply(peerId, echoOf(peerId, message.toString()));
    } else if (command == DetailsCommand::chatHangup) {
        if (chat.status == idle)
            return;
        log(u"call with %1 ended by the client"_s.arg(m_network.peerName(peerId)));
        endCall(peerId, {});
        sendServiceModel({peerId});
    } else if (command == DetailsCommand::chatTalking) {
        const std::optional<bool> talking = boolOf(params, u"talking"_s);
        if (!talking || *talking == chat.talkingMe)
            return;
        chat.talkingMe = *talking;
        sendServiceModel({peerId}, false, true);
    } else {
        log(u"unknown chat command \"%1\""_s.arg(command.left(30)));
    }
}

void AgentSim::endCall(const QString &peerId, const QString &reasonToClient)
{
    Chat &chat = session(peerId).chat;
    chat.status = chatStatus(ChatStatus::Idle);
    chat.talkingMe = false;
    chat.talkingThem = false;
    chat.replies.clear();
    chat.typing = false;
    ++chat.epoch;
    if (!reasonToClient.isEmpty()) {
        sendServiceEvent(peerId, chatService(), DetailsCommand::chatHangup,
                         QJsonObject{{u"reason"_s, reasonToClient}});
    }
}

QString AgentSim::echoOf(const QString &peerId, const QString &text)
{
    static const QString templates[] = {u"Got it: \"%1\""_s, u"Ha, \"%1\" - nice one!"_s,
                                        u"You said \"%1\". Tell me more!"_s};
    Chat &chat = session(peerId).chat;
    QString quoted = text.simplified();
    if (quoted.size() > 500)
        quoted = quoted.left(500) + QChar(0x2026);
    return templates[chat.echoes++ % 3].arg(quoted);
}

void AgentSim::queueReply(const QString &peerId, const QString &text)
{
    session(peerId).chat.replies.append(text);
    nextReply(peerId);
}

void AgentSim::nextReply(const QString &peerId)
{
    Chat &chat = session(peerId).chat;
    if (chat.typing || chat.replies.isEmpty())
        return;
    chat.typing = true;
    const quint64 epoch = chat.epoch;
    later(m_scenario.timing.replyDelayMs, [this, peerId, epoch] {
        Chat &current = session(peerId).chat;
        if (current.epoch != epoch)
            return;
        current.talkingThem = true;
        sendServiceModel({peerId}, false, true);
        later(m_scenario.timing.typingMs, [this, peerId, epoch] {
            Chat &typing = session(peerId).chat;
            if (typing.epoch != epoch || typing.replies.isEmpty())
                return;
            const QString text = typing.replies.takeFirst();
            typing.talkingThem = false;
            typing.typing = false;
            log(u"%1 says something (%2)"_s.arg(m_network.peerName(peerId), describeChatText(text)));
            sendServiceEvent(peerId, chatService(), DetailsCommand::chatText, QJsonObject{{u"message"_s, text}});
            sendServiceModel({peerId}, false, true);
            nextReply(peerId);
        });
    });
}

// ---------------------------------------------------------------------------
// Transfers

bool AgentSim::Transfer::moving() const
{
    return status == fileStatus(FileTransferStatus::sending) || status == fileStatus(FileTransferStatus::receiving);
}

AgentSim::Transfer *AgentSim::findTransfer(const QString &peerId, const QString &fileId)
{
    for (auto &transfer : session(peerId).transfers) {
        if (transfer->id == fileId)
            return transfer.get();
    }
    return nullptr;
}

QJsonObject AgentSim::transferObject(const Transfer &transfer) const
{
    const qint64 rate = m_scenario.timing.transferBytesPerSecond;
    const bool moving = transfer.moving();
    const qint64 until = transfer.endedAt >= 0 ? transfer.endedAt : now();
    const qint64 elapsed = transfer.startedAt < 0 ? 0 : qint64(double(until - transfer.startedAt) * m_speed / 1000);
    return QJsonObject{{u"file_id"_s, transfer.id},
                       {u"status"_s, transfer.status},
                       {u"errorCode"_s, transfer.errorCode},
                       {u"sending"_s, transfer.sending},
                       {u"filename"_s, transfer.filename},
                       {u"path"_s, transfer.path},
                       {u"size_complete"_s, transfer.done},
                       {u"size_total"_s, transfer.total},
                       {u"elapsed"_s, elapsed},
                       {u"remaining"_s, moving ? (transfer.total - transfer.done + rate - 1) / rate : 0},
                       {u"bps"_s, moving ? rate : 0}};
}

void AgentSim::failTransfer(Transfer &transfer, const QString &errorCode, const QString &why)
{
    log(u"transfer %1 failed with code %2: %3"_s.arg(transfer.id, errorCode, why));
    transfer.errorCode = errorCode;
    finishTransfer(transfer, fileStatus(FileTransferStatus::error));
}

void AgentSim::finishTransfer(Transfer &transfer, const QString &status)
{
    transfer.status = status;
    transfer.endedAt = now();
    if (transfer.writer) {
        transfer.writer->flush();
        transfer.writer->close();
    }
    transfer.reader.reset();
    transfer.writer.reset();
}

void AgentSim::updateTransferTimer()
{
    bool moving = false;
    for (const auto &[peerId, peerSession] : m_sessions) {
        for (const auto &transfer : peerSession.transfers)
            moving = moving || transfer->moving();
    }
    if (moving && !m_transferTimer.isActive())
        m_transferTimer.start();
    else if (!moving)
        m_transferTimer.stop();
}

void AgentSim::startMoving(Transfer &transfer)
{
    transfer.startedAt = now();
    updateTransferTimer();
}

void AgentSim::onFileCommand(const QString &peerId, const QString &command, const QJsonObject &params)
{
    const PeerProfile peerProfile = profile(peerId);
    Session &peerSession = session(peerId);
    const QString fileId = textOf(params, u"file-id"_s);

    if (command == DetailsCommand::fileSend) {
        const QString path = textOf(params, u"file"_s);
        auto transfer = std::make_unique<Transfer>();
        transfer->id = u"ft-%1"_s.arg(++m_transferCount);
        transfer->sending = true;
        transfer->path = path;
        transfer->filename = QFileInfo(path).fileName();
        transfer->status = fileStatus(FileTransferStatus::waiting);
        transfer->errorCode = transferError(FileTransferError::none);
        connectServices(peerId);
        log(u"sending %1 to %2 as %3"_s.arg(transfer->filename.isEmpty() ? u"(no file)"_s : transfer->filename,
                                           m_network.peerName(peerId), transfer->id));
        const QFileInfo info(path);
        if (path.isEmpty() || !info.exists()) {
            failTransfer(*transfer, transferError(FileTransferError::fileDoesNoteExist), u"no such file"_s);
        } else if (info.isDir()) {
            failTransfer(*transfer, transferError(FileTransferError::folderNotImplemented), u"folders are not sent"_s);
        } else if (!peerProfile.offers(fileService()) || !m_network.isPeerOnline(peerId)) {
            failTransfer(*transfer, transferError(FileTransferError::systemError), u"the peer takes no files"_s);
        } else {
            auto reader = std::make_unique<QFile>(path);
            if (!info.isFile() || !reader->open(QIODevice::ReadOnly)) {
                failTransfer(*transfer, transferError(FileTransferError::fileNotReadable), u"cannot read the file"_s);
            } else {
                transfer->total = reader->size();
                transfer->reader = std::move(reader);
            }
        }
        Transfer *raw = transfer.get();
        peerSession.transfers.push_back(std::move(transfer));
        sendServiceModel({peerId});
        if (raw->status != fileStatus(FileTransferStatus::waiting))
            return;
        const QString id = raw->id;
        later(m_scenario.timing.fileDecisionMs, [this, peerId, id] {
            Transfer *waiting = findTransfer(peerId, id);
            if (!waiting || waiting->status != fileStatus(FileTransferStatus::waiting))
                return;
            if (!profile(peerId).acceptsFiles) {
                log(u"%1 refused %2"_s.arg(m_network.peerName(peerId), waiting->id));
                finishTransfer(*waiting, fileStatus(FileTransferStatus::rejected));
            } else {
                log(u"%1 takes %2 (%3 bytes)"_s.arg(m_network.peerName(peerId), waiting->id).arg(waiting->total));
                waiting->status = fileStatus(FileTransferStatus::sending);
                startMoving(*waiting);
            }
            sendServiceModel({peerId});
        });
        return;
    }

    Transfer *transfer = findTransfer(peerId, fileId);
    if (!transfer) {
        log(u"no transfer \"%1\" with %2"_s.arg(fileId.left(40), m_network.peerName(peerId)));
        return;
    }

    if (command == DetailsCommand::fileReceive) {
        if (transfer->sending || transfer->status != fileStatus(FileTransferStatus::waiting)) {
            log(u"transfer %1 is not an offer waiting for an answer"_s.arg(transfer->id));
            return;
        }
        const std::optional<bool> accept = boolOf(params, u"accept"_s);
        if (!accept) {
            log(u"file-receive for %1 without \"accept\"; ignored"_s.arg(transfer->id));
            return;
        }
        if (!*accept) {
            log(u"offer %1 refused"_s.arg(transfer->id));
            finishTransfer(*transfer, fileStatus(FileTransferStatus::rejected));
            sendServiceModel({peerId});
            return;
        }
        // The client makes an empty file for the bytes; nothing else is written.
        const QString target = textOf(params, u"file"_s);
        const QFileInfo info(target);
        transfer->path = target;
        if (target.isEmpty() || (!info.exists() && !info.isSymLink())) {
            failTransfer(*transfer, transferError(FileTransferError::fileDoesNoteExist), u"the target file does not exist"_s);
        } else if (info.isSymLink()) {
            failTransfer(*transfer, transferError(FileTransferError::fileNotWritable), u"the target is a symbolic link"_s);
        } else if (info.isDir()) {
            failTransfer(*transfer, transferError(FileTransferError::folderNotImplemented), u"the target is a folder"_s);
        } else if (!info.isFile()) {
            failTransfer(*transfer, transferError(FileTransferError::fileNotWritable), u"the target is not a regular file"_s);
        } else if (info.size() != 0) {
            failTransfer(*transfer, transferError(FileTransferError::fileExists), u"the target file is not empty"_s);
        } else {
            auto writer = std::make_unique<QFile>(target);
            auto reader = std::make_unique<QFile>(transfer->sourcePath);
            if (!writer->open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) {
                failTransfer(*transfer, transferError(FileTransferError::fileNotWritable), u"cannot write the target file"_s);
            } else if (!transfer->sourcePath.isEmpty() && !reader->open(QIODevice::ReadOnly)) {
                writer->close();
                failTransfer(*transfer, transferError(FileTransferError::systemError), u"the offered file went away"_s);
            } else {
                log(u"receiving %1 (%2 bytes) into %3"_s.arg(transfer->id).arg(transfer->total).arg(target));
                transfer->writer = std::move(writer);
                if (!transfer->sourcePath.isEmpty())
                    transfer->reader = std::move(reader);
                transfer->status = fileStatus(FileTransferStatus::receiving);
                startMoving(*transfer);
            }
        }
        sendServiceModel({peerId});
    } else if (command == DetailsCommand::fileClear) {
        if (isRunning(transfer->status)) {
            log(u"transfer %1 is still running; not cleared"_s.arg(transfer->id));
            return;
        }
        const QString id = transfer->id;
        std::erase_if(peerSession.transfers, [&id](const auto &item) { return item->id == id; });
        log(u"transfer %1 cleared"_s.arg(id));
        sendServiceModel({peerId}, false, true);
    } else if (command == DetailsCommand::fileCancel) {
        if (!isRunning(transfer->status)) {
            log(u"transfer %1 has ended; nothing to cancel"_s.arg(transfer->id));
            return;
        }
        log(u"transfer %1 cancelled at %2 of %3 bytes"_s.arg(transfer->id).arg(transfer->done).arg(transfer->total));
        finishTransfer(*transfer, fileStatus(FileTransferStatus::cancelled));
        updateTransferTimer();
        sendServiceModel({peerId});
    } else {
        log(u"unknown file-transfer command \"%1\""_s.arg(command.left(30)));
    }
}

namespace {

// Made-up content of an offered file: readable text, the same every time.
QByteArray madeUpBytes(qint64 offset, qint64 length)
{
    static const QByteArray pattern =
        "ZAN Connect demo file. The quick brown fox jumps over the lazy dog. 0123456789\n";
    QByteArray bytes;
    bytes.reserve(length);
    qint64 position = offset % pattern.size();
    while (bytes.size() < length) {
        const qint64 take = std::min<qint64>(pattern.size() - position, length - bytes.size());
        bytes.append(pattern.constData() + position, take);
        position = 0;
    }
    return bytes;
}

} // namespace

void AgentSim::tickTransfers()
{
    const qint64 chunk = std::max<qint64>(
        1, m_scenario.timing.transferBytesPerSecond * m_scenario.timing.transferTickMs / 1000);
    QSet<QString> touched;
    for (auto &[peerId, peerSession] : m_sessions) {
        for (auto &transfer : peerSession.transfers) {
            if (!transfer->moving())
                continue;
            touched.insert(peerId);
            const qint64 want = std::min(chunk, transfer->total - transfer->done);
            // Bytes come from the real file, or are made up for an offer without one.
            const QByteArray bytes = transfer->reader ? transfer->reader->read(want)
                                                      : madeUpBytes(transfer->done, want);
            if (bytes.size() < want) {
                failTransfer(*transfer, transferError(FileTransferError::wrongSize), u"the file is shorter than announced"_s);
                continue;
            }
            if (transfer->writer && transfer->writer->write(bytes) != bytes.size()) {
                failTransfer(*transfer, transferError(FileTransferError::fileNotWritable), transfer->writer->errorString());
                continue;
            }
            transfer->done += bytes.size();
            if (transfer->done >= transfer->total) {
                log(u"transfer %1 complete (%2 bytes)"_s.arg(transfer->id).arg(transfer->done));
                finishTransfer(*transfer, fileStatus(FileTransferStatus::complete));
            }
        }
    }
    if (!touched.isEmpty())
        sendServiceModel(touched, false, true);
    updateTransferTimer();
}

QString AgentSim::offerFile(const ControlCommand &command)
{
    const QString peerId = m_network.findPeer(command.peer);
    if (peerId.isEmpty())
        return u"error: no peer \"%1\""_s.arg(command.peer);
    if (!m_network.isPeerOnline(peerId))
        return u"error: %1 is offline"_s.arg(m_network.peerName(peerId));
    if (!profile(peerId).offers(fileService()))
        return u"error: %1 offers no file transfer"_s.arg(m_network.peerName(peerId));
    if (!servicesRunning())
        return u"error: services are not running"_s;
    if (!command.fileId.isEmpty() && findTransfer(peerId, command.fileId))
        return u"error: %1 already has a transfer %2"_s.arg(m_network.peerName(peerId), command.fileId);
    auto transfer = std::make_unique<Transfer>();
    transfer->id = command.fileId.isEmpty() ? u"ft-%1"_s.arg(++m_transferCount) : command.fileId;
    transfer->sending = false;
    transfer->status = fileStatus(FileTransferStatus::waiting);
    transfer->errorCode = transferError(FileTransferError::none);
    if (!command.file.isEmpty()) {
        const QFileInfo info(command.file);
        if (!info.isFile() || !info.isReadable())
            return u"error: cannot read %1"_s.arg(command.file);
        transfer->sourcePath = info.absoluteFilePath();
        transfer->filename = info.fileName();
        transfer->total = info.size();
    } else {
        transfer->filename = command.name.isEmpty() ? u"meeting-notes.txt"_s : QFileInfo(command.name).fileName();
        transfer->total = command.size >= 0 ? command.size : 48 * 1024;
    }
    // A hostile peer's name, sent as it is: the client must keep it in
    // its Downloads folder. Nothing here ever writes by this name.
    if (command.filename)
        transfer->filename = *command.filename;
    const QString id = transfer->id;
    const QString shown = u"%1 offers %2 (%3 bytes) as %4"_s.arg(m_network.peerName(peerId), transfer->filename)
                              .arg(transfer->total)
                              .arg(id);
    connectServices(peerId);
    session(peerId).transfers.push_back(std::move(transfer));
    sendServiceModel({peerId});
    return u"ok: "_s + shown;
}

// ---------------------------------------------------------------------------
// Control channel

QString AgentSim::control(const QString &line)
{
    QString error;
    const std::optional<ControlCommand> command = parseControl(line, &error);
    QString answer;
    if (!command)
        answer = error.isEmpty() ? QString() : u"error: "_s + error;
    else
        answer = runControl(*command);
    if (!answer.isEmpty())
        log(u"control: "_s + answer);
    return answer;
}

QString AgentSim::runControl(const ControlCommand &command)
{
    const QString &verb = command.verb;
    auto peerOf = [this](const QString &designation) { return m_network.findPeer(designation); };

    if (verb == u"help"_s)
        return controlHelp();
    if (verb == u"status"_s)
        return statusSummary();
    if (verb == u"quit"_s) {
        emit quitRequested();
        return u"ok: quitting"_s;
    }
    if (verb == u"model"_s) {
        sendEvent(CommandName::modelChange, m_network.fullChange());
        return u"ok: full model sent"_s;
    }
    if (verb == u"services"_s) {
        sendServiceModel({}, true);
        return u"ok: full service model sent"_s;
    }
    if (verb == u"drop"_s) {
        if (!m_client)
            return u"error: no client"_s;
        m_client->disconnectFromHost();
        return u"ok: connection closed"_s;
    }
    if (verb == u"mute"_s || verb == u"unmute"_s) {
        m_muted = verb == u"mute"_s;
        return m_muted ? u"ok: not answering"_s : u"ok: answering again"_s;
    }
    if (verb == u"raw"_s) {
        if (!hasClient())
            return u"error: no client"_s;
        m_client->write(command.text.toUtf8());
        return u"ok: %1 bytes sent as they are"_s.arg(command.text.toUtf8().size());
    }
    if (verb == u"upgrade"_s) {
        m_scenario.version.insert(u"needs_upgrade"_s, command.state == u"on"_s);
        if (command.state == u"on"_s && !m_scenario.version.value(u"upgrade"_s).isObject()) {
            m_scenario.version.insert(
                u"upgrade"_s,
                QJsonObject{{u"version"_s, u"99.0.0"_s},
                            {u"build"_s, u"9999"_s},
                            {u"mac"_s, u"https://downloads.zan.example/zan-connect-latest.pkg"_s},
                            {u"notes"_s, QJsonObject{{u"default"_s, u"https://zan.example/release-notes/latest/en"_s},
                                                     {u"zh"_s, u"https://zan.example/release-notes/latest/zh"_s}}}});
        }
        return u"ok: the version reply %1"_s.arg(command.state == u"on"_s ? u"asks for an upgrade"_s
                                                                          : u"needs no upgrade"_s);
    }
    if (verb == u"network"_s) {
        ModelChange change;
        m_network.setGlobal(u"network_status"_s, command.state, &change);
        sendChange(change);
        return u"ok: network %1"_s.arg(command.state);
    }
    if (verb == u"power"_s) {
        setPower(command.state == u"on"_s);
        return u"ok: power going %1"_s.arg(command.state);
    }
    if (verb == u"broker-error"_s || verb == u"broker-ok"_s) {
        const QString brokerId = m_network.findBroker(command.broker);
        if (brokerId.isEmpty())
            return u"error: no broker \"%1\""_s.arg(command.broker);
        const bool error = verb == u"broker-error"_s;
        ModelChange change;
        m_network.setBrokerFields(
            brokerId,
            QJsonObject{{u"errorCode"_s, error ? command.code : BrokerErrorCode::ok},
                        {u"errorMessage"_s, error ? (command.code == BrokerErrorCode::minimumVersionFail ? u"minimum client version not met"_s
                                                                             : u"broker error %1"_s.arg(command.code))
                                                  : u""_s},
                        {u"status"_s, error ? GeneralStatus::fail : GeneralStatus::connected},
                        {u"brokerStatus"_s, error ? GeneralStatus::fail : GeneralStatus::connected}},
            &change);
        sendChange(change);
        return error ? u"ok: broker %1 at error %2"_s.arg(brokerId, command.code)
                     : u"ok: broker %1 has no error"_s.arg(brokerId);
    }
    if (verb == u"peer-offline"_s || verb == u"peer-online"_s) {
        const QString peerId = peerOf(command.peer);
        if (peerId.isEmpty())
            return u"error: no peer \"%1\""_s.arg(command.peer);
        const bool online = verb == u"peer-online"_s;
        ModelChange change;
        m_network.setPeerField(peerId, u"status"_s, online ? GeneralStatus::connected : u"disconnected"_s, &change);
        m_network.setPeerField(peerId, u"peerStatus"_s, online ? u"online"_s : u"offline"_s, &change);
        if (!online && session(peerId).connected) {
            disconnectServices(peerId, u"peer went offline"_s);
            sendServiceModel({});
        }
        sendChange(change);
        return u"ok: %1 is %2"_s.arg(m_network.peerName(peerId), online ? u"online"_s : u"offline"_s);
    }
    if (verb == u"offer"_s)
        return offerFile(command);

    // Chat from the peer's side.
    const QString peerId = peerOf(command.peer);
    if (peerId.isEmpty())
        return u"error: no peer \"%1\""_s.arg(command.peer);
    Chat &chat = session(peerId).chat;
    const QString name = m_network.peerName(peerId);
    if (verb == u"ring"_s) {
        if (!profile(peerId).offers(chatService()))
            return u"error: %1 offers no chat"_s.arg(name);
        if (!m_network.isPeerOnline(peerId))
            return u"error: %1 is offline"_s.arg(name);
        if (!servicesRunning())
            return u"error: services are not running"_s;
        if (chat.status != chatStatus(ChatStatus::Idle))
            return u"error: %1 is already in a call"_s.arg(name);
        connectServices(peerId);
        chat.status = chatStatus(ChatStatus::IncomingCall);
        const quint64 epoch = ++chat.epoch;
        sendServiceModel({peerId});
        sendServiceEvent(peerId, chatService(), DetailsCommand::chatCall, QJsonObject{{u"user"_s, profile(peerId).user}});
        later(m_scenario.timing.callGiveUpMs, [this, peerId, epoch] {
            Chat &current = session(peerId).chat;
            if (current.epoch != epoch || current.status != chatStatus(ChatStatus::IncomingCall))
                return;
            log(u"%1 gave up calling"_s.arg(m_network.peerName(peerId)));
            endCall(peerId, hangupReason(ChatHangupReason::CallTimedOut));
            sendServiceModel({peerId});
        });
        return u"ok: %1 is calling"_s.arg(name);
    }
    if (verb == u"say"_s) {
        if (chat.status != chatStatus(ChatStatus::OnCall))
            return u"error: %1 is not in a call"_s.arg(name);
        queueReply(peerId, command.text);
        return u"ok: %1 is typing (%2)"_s.arg(name, describeChatText(command.text));
    }
    if (verb == u"hangup"_s) {
        if (chat.status == chatStatus(ChatStatus::Idle))
            return u"error: %1 is not in a call"_s.arg(name);
        endCall(peerId, hangupReason(ChatHangupReason::CallEnded));
        sendServiceModel({peerId});
        return u"ok: %1 hung up"_s.arg(name);
    }
    return u"error: \"%1\" is not handled"_s.arg(verb);
}

QString AgentSim::statusSummary() const
{
    QStringList lines;
    lines << u"client: %1, %2"_s.arg(hasClient() ? u"connected"_s : u"none"_s, m_muted ? u"muted"_s : u"answering"_s);
    lines << u"global: status %1, power %2, network %3"_s.arg(m_network.globalText(u"status"_s),
                                                              m_network.globalText(u"power_status"_s),
                                                              m_network.globalText(u"network_status"_s));
    for (auto it = m_network.brokers.cbegin(); it != m_network.brokers.cend(); ++it) {
        lines << u"broker %1 (%2) error %3, ZANs %4"_s.arg(it.key(), textOf(it.value(), u"name"_s),
                                                           textOf(it.value(), u"errorCode"_s, BrokerErrorCode::ok),
                                                           textList(it->value(u"zans"_s)).join(u", "_s));
    }
    for (auto it = m_network.zans.cbegin(); it != m_network.zans.cend(); ++it) {
        lines << u"ZAN %1 (%2) %3, peers %4"_s.arg(it.key(), textOf(it.value(), u"domain"_s),
                                                  textOf(it.value(), u"status"_s),
                                                  textList(it->value(u"peers"_s)).join(u", "_s));
    }
    lines << u"services: %1; connected: %2"_s.arg(servicesRunning() ? u"running"_s : u"stopped"_s,
                                                  m_connectedPeers.join(u", "_s));
    for (const auto &[peerId, peerSession] : m_sessions) {
        if (peerSession.chat.status != chatStatus(ChatStatus::Idle) || !peerSession.transfers.empty()) {
            lines << u"%1: chat %2, %3 transfer(s)%4"_s.arg(peerId, peerSession.chat.status)
                         .arg(peerSession.transfers.size())
                         .arg(peerSession.active ? u", active"_s : QString());
        }
    }
    return lines.join(u'\n');
}

// ---------------------------------------------------------------------------
// Time

int AgentSim::scaled(int ms) const
{
    if (ms <= 0)
        return 0;
    return std::max(1, int(std::lround(ms / m_speed)));
}

void AgentSim::later(int ms, std::function<void()> action)
{
    QTimer::singleShot(scaled(ms), this, std::move(action));
}

} // namespace sim
