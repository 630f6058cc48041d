#pragma once
// The peer-services hub: everything between this machine and a remote
// peer's services meets here. It merges the agent's service model, tracks
// service connects, keeps one services window per peer, turns chat events
// into histories and the incoming-call alert, keeps the transfer records,
// raises one prompt per offered file and places accepted files in the
// Downloads folder.
//
// Pending connects, windows and transfers are kept by peer id; chat
// histories and call alerts by address (the peer's ip); offered files by
// (peer id, file id), since a file id is unique only within one peer.
//
// The hub has no widgets: alerts, prompts, windows and activation go through
// the ServicesUi that the app hands it, always from a main-queue block of its
// own so that the link's receive path never waits on a person.
//
// Split by job: ServicesManager.cpp (model, connects, windows),
// ServicesManagerEvents.cpp (service events and chat),
// ServicesManagerTransfers.cpp (transfers, offers and downloads).

#include "protocol/Enumerations.h"
#include "model/ServiceEvent.h"
#include "model/ServiceRecords.h"
#include "model/TransferIds.h"
#include "model/TransferRecords.h"
#include "services/ChatHistory.h"
#include "services/FileOfferQuestion.h"
#include "services/StandingCalls.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class LogSink;
class Peer;
class PeerClient;
class PeerDataManager;
class QUrl;
class ServicesUi;
class ServicesWindow;

class ServicesManager : public QObject
{
    Q_OBJECT
public:
    // What the hub is made with.
    struct Environment
    {
        LogSink *logger = nullptr;
        PeerDataManager *dataManager = nullptr;
        ServicesUi *ui = nullptr;
        std::function<bool()> debugSwitch;
        // The user's Downloads folder (SystemInfo's by default).
        std::function<QString()> downloadsFolder;
    };

    using OfferKey = std::pair<PeerID, TransferFileID>;

    explicit ServicesManager(Environment environment, QObject *parent = nullptr);
    ~ServicesManager() override;

    // The link is made after the hub; commands wait for it. Everything the
    // services windows and tabs send the agent goes through the hub.
    void setPeerClient(PeerClient *link);

    // --- State ----------------------------------------------------------
    const QStringList &pendingPeers() const { return m_pendingPeers; }
    const QSet<QString> &notifiedChatCalls() const { return m_notifiedChatCalls; }
    std::shared_ptr<ServicesModel> model() const { return m_model; }
    ServicesWindow *windowForPeer(const QString &peerId) const;
    const QHash<QString, ChatHistory> &peerMessageHistory() const { return m_history; }

    // --- The link's handlers ---------------------------------------------
    void handleServiceModelChange(const QJsonObject &details);
    void handleServiceEvent(const std::shared_ptr<ServiceEvent> &event);

    // --- Connects and windows -----------------------------------------------
    // Opens the window of a connected peer, else starts a service connect.
    void connectToPeer(const std::shared_ptr<Peer> &peer);
    // Opens the peer's window, or brings the open one forward, on the tab of
    // the service when one is given.
    void openServicesForPeer(const std::shared_ptr<Peer> &peer,
                             std::optional<ServiceType> toServiceType = std::nullopt);
    // Ends the peer's services on this side: "service-active" false, the
    // window and the chat history forgotten. A window calls it with itself
    // as caller; it then acts only while the map holds that window or no
    // window at all, so a window opened meanwhile keeps its state.
    void closeServicesForPeer(const std::shared_ptr<Peer> &peer, const ServicesWindow *caller = nullptr);
    // The application ends: every open window tells the agent, while the
    // link still stands, that its services are no longer active, and goes;
    // so does every closed window that waits to be released, whose release
    // says it once more.
    void closeAllServices();
    // Tells the agent again that this side's services for the peer are
    // active, as an open window does every so often.
    void keepServicesActive(const Peer &peer);
    bool isConnectedToPeer(const Peer &peer) const;
    bool isPendingConnectionToPeer(const QString &peerId) const;
    bool servicesActive() const;
    std::shared_ptr<PeerServiceInfo> getInfoForPeer(const QString &peerId) const;
    std::shared_ptr<Service> getService(const QString &forPeer, ServiceType serviceType) const;

    // --- Chat ------------------------------------------------------------------
    // A peer's address keeps its newest ChatHistory::maxEvents events. An
    // address that no peer has keeps unknownAddressEvents, and only the
    // newest maxUnknownAddresses such addresses are kept (an older one is
    // dropped with a log line); when a peer with the address appears, its
    // history takes a peer's bound.
    static constexpr qsizetype unknownAddressEvents = 100;
    static constexpr qsizetype maxUnknownAddresses = 16;
    QList<std::shared_ptr<ServiceEvent>> getMessageHistoryForPeer(const Peer &peer) const;
    // The peer's history with its event numbers (empty when there is none).
    ChatHistory messageHistoryForPeer(const Peer &peer) const;
    std::shared_ptr<ChatStatusInfo> getChatStatusInfo(const Peer &forPeer) const;
    void sendChatMessage(const std::shared_ptr<Peer> &toPeer, const QString &message);
    // Calls the peer; the agent reports the call as the peer's chat status.
    void startChatCall(const std::shared_ptr<Peer> &withPeer);
    void endChatCall(const std::shared_ptr<Peer> &withPeer);
    void answerChatCall(const QString &fromAddress);
    // Tells the peer at the address whether this side is typing.
    void sendTalking(const QString &toAddress, bool isTalking);

