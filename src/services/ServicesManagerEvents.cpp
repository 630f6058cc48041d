// The services hub: service events, the chat histories, the incoming-call
// alert and the service-connect error.

#include "services/ServicesManager.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "protocol/ProtocolNames.h"
#include "model/NetworkRecords.h"
#include "link/PeerClient.h"
#include "core/AppError.h"
#include "core/AppNotifications.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "services/ServicesUi.h"

namespace {

// Used as the sender of messages and hang-ups made on this side. The history they go into is still
// keyed by the peer's IP, so such an event's address differs from its key.
const QString localAddress = QStringLiteral("local");
const QString messageKey = QStringLiteral("message");

// The event as a log line, a chat text shown by its length only.
QString loggable(const ServiceEvent &event)
{
    // The text is replaced in a copy because the same event is kept in the chat history, where it
    // must stay whole. For the message "hello" the log shows "<5 chars>"; the length counts UTF-16
    // units.
    ServiceEvent copy = event;
    if (copy.params && copy.params->value(messageKey).isString()) {
        const qsizetype length = copy.params->value(messageKey).toString().size();
        copy.params->insert(messageKey, QStringLiteral("<%1 chars>").arg(length));
    }
    return copy.description();
}

std::shared_ptr<ServiceEvent> localChatEvent(const QString &address, const QString &command,
                                             const std::optional<QJsonObject> &params = std::nullopt)
{
    auto event = std::make_shared<ServiceEvent>();
    event->address = address;
    event->service = ServiceType::Chat;
    event->command = command;
    event->params = params;
    event->eventDate = MainQueue::now();
    return event;
}

QString connectErrorMessage(const QJsonValue &code)
{
    // A null, undefined or non-string code becomes nullopt, which equals none of the values
    // compared below and so ends at the general error text.
    const auto known = code.isString() ? ServiceConnectErrorText.fromText(code.toString()) : std::nullopt;
    if (known == ServiceConnectError::failedToConnect)
        return LocalisedStrings::serviceErrorFailedToConnectBody();
    if (known == ServiceConnectError::protocolError)
        return LocalisedStrings::serviceErrorProtocolErrorBody();
    if (known == ServiceConnectError::servicesNotActive)
        return LocalisedStrings::serviceErrorServicesNotActiveBody();
    return LocalisedStrings::error();
}

} // namespace

// A chat text, hang-up or answer goes to the history and to observers; a chat call goes to the
// alert queue and leaves no history entry. The serviceError check stands outside the chat branch,
// so it applies whatever the event's service is.
void ServicesManager::handleServiceEvent(const std::shared_ptr<ServiceEvent> &event)
{
    if (!event)
        return;
    if (debug())
        log(QStringLiteral("ServiceManager:: handle event ") + loggable(*event));

    if (event->service == ServiceType::Chat) {
        const QString &command = event->command;
        if (command == DetailsCommand::chatText || command == DetailsCommand::chatHangup
            || command == DetailsCommand::chatAnswer) {
            // ofPeer is false because the address came with the event and may belong to no peer;
            // historyFor then looks it up. The append precedes the notification, so an observer
            // that reads the history finds the event there.
            appendToHistory(event->address, event, false);
            if (command != DetailsCommand::chatText)
                m_standingCalls.ended(event->address);
            NotificationCenter::defaultCenter().post(AppNotifications::ServiceReceivedChatTextEvent, this,
                                                     QVariantMap{{QStringLiteral("address"), event->address}});
        } else if (command == DetailsCommand::chatCall) {
            raiseIncomingCall(event->address);
        }
    }
    if (event->command == DetailsCommand::serviceError)
        reportServiceConnectError(*event);
}

void ServicesManager::appendToHistory(const QString &address, const std::shared_ptr<ServiceEvent> &event, bool ofPeer)
{
    historyFor(address, ofPeer).append(event);
}

// The peer is looked up when an address's history is made, and again for an
// address no peer had only when its small history is full.
ChatHistory &ServicesManager::historyFor(const QString &address, bool ofPeer)
{
    auto found = m_history.find(address);
    if (found == m_history.end()) {
        // With ofPeer true the caller vouches for the address and the lookup is skipped. Otherwise
        // an address without a peer gets the small capacity and joins m_unknownAddresses, which
        // keeps the order of arrival.
        const bool known = ofPeer || peerWithAddress(address);
        if (!known) {
            // Room is made before the append, so the list does not grow past its limit, and before
            // the insert below, whose element is returned by reference.
            if (m_unknownAddresses.size() >= maxUnknownAddresses)
                dropOldestUnknownAddress();
            m_unknownAddresses.append(address);
        }
        return *m_history.insert(address, ChatHistory(known ? ChatHistory::maxEvents : unknownAddressEvents));
    }
    // A history of full capacity skips the lookup. If the small capacity were 20, events 2 to 20
    // from a stranger would cost no lookup and the 21st would be the first to ask again whether a
    // peer now has the address.
    if (found->capacity() < ChatHistory::maxEvents
        && (ofPeer || (found->size() >= found->capacity() && peerWithAddress(address)))) {
        found->setCapacity(ChatHistory::maxEvents);
        // Taken off the list along with the raise; otherwise dropOldestUnknownAddress could later
        // delete the history of a peer that is now known.
        m_unknownAddresses.removeOne(address);
    }
    return *found;
}

