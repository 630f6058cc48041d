#pragma once
// The chat tab of a peer's services window: a header (call button, help
// text, the peer's name, a status dot and label), the message list, the
// input field and the line that says when the other side is typing.
//
// The tab keeps no call state of its own: it reads the peer's chat status
// from the hub at load and on every "ServiceModelChanged" and shows the
// look chosen for it (ChatLook), and it shows the hub's chat history of the
// peer. Its actions (start and end a call, send a text, typing notices) go
// to the hub. Every text a peer gives is plain text.

#include "widgets/ColourView.h"
#include "widgets/FittedLabel.h"
#include "widgets/HoverBackgroundButton.h"
#include "screens/services/BaseServiceViewController.h"
#include "screens/services/ChatLook.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>

#include <memory>
#include <optional>

class ChatHistoryModel;
class ChatRowDelegate;
class ChatStatusInfo;
class ServicesManager;
class Peer;
class QMenu;
struct Notification;

class ChatServiceViewController : public BaseServiceViewController
{
    Q_OBJECT
public:
    // During a burst of received texts the list follows at most this often.
    static constexpr qint64 refreshIntervalMs = 16;

    static constexpr int maxTextBoxWidth = 320;
    static constexpr int textPadding = 5;
    static constexpr int chatDotSide = 15;
    static constexpr int headerHeight = 80;

    // Builds the tab for the peer; it shows no messages until its first
    // refresh (a model change, a matching chat text, a click or a send).
    ChatServiceViewController(ServicesManager *serviceManager, std::shared_ptr<Peer> peer, QWidget *parent = nullptr);
    ~ChatServiceViewController() override;

    QWidget *headerContainer() const { return m_headerContainer; }
    QListView *chatTableView() const { return m_chatTableView; }
    QLineEdit *inputField() const { return m_inputField; }
    QLabel *talkStatusLabel() const { return m_talkStatusLabel; }
    HoverBackgroundButton *connectionButton() const { return m_connectionButton; }
    QLabel *connectionHelpLabel() const { return m_connectionHelpLabel; }
    QLabel *peerLabel() const { return m_peerLabel; }
    QWidget *statusDot() const { return m_statusDot; }
    QLabel *statusLabel() const { return m_statusLabel; }
    ChatHistoryModel *messages() const { return m_messages; }
    std::shared_ptr<ChatStatusInfo> chatStatusInfo() const { return m_chatStatusInfo; }
    bool isConnected() const { return m_isConnected; }
    bool isCalling() const { return m_isCalling; }
    ChatLookKind look() const { return m_look; }

    void checkConnectedStatus();
    void gotServiceModelChanged(const Notification &notification);
    void gotReceivedChatText(const Notification &notification);
    void onConnectionButton();
    void onInputEnter();
    // The user changed the input field's text.
    void controlTextDidChange();
    void updateTalking();
    // Copies the message of the row (the clicked row of the context menu).
    void onCopyMessage(int row);
    // The context menu of the message list at a viewport point; its copy
    // item is enabled only over a row.
    QMenu *makeContextMenu(const QPoint &viewportPoint);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void viewDidLoad();
    void buildHeader();
    void layoutViews();
    void setConnected(bool connected);
    void applyLook(const ChatLook &look);
    void refreshList();
    void scheduleRefresh();
    void adoptHistory(bool onlyWhenLonger);
    QString peerName() const;
    QString peerAddress() const;

    QPointer<QWidget> m_headerContainer;
    QPointer<QWidget> m_headerStrip;
    QPointer<ColourView> m_headerLine;
    QPointer<QListView> m_chatTableView;
    QPointer<QLineEdit> m_inputField;
    QPointer<QLabel> m_talkStatusLabel;
    QPointer<HoverBackgroundButton> m_connectionButton;
    QPointer<FittedLabel> m_connectionHelpLabel;
    QPointer<FittedLabel> m_peerLabel;
    QPointer<QWidget> m_statusContainer;
    QPointer<ColourView> m_statusDot;
    QPointer<FittedLabel> m_statusLabel;
    ChatHistoryModel *m_messages = nullptr;
    ChatRowDelegate *m_delegate = nullptr;
    std::shared_ptr<ChatStatusInfo> m_chatStatusInfo;
    TalkingRule m_talking;
    int m_buttonWidth = 0;
    bool m_isConnected = false;
    bool m_isCalling = false;
    bool m_refreshScheduled = false;
    // When the list last followed received texts, on MainQueue's clock.
    std::optional<qint64> m_lastRefreshMs;
    ChatLookKind m_look = ChatLookKind::Disconnected;
};
