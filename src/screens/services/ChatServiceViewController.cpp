/*
 * Keeps a peer's chat tab in step with the hub and passes the user's actions on to it. Status and
 * messages take separate paths. A model change queues checkConnectedStatus, which turns the hub's
 * status into a look; applyLook writes that look to the widgets and to the flags that clicks,
 * Return and typing notices consult. Messages reach the list through adoptHistory, which hands the
 * hub's history to the list model, either after a model change, a click or a send, or through
 * scheduleRefresh when a text arrives.
 */
#include "screens/services/ChatServiceViewController.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "model/NetworkRecords.h"
#include "model/ServiceRecords.h"
#include "core/AppNotifications.h"
#include "core/texts/LocalisedStrings.h"
#include "services/ServicesManager.h"
#include "widgets/ColourView.h"
#include "widgets/FocusOnEnable.h"
#include "widgets/HoverBackgroundButton.h"
#include "widgets/PeerText.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "widgets/style/TextField.h"
#include "widgets/style/TextMeasure.h"
#include "screens/models/ChatHistoryModel.h"
#include "screens/services/ChatListView.h"
#include "screens/services/ChatRowDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>

namespace {

constexpr int inputHeight = 30;
constexpr int talkLineHeight = 18;

// The default font is read at each call, so the helper needs a running QApplication.
QLabel *makeLabel(QWidget *parent, const QColor &colour, const QFont &font = QApplication::font())
{
    return TextField::label(QString(), font, colour, parent);
}

// A header line: one line, cut with "…" at its width, whole in its tool tip.
FittedLabel *makeFittedLabel(QWidget *parent, const QColor &colour, const QFont &font = QApplication::font())
{
    return new FittedLabel(font, colour, parent);
}

} // namespace

// The views are built and the first status is read before the constructor returns, so a caller can
// use the widget accessors at once.
ChatServiceViewController::ChatServiceViewController(ServicesManager *serviceManager, std::shared_ptr<Peer> peer,
                                                     QWidget *parent)
    : BaseServiceViewController(serviceManager, std::move(peer), parent)
    , m_talking(MainQueue::nowMs())
{
    setWindowTitle(LocalisedStrings::serviceNameChat());
    viewDidLoad();
}

ChatServiceViewController::~ChatServiceViewController() = default;

// The peer's name cleaned for a single line, or an empty string when there is no peer or it has no
// name.
QString ChatServiceViewController::peerName() const
{
    return peer() ? PeerText::forLine(peer()->name.value_or(QString())) : QString();
}

// Left as the peer record has it, because it serves as a key: it is compared with the address in a
// notification and names the receiver of typing notices.
QString ChatServiceViewController::peerAddress() const
{
    return peer() ? peer()->ip.value_or(QString()) : QString();
}

void ChatServiceViewController::viewDidLoad()
{
    // Both handlers only queue their work and touch no widget themselves, so they can be
    // registered before the views below are made.
    auto &centre = NotificationCenter::defaultCenter();
    centre.addObserver(AppNotifications::ServiceModelChanged, this,
                       [this](const Notification &n) { gotServiceModelChanged(n); });
    centre.addObserver(AppNotifications::ServiceReceivedChatTextEvent, this,
                       [this](const Notification &n) { gotReceivedChatText(n); });

    buildHeader();

    m_messages = new ChatHistoryModel(this);
    m_messages->setOtherName(peerName());
    m_delegate = new ChatRowDelegate(this);
    m_chatTableView = new ChatListView(this);
    m_chatTableView->setObjectName(QStringLiteral("chatTableView"));
    m_chatTableView->setModel(m_messages);
    m_chatTableView->setItemDelegate(m_delegate);
    m_chatTableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_chatTableView->setFrameShape(QFrame::NoFrame);
    m_chatTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The palette is changed on a copy and must be set back to take effect. Base is the role an
    // item view fills its background with.
    QPalette listPalette = m_chatTableView->palette();
    listPalette.setColor(QPalette::Base, AppColours::viewBackgroundColour());
    m_chatTableView->setPalette(listPalette);
    // For a scroll area the point comes in the viewport's coordinates, so it is mapped from the
    // viewport and can go straight to indexAt. popup() returns at once, which is why the menu has
    // to delete itself later.
    connect(m_chatTableView, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        QMenu *menu = makeContextMenu(point);
        menu->popup(m_chatTableView->viewport()->mapToGlobal(point));
    });

    m_talkStatusLabel = makeLabel(this, AppColours::defaultLightTextColour());
    m_talkStatusLabel->setObjectName(QStringLiteral("talkStatusLabel"));

    m_inputField = new QLineEdit(this);
    m_inputField->setObjectName(QStringLiteral("inputField"));
    m_inputField->setEnabled(false);
    m_inputField->setPlaceholderText(LocalisedStrings::chatDisconnectedLabel());
    m_inputField->setAccessibleName(LocalisedStrings::chatTextInputPlaceholder());
    connect(m_inputField, &QLineEdit::returnPressed, this, &ChatServiceViewController::onInputEnter);
    // textEdited, unlike textChanged, is not emitted when code sets or clears the text, so only
    // the user's own typing leads to a typing notice from here.
    connect(m_inputField, &QLineEdit::textEdited, this, &ChatServiceViewController::controlTextDidChange);
    // Enabled once a call is on, the input is where the user types next.
    new FocusOnEnable(m_inputField);

    // The status check comes last because applyLook writes to the header's labels, the button and
    // the input field, which must all exist by then. It also replaces the disconnected texts the
    // widgets start with.
    layoutViews();
    checkConnectedStatus();
}