void ServicesManager::dropOldestUnknownAddress()
{
    // takeFirst needs a non-empty list; historyFor calls this when the limit is reached. Oldest
    // means first added: later events do not move an address back in the list.
    const QString address = m_unknownAddresses.takeFirst();
    m_history.remove(address);
    ++m_droppedUnknownAddresses;
    // A flood from many addresses writes a line for the first and every
    // thousandth after it.
    if (m_droppedUnknownAddresses == 1 || m_droppedUnknownAddresses % 1000 == 0)
        log(QStringLiteral("ServicesManager:: chat history of %1 dropped: no peer has the address (%2 dropped)")
                .arg(address)
                .arg(m_droppedUnknownAddresses));
}

// A call from an address the model does not know is not remembered, so a
// later call from that peer, once known, still rings. A call while the
// caller's alert is asked already asks nothing more.
void ServicesManager::raiseIncomingCall(const QString &address)
{
    const auto peer = peerWithAddress(address);
    if (!peer) {
        SystemLog::write(QStringLiteral("ServicesManager:: call from an unknown address ignored: ") + address);
        return;
    }
    // Noted before the duplicate check, so a repeat call still reaches m_standingCalls while an
    // alert is pending. The chat status at this moment goes with it; followCallStatus reports the
    // later ones.
    m_standingCalls.rang(address, chatStatusOf(*peer));
    if (m_notifiedChatCalls.contains(address))
        return;
    // Set here and cleared by done in askAboutCall. The lambda holds its own copies of the address
    // and the peer pointer, because the question runs later, when the event may be gone.
    m_notifiedChatCalls.insert(address);
    ask([this, address, peer] { askAboutCall(address, peer); });
}

// The call is asked about only while it stands when its turn comes, and
// answered only while it still stands when the answer comes: a caller who
// gave up meanwhile gets neither an answer nor a hang-up.
void ServicesManager::askAboutCall(const QString &address, const std::shared_ptr<Peer> &peer)
{
    // Has to run on each way out: an address left in m_notifiedChatCalls would make
    // raiseIncomingCall return early, and the caller's next call would raise no alert.
    const auto done = [this, &address] {
        m_standingCalls.forget(address);
        m_notifiedChatCalls.remove(address);
    };
    if (!m_standingCalls.stands(address)) {
        SystemLog::write(QStringLiteral("ServicesManager:: a call that ended before it was shown: ") + address);
        done();
        return;
    }
    int answer = -1;
    if (m_env.ui) {
        m_env.ui->activateApp();
        ServicesAlertRequest request;
        // The title and the text are English in every language, by design;
        // only the buttons are translated.
        request.messageText = QStringLiteral("Incoming Chat Call");
        request.informativeText = peer->name.value_or(address) + QStringLiteral(" wants to start a chat call.");
        // Accept has to stay first, since the result is compared with firstButton below and
        // another button hangs up.
        request.buttonTitles = {LocalisedStrings::fileTransferAccept(), LocalisedStrings::fileTransferReject()};
        answer = m_env.ui->runAlert(request);
    }
    // Checked a second time because a hang-up event or a status change may have ended the call
    // while the alert was open.
    if (!m_standingCalls.stands(address)) {
        SystemLog::write(QStringLiteral("ServicesManager:: a call that ended while it was asked: ") + address);
    } else if (answer == ServicesUi::firstButton) {
        SystemLog::write(QStringLiteral("Accepted"));
        answerChatCall(address);
        openServicesForPeer(peer, ServiceType::Chat);
    } else {
        endChatCall(peer);
    }
    done();
}

std::optional<ChatStatus> ServicesManager::chatStatusOf(const Peer &peer) const
{
    const auto chat = getChatStatusInfo(peer);
    return chat ? std::optional(chat->status) : std::nullopt;
}

void ServicesManager::followCallStatus()
{
    // A caller who is no longer in the model is reported as nullopt, the same value as a peer
    // without a chat status.
    for (const QString &address : m_standingCalls.addresses()) {
        const auto peer = peerWithAddress(address);
        m_standingCalls.statusSeen(address, peer ? chatStatusOf(*peer) : std::nullopt);
    }
}