    // --- Transfers and downloads -----------------------------------------------
    QList<std::shared_ptr<TransferDetails>> getFileTransferDetails(const QString &forPeerID) const;
    // Offers the local file to the peer.
    void sendFile(const QUrl &file, const std::shared_ptr<Peer> &toPeer);
    // The transfer's ids come each as its own type, so a swapped pair does
    // not compile; theFile is the full path of the target file.
    void acceptFileTransfer(const TransferFileID &fileID, const PeerID &peerID, const PeerAddress &peerIP,
                            const QString &theFile);
    void clearFileTransfer(const TransferFileID &fileID, const PeerAddress &peerIP, const PeerID &peerID);
    // The user's confirmed cancel, acted on as the transfer's record stands
    // now: a running transfer is cancelled, a finished one is cleared (never
    // cancelled), and one no longer recorded is left alone.
    void cancelFileTransfer(const TransferFileID &fileID, const PeerAddress &peerIP, const PeerID &peerID);
    // The Downloads folder; "" when there is none.
    QString downloadPath() const;
    // A free path in the Downloads folder for the peer's file name, created
    // empty with createFile. None when no such path can be had.
    std::optional<QString> downloadPath(const QString &withFile, bool createFile) const;
    // How an offered file came to be accepted.
    enum class OfferRoute {
        prompt,            // the user's answer to its prompt
        notificationClick, // a click on a delivered transfer notification
    };
    // True while the kept service model reports the offer waiting for this
    // machine's answer.
    bool isOfferWaiting(const TransferDetails &offer) const;
    // Accepts an offered file into a new empty file in Downloads; from a
    // prompt it opens the peer's window on its file-transfer tab. When no
    // file can be made the offer is refused and the user told: a failure
    // is never sent as an acceptance.
    void receiveOfferedFile(const TransferDetails &offer, OfferRoute route);

    // The words of remaining-time texts in the user's language.
    static RemainingTimeWords remainingTimeWords();

private:
    bool debug() const { return m_env.debugSwitch && m_env.debugSwitch(); }
    void log(const QString &text) const;
    std::shared_ptr<Peer> peerWithID(const QString &id) const;
    std::shared_ptr<Peer> peerWithAddress(const QString &address) const;

    void takeConnectedPeers();
    void runTransferPass();
    void updateTransfers(const QString &key, const PeerServiceStatus &entry,
                         const PeerServiceStatus::ReportedTransfers &transfers,
                         QList<std::shared_ptr<TransferDetails>> &completed,
                         QList<std::shared_ptr<TransferDetails>> &waiting);
    // Asks the user about the offer, in its turn, and acts on the answer.
    void promptForOffer(const std::shared_ptr<TransferDetails> &offer);
    // The user's answer to an offer's question, acted on as the offer stands
    // when the answer comes: only an offer the agent still reports waiting
    // for this machine is accepted or refused; for any other, no file is
    // made and nothing is sent.
    void answerOffer(const TransferDetails &offer, FileOfferAnswer answer);
    std::shared_ptr<FileTransferStatusInfo> reportedTransfer(const PeerID &peerID, const TransferFileID &fileID) const;

    // ofPeer: the address is known to be a peer's (this side's own events).
    void appendToHistory(const QString &address, const std::shared_ptr<ServiceEvent> &event, bool ofPeer);
    ChatHistory &historyFor(const QString &address, bool ofPeer);
    void dropOldestUnknownAddress();
    void raiseIncomingCall(const QString &address);
    void askAboutCall(const QString &address, const std::shared_ptr<Peer> &peer);
    std::optional<ChatStatus> chatStatusOf(const Peer &peer) const;
    // The callers' chat status after a service-model change.
    void followCallStatus();
    void reportServiceConnectError(const ServiceEvent &event);
    // Deletes every open window, after emptying the window map.
    void deleteWindows();
    // Deletes the closed windows that wait to be released.
    void releaseClosedWindows();
    void tellUser(const QString &title, const QString &message);
    // Questions to the user (a call, an offered file, a failure) run one at
    // a time, each from a main-queue block: however many arrive while one is
    // up, none is lost and no modal loop nests inside another.
    void ask(std::function<void()> question);
    void askNext();

    Environment m_env;
    QPointer<PeerClient> m_link;

    QStringList m_pendingPeers;
    QSet<OfferKey> m_notifiedAcceptTransfers;
    QSet<QString> m_notifiedChatCalls;
    StandingCalls m_standingCalls;
    std::shared_ptr<ServicesModel> m_model;
    QHash<QString, QPointer<ServicesWindow>> m_windowMap;
    // Windows that left the map on their close and go after the current event.
    QList<QPointer<ServicesWindow>> m_closedWindows;
    // The address each open window told the agent it is active for, by peer id.
    QHash<QString, QString> m_windowAddress;
    QHash<QString, ChatHistory> m_history;
    QStringList m_unknownAddresses; // kept histories of addresses no peer had, oldest first
    qint64 m_droppedUnknownAddresses = 0;
    QHash<QString, QList<std::shared_ptr<TransferDetails>>> m_transferMap;
    std::deque<std::function<void()>> m_questions;
    bool m_asking = false;
};