void ChatServiceViewController::buildHeader()
{
    m_headerContainer = new ColourView(Qt::white, this);
    // The member is a QPointer to QWidget, so the corner radius is reached through a cast, valid
    // because the line above has just made a ColourView.
    static_cast<ColourView *>(m_headerContainer.data())->setCornerRadius(4);
    m_headerContainer->setObjectName(QStringLiteral("headerContainer"));

    // Made before the button, its sibling, so that the button is drawn on top of it. The help
    // label is a child of the strip; the strip sits at the container's origin, so both share
    // coordinates.
    m_headerStrip = new ColourView(AppColours::chatViewTopBarBackground(), m_headerContainer);

    const QFont buttonFont = AppFonts::appFontWithSize(12);
    m_connectionButton = HoverBackgroundButton::blueButton(m_headerContainer);
    m_connectionButton->setObjectName(QStringLiteral("connectionButton"));
    m_connectionButton->setFont(buttonFont);
    m_connectionButton->setTitleColour(AppColours::buttonTextWhite());
    m_connectionButton->setText(LocalisedStrings::chatStartCallButtonTitle());
    // Fixed at load, whatever title the button shows later.
    m_buttonWidth = int(TextMeasure::textWidth(LocalisedStrings::chatStartCallButtonTitle(), buttonFont, 24)) + 20;
    connect(m_connectionButton, &QAbstractButton::clicked, this, &ChatServiceViewController::onConnectionButton);

    m_connectionHelpLabel = makeFittedLabel(m_headerStrip, AppColours::whiteText());
    m_connectionHelpLabel->setObjectName(QStringLiteral("connectionHelpLabel"));
    m_connectionHelpLabel->setFullText(LocalisedStrings::chatStartInfoText());

    m_peerLabel = makeFittedLabel(m_headerContainer, AppColours::darkTextColour(), AppFonts::appSemiBoldFont(15));
    m_peerLabel->setObjectName(QStringLiteral("peerLabel"));
    m_peerLabel->setFullText(peerName());

    m_statusContainer = new QWidget(m_headerContainer);
    m_statusDot = new ColourView(AppColours::redWarningTextColour(), m_statusContainer);
    m_statusDot->setCornerRadius(5);
    m_statusLabel = makeFittedLabel(m_statusContainer, AppColours::defaultLightTextColour());
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setFullText(LocalisedStrings::chatDisconnectedLabel());

    m_headerLine = new ColourView(AppColours::buttonBlue(), m_headerContainer);
}

void ChatServiceViewController::resizeEvent(QResizeEvent *event)
{
    BaseServiceViewController::resizeEvent(event);
    layoutViews();
}