void ServicesManager::reportServiceConnectError(const ServiceEvent &event)
{
    const auto peer = peerWithAddress(event.address);
    // Only a peer with a pending connection gets an alert. Its id is removed before the posts, so
    // a repeated error stays silent unless the peer is pending again, and observers no longer find
    // it in m_pendingPeers.
    if (!peer || !peer->id || !m_pendingPeers.contains(*peer->id))
        return;
    m_pendingPeers.removeAll(*peer->id);
    const QJsonValue code = event.params ? event.params->value(QStringLiteral("errorCode")) : QJsonValue();
    const AppErrorObject error = AppError::error(LocalisedStrings::serviceErrorConnectTitle(),
                                                 connectErrorMessage(code), AppErrorCode::serviceError);
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    centre.post(AppNotifications::ErrorAlertNotification, nullptr,
                QVariantMap{{QStringLiteral("error"), QVariant::fromValue(error)}});
    centre.post(AppNotifications::ServiceModelChanged, nullptr);
}

// Calls, file offers and notices share this queue, so their alerts come one at a time. A post is
// needed only for a sole entry while nothing runs: with more entries one is already under way, and
// a running askNext posts for what is left.
void ServicesManager::ask(std::function<void()> question)
{
    m_questions.push_back(std::move(question));
    if (!m_asking && m_questions.size() == 1)
        MainQueue::async([this] { askNext(); }, this);
}

void ServicesManager::askNext()
{
    if (m_asking || m_questions.empty())
        return;
    m_asking = true;
    // Moved out and popped before it runs, because a question may itself call ask, as a failed
    // save does through tellUser. The local copy keeps the closure alive until the call returns,
    // and m_asking makes a nested askNext return at once.
    const std::function<void()> question = std::move(m_questions.front());
    m_questions.pop_front();
    question();
    m_asking = false;
    if (!m_questions.empty())
        MainQueue::async([this] { askNext(); }, this);
}

// --- Chat -----------------------------------------------------------------------

QList<std::shared_ptr<ServiceEvent>> ServicesManager::getMessageHistoryForPeer(const Peer &peer) const
{
    return messageHistoryForPeer(peer).events();
}

// Reads with value, so a peer without a history yields an empty one and, unlike in historyFor, no
// entry is added.
ChatHistory ServicesManager::messageHistoryForPeer(const Peer &peer) const
{
    return peer.ip ? m_history.value(*peer.ip) : ChatHistory();
}

std::shared_ptr<ChatStatusInfo> ServicesManager::getChatStatusInfo(const Peer &forPeer) const
{
    if (!m_model || !forPeer.id)
        return nullptr;
    // The model is keyed by peer id, while the histories are keyed by IP. A missing entry, missing
    // services or a chat value that is not an object each give null.
    const auto entry = m_model->status.value(*forPeer.id);
    if (!entry || !entry->services)
        return nullptr;
    const QJsonValue chat = entry->services->value(ServiceTypeText.text(ServiceType::Chat));
    return chat.isObject() ? MappedObject::make<ChatStatusInfo>(chat.toObject()) : nullptr;
}

void ServicesManager::sendChatMessage(const std::shared_ptr<Peer> &toPeer, const QString &message)
{
    if (!toPeer || !toPeer->ip)
        return;
    // Recorded even when there is no link to send it. Passing true for ofPeer also raises a
    // history that began with the small capacity.
    appendToHistory(*toPeer->ip, localChatEvent(localAddress, QString(), QJsonObject{{messageKey, message}}), true);
    if (m_link)
        m_link->sendChatMessage(*toPeer->ip, message);
}

void ServicesManager::startChatCall(const std::shared_ptr<Peer> &withPeer)
{
    if (withPeer && m_link)
        m_link->startChat(*withPeer);
}

void ServicesManager::endChatCall(const std::shared_ptr<Peer> &withPeer)
{
    if (!withPeer || !withPeer->ip)
        return;
    appendToHistory(*withPeer->ip, localChatEvent(localAddress, DetailsCommand::chatHangup), true);
    if (m_link)
        m_link->hangupChatCall(*withPeer->ip, ChatHangupReason::CallEnded);
}

void ServicesManager::answerChatCall(const QString &fromAddress)
{
    // The recorded event carries the caller's address, where endChatCall uses localAddress.
    appendToHistory(fromAddress, localChatEvent(fromAddress, DetailsCommand::chatAnswer), true);
    if (m_link)
        m_link->answerChatCall(fromAddress);
}

void ServicesManager::sendTalking(const QString &toAddress, bool isTalking)
{
    if (m_link)
        m_link->sendTalking(toAddress, isTalking);
}