void ChatServiceViewController::layoutViews()
{
    // A resize that comes before the header and the list exist has nothing to place.
    if (!m_headerContainer || !m_chatTableView)
        return;
    const int w = width();
    const int h = height();
    m_headerContainer->setGeometry(0, 0, w, headerHeight);
    m_headerStrip->setGeometry(0, 0, w, headerHeight / 2);
    m_connectionButton->setGeometry(20, 8, m_buttonWidth, 24);
    // The help text takes the rest of the strip: with a button 80 wide in a tab of 400 it starts
    // at 110 and is 280 wide. In a narrow tab the width stops at 0 and never goes negative.
    const int helpLeft = 20 + m_buttonWidth + 10;
    const int helpWidth = std::max(0, w - 10 - helpLeft);
    const int helpHeight = m_connectionHelpLabel->sizeHint().height();
    m_connectionHelpLabel->setGeometry(helpLeft, (headerHeight / 2 - helpHeight) / 2, helpWidth, helpHeight);

    // The name takes what it needs, but leaves the status its 140 points.
    const int nameWidth = std::min(int(TextMeasure::textWidth(peerName(), m_peerLabel->font(), 20)) + 10,
                                   std::max(0, w - 10 - 10 - 140 - 10));
    m_peerLabel->setGeometry(10, headerHeight - 10 - 20, nameWidth, 20);
    // In a tab 400 wide the name gets at most 230, so the status box starts at 250 at the latest
    // and ends at 390, 10 short of the edge. A shorter name draws the box to the left with it.
    m_statusContainer->setGeometry(10 + nameWidth + 10, headerHeight / 2, 140, 40);
    m_statusDot->setGeometry(2, 15, 10, 10);
    const int statusHeight = m_statusLabel->sizeHint().height();
    m_statusLabel->setGeometry(14, (40 - statusHeight) / 2, 140 - 15, statusHeight);
    m_headerLine->setGeometry(0, headerHeight - 1, w, 1);

    // Worked up from the bottom edge, so the list takes up any change in height. At a height of
    // 500 the list runs from 80 to 434, the typing line from 438 to 456 and the input from 460 to
    // 490.
    const int listBottom = h - 10 - inputHeight - 4 - talkLineHeight - 4;
    m_chatTableView->setGeometry(0, headerHeight, w, std::max(0, listBottom - headerHeight));
    m_talkStatusLabel->setGeometry(10, listBottom + 4, std::max(0, w - 20), talkLineHeight);
    m_inputField->setGeometry(10, h - 10 - inputHeight, std::max(0, w - 20), inputHeight);
}

// The one place that writes m_isConnected, so the dot's colour and the flag can't drift apart.
void ChatServiceViewController::setConnected(bool connected)
{
    m_isConnected = connected;
    m_statusDot->setColour(connected ? AppColours::powerOnGreen() : AppColours::redWarningTextColour());
}

// Without a hub, a peer or a status the tab shows the look for no status and an empty typing line.
// Otherwise the status record supplies the look, the typing line and the other side's name.
void ChatServiceViewController::checkConnectedStatus()
{
    ServicesManager *hub = serviceManager();
    const auto status = hub && peer() ? hub->getChatStatusInfo(*peer()) : nullptr;
    if (!status) {
        SystemLog::write(QStringLiteral("checkConnected Status is nil"));
        applyLook(chatLook(std::nullopt, peerName(), ChatLookTexts::localised()));
        m_talkStatusLabel->setText(QString());
        return;
    }
    SystemLog::write(QStringLiteral("checkConnected Status ") + status->description());
    m_chatStatusInfo = status;
    // The name from the chat status wins over the one in the peer record. Both have been through
    // PeerText::forLine before they are shown.
    m_messages->setOtherName(status->user_them.isEmpty() ? peerName() : PeerText::forLine(status->user_them));
    // Must come before the typing line, which is built from m_isConnected: applyLook is what
    // brings that flag up to date.
    applyLook(chatLook(status->status, peerName(), ChatLookTexts::localised()));
    m_talkStatusLabel->setText(chatTypingLine(m_isConnected, status->talking_them, PeerText::forLine(status->user_them),
                                              peerName(), LocalisedStrings::chatTalkingStatusActive()));
}

void ChatServiceViewController::applyLook(const ChatLook &look)
{
    m_look = look.kind;
    // Has to precede updateTalking below, which hands m_isConnected to the talking rule.
    setConnected(look.isConnected);
    m_isCalling = look.isCalling;
    m_statusLabel->setFullText(look.statusText);
    m_connectionButton->setText(look.buttonTitle);
    m_connectionButton->setAccessibleName(look.buttonTitle);
    if (look.kind == ChatLookKind::Connected)
        updateTalking();
    m_inputField->setEnabled(look.inputEnabled);
    m_inputField->setPlaceholderText(look.placeholder);
    m_connectionHelpLabel->setFullText(look.helpText);
}

// The rule weighs the call state, whether the field is empty and the time, and answers with a
// value only when a notice is due. An empty answer sends and logs nothing.
void ChatServiceViewController::updateTalking()
{
    const auto talking = m_talking.update(m_isConnected, m_inputField->text().isEmpty(), MainQueue::nowMs());
    if (!talking)
        return;
    SystemLog::write(*talking ? QStringLiteral("Update talking - true") : QStringLiteral("Update talking - false"));
    if (ServicesManager *hub = serviceManager())
        hub->sendTalking(peerAddress(), *talking);
}

void ChatServiceViewController::controlTextDidChange()
{
    updateTalking();
}

void ChatServiceViewController::onConnectionButton()
{
    ServicesManager *hub = serviceManager();
    if (!hub || !peer())
        return;
    // Tested first, so that a click during a call attempt ends the attempt. The flags are not
    // changed here; they follow when the hub's new status is read.
    if (m_isCalling) {
        hub->endChatCall(peer());
        return;
    }
    if (m_isConnected)
        hub->endChatCall(peer());
    else
        hub->startChatCall(peer());
    // Takes the history over even if it has no newer events, and brings the end of the list into
    // view after the click.
    refreshList();
}

void ChatServiceViewController::onInputEnter()
{
    const QString text = m_inputField->text();
    // The text itself is not written to the log: chat content stays private.
    SystemLog::write(QStringLiteral("send message text (") + QString::number(text.size())
                     + QStringLiteral(" characters)"));
    ServicesManager *hub = serviceManager();
    // The text is not added to the model here. The rows come from the hub's history alone, so the
    // list is refreshed right after sending to show it.
    if (m_isConnected && !text.isEmpty() && hub && peer()) {
        hub->sendChatMessage(peer(), text);
        refreshList();
    }
    // Emptying the field sends no typing notice (it is no user edit).
    m_inputField->clear();
}

// The hub's history is bounded, so "longer" is "has events newer than the
// shown ones".
void ChatServiceViewController::adoptHistory(bool onlyWhenLonger)
{
    ServicesManager *hub = serviceManager();
    if (!hub || !peer())
        return;
    const ChatHistory history = hub->messageHistoryForPeer(*peer());
    // Event numbers are compared because a full history can gain events without growing. With 120
    // shown and 120 in the hub the list is left alone, and so is the place the user has scrolled
    // to; with 123 it is replaced and scrolled to the end.
    if (onlyWhenLonger && history.endNumber() <= m_messages->endNumber())
        return;
    m_messages->follow(history);
    m_chatTableView->scrollToBottom();
}

void ChatServiceViewController::refreshList()
{
    adoptHistory(false);
}

// However many texts arrive in one turn of the event loop, the list is
// refreshed once, after them. A text after a quiet spell shows at the end of
// its turn; during a burst the list follows at most once a frame, so a burst
// costs a few layouts of the list, not one for each read of the link.
void ChatServiceViewController::scheduleRefresh()
{
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    auto refresh = [this] {
        // Cleared before the list is refreshed, so a text that arrives from here on can schedule
        // the next refresh.
        m_refreshScheduled = false;
        m_lastRefreshMs = MainQueue::nowMs();
        refreshList();
    };
    // With the last refresh at 1000 ms, a text at 1010 waits 6 ms, while one at 1100 gives -84 and
    // goes to the next turn. The first text has no earlier refresh and doesn't wait.
    const qint64 wait = m_lastRefreshMs ? *m_lastRefreshMs + refreshIntervalMs - MainQueue::nowMs() : 0;
    if (wait <= 0)
        MainQueue::async(refresh, this);
    else
        MainQueue::after(int(wait), refresh, this);
}

void ChatServiceViewController::gotServiceModelChanged(const Notification &)
{
    MainQueue::async(
        [this] {
            // The status goes first, so the model has the other side's name before it takes new
            // rows. The history is then adopted only if it has newer events, since a model change
            // may have nothing to do with chat and should not move the list.
            checkConnectedStatus();
            adoptHistory(true);
        },
        this);
}

void ChatServiceViewController::gotReceivedChatText(const Notification &notification)
{
    const QVariant address = notification.userInfo.value(QStringLiteral("address"));
    // A missing address gives an invalid QVariant, which fails the type test. A peer without an
    // address is turned away as well, or it would match a notification whose address is empty.
    if (address.typeId() != QMetaType::QString || peerAddress().isEmpty() || address.toString() != peerAddress())
        return;
    SystemLog::write(QStringLiteral("Received new message from ") + address.toString());
    scheduleRefresh();
}

QMenu *ChatServiceViewController::makeContextMenu(const QPoint &viewportPoint)
{
    // Over empty space indexAt gives an invalid index, whose row is -1; the copy item is then
    // disabled.
    const int row = m_chatTableView->indexAt(viewportPoint).row();
    auto *menu = new QMenu(m_chatTableView);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copy = menu->addAction(LocalisedStrings::chatCopyMessage());
    copy->setEnabled(row >= 0);
    connect(copy, &QAction::triggered, this, [this, row] { onCopyMessage(row); });
    return menu;
}

void ChatServiceViewController::onCopyMessage(int row)
{
    SystemLog::write(QStringLiteral("Copy message  ") + QString::number(row));
    // The row was fixed when the menu opened and this method is public, so the number is checked
    // against the rows there are now.
    if (row < 0 || row >= m_messages->rowCount())
        return;
    auto *copied = new QMimeData;
    copied->setText(m_messages->rowAt(row).message);
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(copied);
}
