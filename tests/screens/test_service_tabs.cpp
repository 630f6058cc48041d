// The service grid and the chat tab of a services window, against the real
// hub and link and a fake agent: the grid's tiles per advertised set and
// its clicks; the chat tab's looks per chat status, the one-second typing
// rule on the main queue's clock, sending, the call button, the history's
// refresh rules, copy, and a peer that goes away mid-chat.

#include "DeviceScreenFixture.h"

#include "core/texts/LocalisedStrings.h"
#include "widgets/style/AppColours.h"
#include "screens/models/ChatHistoryModel.h"
#include "screens/services/ChatRowDelegate.h"
#include "screens/services/ChatRowMetrics.h"
#include "screens/services/ChatServiceViewController.h"
#include "screens/services/ServiceCollectionViewItem.h"
#include "screens/services/ServiceSelectController.h"
#include "screens/services/ServicesTabViewController.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QJsonArray>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cmath>

namespace {

// The chat commands sent, as "command params" lines.
QStringList chatCommands(const QList<QJsonObject> &sent)
{
    QStringList lines;
    for (const QJsonObject &command : sent) {
        if (command.value(u"name"_qs) != u"service-command"_qs)
            continue;
        const QJsonObject details = command.value(u"details"_qs).toObject();
        lines << details.value(u"command"_qs).toString() + u" "_qs
                     + QString::fromUtf8(
                         QJsonDocument(details.value(u"params"_qs).toObject()).toJson(QJsonDocument::Compact));
    }
    return lines;
}

} // namespace

class TestServiceTabs : public QObject
{
    Q_OBJECT

    std::unique_ptr<DeviceScreenFixture> f;
    // Declared after the fixture, so that default destruction would also take the view first: it
    // is built on a raw pointer to the fixture's hub.
    std::unique_ptr<ServicesTabViewController> tabs;

    // The grid sits at index 0 and the service tabs follow from index 1. The cast gives null if
    // another controller sits there.
    ServiceSelectController *grid() { return qobject_cast<ServiceSelectController *>(tabs->tabController(0)); }

    // Relies on addServiceTab selecting the tab it adds, since the chat is then looked up by the
    // selected index. QVERIFY returns without a value and cannot be used in a method with a
    // result, so a wrong tab ends the whole run through qFatal.
    ChatServiceViewController *openChat()
    {
        tabs->addServiceTab(ServiceType::Chat);
        auto *chat = qobject_cast<ChatServiceViewController *>(tabs->tabController(tabs->selectedIndex()));
        if (!chat)
            qFatal("no chat tab");
        return chat;
    }

    void chatStatus(const char *chatObject)
    {
        const QByteArray json = "{'active':true,'peers':['p-a'],'status':{'p-a':{'ip':'10.0.0.1','peer_id':'p-a',"
                                "'services':{'2':"
                                + QByteArray(chatObject) + "}}}}";
        f->change(json.constData());
        f->runQueue();
    }

    void receive(const char *address, const char *command, const char *message = "")
    {
        const QByteArray json = "{'address':'" + QByteArray(address) + "','service':'2','command':'" + command
                                + "','params':{'message':'" + message + "'}}";
        f->event(json.constData());
        // A text after a quiet spell: the list follows it.
        f->clock.queue.advance(ChatServiceViewController::refreshIntervalMs);
    }

private slots:
    void init()
    {
        f = std::make_unique<DeviceScreenFixture>();
        tabs = std::make_unique<ServicesTabViewController>(f->hub.get(), f->peer("p-a"));
        tabs->resize(640, 520);
        tabs->show();
        // Drops whatever was sent while the window opened; otherwise the first comparison in a
        // test would include it.
        f->sent();
    }
    void cleanup()
    {
        // The view goes before the hub it points to. Objects given to deleteLater wait for an
        // event loop that does not run between tests, so their deletion is forced at the end and
        // nothing passes into the next test.
        tabs.reset();
        f.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // With no info for the peer the four tiles are blank, and a click on one neither adds a tab
    // nor moves the selection away from the grid.
    void gridWithoutInfoIsBlank()
    {
        ServiceSelectController *g = grid();
        QVERIFY(g);
        QCOMPARE(g->infoTitle()->text(), LocalisedStrings::serviceSelectTitle());
        for (int n = 0; n < 4; ++n) {
            QCOMPARE(g->item(n)->backgroundColour(), AppColours::serviceTileBlank());
            QCOMPARE(g->item(n)->serviceTitleField()->text(), QString());
        }
        QTest::mouseClick(g->item(0), Qt::LeftButton);
        QVERIFY(tabs->tabs().isEmpty());
        QCOMPARE(tabs->selectedIndex(), 0);
    }

    void gridShowsTheFirstFourAndOpensTabs()
    {
        // The five types arrive in this order: chat, file transfer, ping, one unknown to the
        // client, and a fifth that has no tile. The order decides the tile, so chat is item 0 and
        // file transfer item 1.
        f->change("{'active':true,'peers':['p-a'],'info':{'p-a':{'os':'2','s':[{'st':'2'},{'st':'5'},{'st':'3'},"
                  "{'st':'99'},{'st':'10'}]}}}");
        ServiceSelectController *g = grid();
        // init() has already shown the grid, before this info came, so it needs a new showing to
        // pick it up.
        g->hide();
        g->show(); // read at each showing
        // The unknown type 99 counts here too: it keeps its place in the list instead of moving
        // the later ones forward.
        QCOMPARE(g->services().size(), 5);
        QCOMPARE(g->item(0)->serviceTitleField()->text(), LocalisedStrings::serviceNameChat());
        QCOMPARE(g->item(1)->serviceTitleField()->text(), LocalisedStrings::serviceNameFileTransfer());
        // Ping: filled colours, no texts, no image.
        QCOMPARE(g->item(2)->backgroundColour(), AppColours::serviceTileNormal());
        QCOMPARE(g->item(2)->serviceTitleField()->text(), QString());
        QVERIFY(g->item(2)->icon()->pixmap().isNull());
        // A type this client does not know: a blank tile that opens nothing.
        QCOMPARE(g->item(3)->backgroundColour(), AppColours::serviceTileBlank());
        QTest::mouseClick(g->item(3), Qt::LeftButton);
        QVERIFY(tabs->tabs().isEmpty());

        // A tab's index is its position in tabs() plus one, because of the grid. File transfer,
        // opened first, gets index 1 although it is the second tile; chat then gets 2.
        QTest::mouseClick(g->item(1), Qt::LeftButton);
        QCOMPARE(tabs->tabs(), QList<ServiceType>{ServiceType::FileTransfer});
        QCOMPARE(tabs->selectedIndex(), 1);
        QTest::mouseClick(g->item(0), Qt::LeftButton);
        QCOMPARE(tabs->tabs(), (QList<ServiceType>{ServiceType::FileTransfer, ServiceType::Chat}));
        QCOMPARE(tabs->selectedIndex(), 2);
        // The same tile again: the tab comes forward, nothing is added.
        QTest::mouseClick(g->item(1), Qt::LeftButton);
        QCOMPARE(tabs->selectedIndex(), 1);
        QCOMPARE(tabs->tabs().size(), 2);
        // Ping has no tab: the list stays in step with the tab bar.
        QTest::mouseClick(g->item(2), Qt::LeftButton);
        QCOMPARE(tabs->tabs().size(), 2);
        // Two service tabs and the grid make three.
        QCOMPARE(tabs->tabCount(), 3);

        // The peer's info goes: the grid keeps what it read last.
        f->change("{'active':true,'peers':[]}");
        g->hide();
        g->show();
        QCOMPARE(g->services().size(), 5);
        QCOMPARE(g->item(0)->serviceTitleField()->text(), LocalisedStrings::serviceNameChat());
    }

    // Walks one tab through calling, connected, incoming and a vanished peer, so each look is
    // checked after a different one and leftovers from the previous status would show.
    void chatLooksFollowTheStatus()
    {
        ChatServiceViewController *chat = openChat();
        // A new tab: disconnected, no messages.
        QCOMPARE(chat->look(), ChatLookKind::Disconnected);
        QVERIFY(!chat->inputField()->isEnabled());
        QCOMPARE(chat->messages()->rowCount(), 0);
        // The peer's name itself contains tags. Plain text format is what makes the label show
        // them as typed instead of in bold.
        QCOMPARE(chat->peerLabel()->text(), u"<b>Ann</b>"_qs);
        QCOMPARE(chat->peerLabel()->textFormat(), Qt::PlainText);

        chatStatus("{'status':'outgoing_call'}");
        QCOMPARE(chat->look(), ChatLookKind::Calling);
        QCOMPARE(chat->connectionButton()->text(), LocalisedStrings::chatEndButtonTitle());
        QCOMPARE(chat->statusLabel()->text(), LocalisedStrings::chatCallingLabel());
        // The cast is unchecked, so statusDot() has to stay a ColourView for this to be valid.
        QCOMPARE(static_cast<ColourView *>(chat->statusDot())->colour(), AppColours::redWarningTextColour());

        chatStatus("{'status':'on_call','user_them':'annie','talking_them':true}");
        QCOMPARE(chat->look(), ChatLookKind::Connected);
        QVERIFY(chat->inputField()->isEnabled());
        QCOMPARE(chat->inputField()->placeholderText(), LocalisedStrings::chatTextInputPlaceholder());
        QCOMPARE(static_cast<ColourView *>(chat->statusDot())->colour(), AppColours::powerOnGreen());
        // The talking line uses the name from the chat status, annie, while the help text below
        // uses the peer's own name.
        QCOMPARE(chat->talkStatusLabel()->text(), u"annie "_qs + LocalisedStrings::chatTalkingStatusActive());
        QCOMPARE(chat->connectionHelpLabel()->text(),
                 QString(LocalisedStrings::chatConnectInfoText()).replace(u"{name}"_qs, u"<b>Ann</b>"_qs));

        chatStatus("{'status':'incoming_call'}");
        QCOMPARE(chat->look(), ChatLookKind::Disconnected);
        QCOMPARE(chat->connectionButton()->text(), LocalisedStrings::chatStartCallButtonTitle());
        QCOMPARE(chat->talkStatusLabel()->text(), QString());
        // Being on a call with an empty field sent a "talk" notice. It is dropped here so that the
        // count below holds only what the click sends.
        f->sent();
        // Incoming looks disconnected: the button sends a new "call".
        QTest::mouseClick(chat->connectionButton(), Qt::LeftButton);
        const QStringList sent = chatCommands(f->sent());
        QCOMPARE(sent.size(), 1);
        // Only the command's name is fixed here; its params are left open.
        QVERIFY(sent[0].startsWith(u"call "_qs));

        // No chat entry any more (the agent reports the peer gone).
        f->change("{'active':true,'peers':[]}");
        f->runQueue();
        QCOMPARE(chat->look(), ChatLookKind::Disconnected);
        // Empty because the incoming_call status carried no user_them. The annie of the call
        // before it does not come back.
        QCOMPARE(chat->chatStatusInfo()->user_them, QString()); // the last one present is kept
    }

    // In a narrow tab the header's lines are cut with "…" at their width,
    // and say the whole text in their tool tips; wide, they are whole.
    void chatHeaderCutsItsLines()
    {
        ChatServiceViewController *chat = openChat();
        chatStatus("{'status':'on_call'}");
        const QString help = QString(LocalisedStrings::chatConnectInfoText()).replace(u"{name}"_qs, u"<b>Ann</b>"_qs);
        struct Line
        {
            QLabel *label;
            QString whole;
        };
        const QList<Line> lines = {{chat->connectionHelpLabel(), help},
                                   {chat->statusLabel(), LocalisedStrings::chatConnectedLabel()}};
        for (int width : {300, 200, 1400}) {
            tabs->resize(width, 520);
            QCoreApplication::processEvents();
            for (const Line &line : lines) {
                const QString shown = line.label->text();
                const QFontMetrics metrics(line.label->font());
                const bool fits = metrics.horizontalAdvance(line.whole) <= line.label->contentsRect().width();
                QVERIFY2(line.label->geometry().right() < line.label->parentWidget()->width() || !fits,
                         qPrintable(shown));
                if (fits) {
                    QCOMPARE(shown, line.whole);
                    QCOMPARE(line.label->toolTip(), QString());
                } else {
                    // Empty only where not even "…" fits.
                    QVERIFY2(shown.endsWith(u'…')
                                 || (shown.isEmpty()
                                     && metrics.horizontalAdvance(u"…"_qs) > line.label->contentsRect().width()),
                             qPrintable(u"%1 at %2"_qs.arg(shown).arg(width)));
                    QVERIFY(line.whole.startsWith(shown.chopped(shown.isEmpty() ? 0 : 1)));
                    QVERIFY(metrics.horizontalAdvance(shown) <= line.label->contentsRect().width());
                    QVERIFY(line.label->toolTip().contains(line.whole.toHtmlEscaped()));
                }
                QCOMPARE(line.label->accessibleName(), line.whole);
            }
            if (width == 300)
                QVERIFY(chat->connectionHelpLabel()->text().endsWith(u'…'));
        }
    }

    // "talk" true once for edits closer than a second; false at once for an
    // empty field, also on each model change during a call.
    void talkingRuleOnTheClock()
    {
        ChatServiceViewController *chat = openChat();
        chatStatus("{'status':'on_call'}");
        QCOMPARE(chatCommands(f->sent()), QStringList{u"talk {\"talking\":false}"_qs});

        f->clock.queue.advance(1500);
        QTest::keyClicks(chat->inputField(), u"h"_qs);
        f->clock.queue.advance(200);
        QTest::keyClicks(chat->inputField(), u"i"_qs);
        f->clock.queue.advance(200);
        QTest::keyClicks(chat->inputField(), u"!"_qs);
        QCOMPARE(chatCommands(f->sent()), QStringList{u"talk {\"talking\":true}"_qs});
        f->clock.queue.advance(1000);
        QTest::keyClicks(chat->inputField(), u"?"_qs);
        QCOMPARE(chatCommands(f->sent()), QStringList{u"talk {\"talking\":true}"_qs});

        for (int i = 0; i < 4; ++i)
            QTest::keyClick(chat->inputField(), Qt::Key_Backspace);
        QCOMPARE(chatCommands(f->sent()), QStringList{u"talk {\"talking\":false}"_qs});
        chatStatus("{'status':'on_call'}");
        chatStatus("{'status':'on_call'}");
        QCOMPARE(chatCommands(f->sent()),
                 (QStringList{u"talk {\"talking\":false}"_qs, u"talk {\"talking\":false}"_qs}));

        // Not on a call: no notices at all.
        chatStatus("{'status':'idle'}");
        f->clock.queue.advance(5000);
        chat->inputField()->setEnabled(true);
        QTest::keyClicks(chat->inputField(), u"x"_qs);
        QCOMPARE(chatCommands(f->sent()), QStringList());
    }

    void sendingAndTheList()
    {
        ChatServiceViewController *chat = openChat();
        // Not connected: Enter only empties the field.
        chat->inputField()->setText(u"early"_qs);
        // Called directly, because the field is disabled while disconnected and would not take the
        // Return key.
        chat->onInputEnter();
        QCOMPARE(chat->inputField()->text(), QString());
        QCOMPARE(chatCommands(f->sent()), QStringList());

        chatStatus("{'status':'on_call','user_them':'annie'}");
        // Drops the "talk" notice that comes with the start of the call.
        f->sent();
        // Markup, right-to-left letters and an emoji outside the basic plane have to reach the
        // agent unchanged. The list below holds nothing but the "text" command, so filling and
        // clearing the field from code sends no "talk" notice.
        chat->inputField()->setText(u"<i>hello</i> שלום 😀"_qs);
        QTest::keyClick(chat->inputField(), Qt::Key_Return);
        QCOMPARE(chat->inputField()->text(), QString());
        QCOMPARE(chatCommands(f->sent()), QStringList{u"text {\"message\":\"<i>hello</i> שלום 😀\"}"_qs});
        QCOMPARE(chat->messages()->rowCount(), 1);
        const QModelIndex sent = chat->messages()->index(0);
        QVERIFY(sent.data(ChatHistoryModel::IsSentRole).toBool());
        QCOMPARE(sent.data(ChatHistoryModel::SenderNameRole).toString(), LocalisedStrings::chatSenderYou());

        // The sender's name comes from user_them in the chat status, not from the event.
        receive("10.0.0.1", "text", "hi there");
        QCOMPARE(chat->messages()->rowCount(), 2);
        QCOMPARE(chat->messages()->index(1).data(ChatHistoryModel::SenderNameRole).toString(), u"annie"_qs);
        // Another peer's text is not this tab's.
        receive("10.0.0.2", "text", "not for you");
        QCOMPARE(chat->messages()->rowCount(), 2);
        // Posted straight to the notification centre, with a number where the address is otherwise
        // a string. Such a notification must add no row.
        NotificationCenter::defaultCenter().post(AppNotifications::ServiceReceivedChatTextEvent, nullptr,
                                                 {{u"address"_qs, 7}});
        f->runQueue();
        QCOMPARE(chat->messages()->rowCount(), 2);

        // The call ends from this side: "hangup" and a refresh with its marker.
        QTest::mouseClick(chat->connectionButton(), Qt::LeftButton);
        QCOMPARE(chatCommands(f->sent()), QStringList{u"hangup {\"reason\":\"2\"}"_qs});
        // One sent text, one received text and the marker make three rows.
        QCOMPARE(chat->messages()->rowCount(), 3);
        QCOMPARE(chat->messages()->index(2).data(ChatHistoryModel::KindRole).toInt(), int(ChatRow::Kind::Marker));

        // The agent reports the peer gone mid-chat: nothing is lost.
        f->change("{'active':true,'peers':[]}");
        f->runQueue();
        QCOMPARE(chat->look(), ChatLookKind::Disconnected);
        QCOMPARE(chat->messages()->rowCount(), 3);
    }

    // The input, disabled while the call rings, takes the focus once the
    // call is on, so that what the user types next is sent; not where the
    // user has put the focus elsewhere in the window meanwhile, nor while
    // another tab shows.
    void inputTakesTheFocusOnceTheCallIsOn_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("inputFocused");
        QTest::newRow("untouched") << u""_qs << true;
        QTest::newRow("the user clicks the list") << u"click list"_qs << false;
        QTest::newRow("another tab shows") << u"grid"_qs << false;
        QTest::newRow("back to the chat tab") << u"grid and back"_qs << true;
        QTest::newRow("the tab opens on the call") << u"open on the call"_qs << true;
    }

    void inputTakesTheFocusOnceTheCallIsOn()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, inputFocused);
        tabs->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tabs.get()));
        if (meanwhile == u"open on the call"_qs)
            chatStatus("{'status':'on_call','user_them':'annie'}");
        ChatServiceViewController *chat = openChat();
        if (meanwhile != u"open on the call"_qs) {
            chatStatus("{'status':'incoming_call'}");
            QVERIFY(!chat->inputField()->isEnabled());
        }
        auto *tabWidget = tabs->findChild<QTabWidget *>();
        QVERIFY(tabWidget);
        QWidget *elsewhere = tabWidget->tabBar();
        if (meanwhile == u"click list"_qs) {
            // Away from the tab bar, onto the list, as a click puts it.
            elsewhere->setFocus(Qt::TabFocusReason);
            elsewhere = chat->chatTableView();
            elsewhere->setFocus(Qt::MouseFocusReason);
            QCOMPARE(QApplication::focusWidget(), elsewhere);
        } else if (meanwhile.startsWith(u"grid"_qs)) {
            tabWidget->setCurrentIndex(0);
        }

        chatStatus("{'status':'on_call','user_them':'annie'}");
        QVERIFY(chat->inputField()->isEnabled());
        if (meanwhile == u"grid and back"_qs) {
            QVERIFY(!chat->inputField()->hasFocus());
            // The chat's page (the tab's scroll area around it).
            for (int i = 0; i < tabWidget->count(); ++i) {
                if (tabWidget->widget(i)->isAncestorOf(chat))
                    tabWidget->setCurrentIndex(i);
            }
            QVERIFY(chat->isVisible());
        }
        QCOMPARE(chat->inputField()->hasFocus(), inputFocused);
        if (!inputFocused) {
            if (meanwhile == u"click list"_qs)
                QCOMPARE(QApplication::focusWidget(), elsewhere);
            return;
        }
        f->sent();
        QTest::keyClicks(nullptr, u"hi"_qs);
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Return);
        QCOMPARE(chatCommands(f->sent()), QStringList{u"text {\"message\":\"hi\"}"_qs});
    }

    // Ending an unanswered call differs from ending a connected one: the hang-up is sent and
    // recorded, but the tab's list stays as it was until the next model change.
    void callingButtonEndsWithoutRefresh()
    {
        ChatServiceViewController *chat = openChat();
        chatStatus("{'status':'outgoing_call'}");
        f->sent();
        QTest::mouseClick(chat->connectionButton(), Qt::LeftButton);
        QCOMPARE(chatCommands(f->sent()), QStringList{u"hangup {\"reason\":\"2\"}"_qs});
        // The hub recorded the hang-up, but the list was not refreshed.
        QCOMPARE(f->hub->getMessageHistoryForPeer(*f->peer("p-a")).size(), 1);
        QCOMPARE(chat->messages()->rowCount(), 0);
        // A later model change adopts the longer history.
        chatStatus("{'status':'idle'}");
        QCOMPARE(chat->messages()->rowCount(), 1);
    }

    // The 3000 texts are sent before the tab exists, and it still opens with no rows. The next
    // text brings in the whole history at once, 3000 + 1 = 3001 rows, with the new one last at
    // index 3000.
    void historyOfThousands()
    {
        for (int i = 0; i < 3000; ++i)
            f->event("{'address':'10.0.0.1','service':'2','command':'text','params':{'message':'line'}}");
        ChatServiceViewController *chat = openChat();
        QCOMPARE(chat->messages()->rowCount(), 0);
        receive("10.0.0.1", "text", "the last");
        QCOMPARE(chat->messages()->rowCount(), 3001);
        QCOMPARE(chat->messages()->index(3000).data(ChatHistoryModel::MessageRole).toString(), u"the last"_qs);
        // Drawing goes into an image and no pixel is compared; the step only has to get through
        // painting with this many rows in the model.
        QImage image(chat->size(), QImage::Format_ARGB32);
        chat->render(&image);
    }

    // A burst of texts in one turn refreshes the list once, after them.
    void aBurstRefreshesOnce()
    {
        ChatServiceViewController *chat = openChat();
        receive("10.0.0.1", "text", "first");
        QSignalSpy inserted(chat->messages(), &QAbstractItemModel::rowsInserted);
        const int before = f->clock.queue.pendingCount();
        for (int i = 0; i < 50; ++i)
            f->event("{'address':'10.0.0.1','service':'2','command':'text','params':{'message':'burst'}}");
        QCOMPARE(f->clock.queue.pendingCount(), before + 1);
        f->runQueue();
        QCOMPARE(chat->messages()->rowCount(), 51);
        QCOMPARE(inserted.size(), 1);
        // The next text is refreshed again.
        receive("10.0.0.1", "text", "after");
        QCOMPARE(chat->messages()->rowCount(), 52);
    }

    // Texts that keep coming, a read of the link a turn, refresh the list
    // at most once a frame: a burst costs a few layouts of the list, not one
    // for each read.
    void aLongBurstRefreshesOnceAFrame()
    {
        ChatServiceViewController *chat = openChat();
        receive("10.0.0.1", "text", "first");
        QSignalSpy inserted(chat->messages(), &QAbstractItemModel::rowsInserted);
        f->event("{'address':'10.0.0.1','service':'2','command':'text','params':{'message':'one'}}");
        f->runQueue(); // right after a quiet spell: shown at the end of the turn
        QCOMPARE(chat->messages()->rowCount(), 2);
        for (int turn = 0; turn < 5; ++turn) {
            f->event("{'address':'10.0.0.1','service':'2','command':'text','params':{'message':'more'}}");
            f->clock.queue.advance(2);
        }
        QCOMPARE(chat->messages()->rowCount(), 2); // within the frame
        f->clock.queue.advance(ChatServiceViewController::refreshIntervalMs);
        QCOMPARE(chat->messages()->rowCount(), 7);
        QCOMPARE(inserted.size(), 2);
    }

    // Past the hub's bound, the list drops its oldest rows as the history
    // does, and shows the newest.
    void theListFollowsTheBound()
    {
        ChatServiceViewController *chat = openChat();
        receive("10.0.0.1", "text", "oldest");
        QSignalSpy removed(chat->messages(), &QAbstractItemModel::rowsRemoved);
        for (qsizetype i = 0; i < ChatHistory::maxEvents; ++i)
            f->event("{'address':'10.0.0.1','service':'2','command':'text','params':{'message':'more'}}");
        receive("10.0.0.1", "text", "newest");
        QCOMPARE(chat->messages()->rowCount(), int(ChatHistory::maxEvents));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(
            chat->messages()->index(chat->messages()->rowCount() - 1).data(ChatHistoryModel::MessageRole).toString(),
            u"newest"_qs);
        QVERIFY(chat->messages()->index(0).data(ChatHistoryModel::MessageRole).toString() != u"oldest"_qs);
    }

    // Rows follow the list's width: after the tab is narrowed every row is
    // as wide as the list, the bubbles and times fit inside it, and the
    // texts were measured again for the new width.
    void rowsFollowTheWidth()
    {
        ChatServiceViewController *chat = openChat();
        chatStatus("{'status':'on_call'}");
        const QString longText = u"A sent message long enough to wrap over several lines of the bubble"_qs;
        chat->inputField()->setText(longText);
        chat->onInputEnter();
        receive("10.0.0.1", "text", "a received one, also long enough to take more than a line");
        receive("10.0.0.1", "hangup");
        QListView *list = chat->chatTableView();
        QCoreApplication::processEvents();
        auto *delegate = qobject_cast<ChatRowDelegate *>(list->itemDelegate());
        const int wideHeight = list->visualRect(chat->messages()->index(0)).height();

        for (int width : {280, 200, 520}) {
            tabs->resize(width, 520);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            const int viewport = list->viewport()->width();
            QVERIFY(viewport > 0 && viewport <= width);
            QVERIFY(!list->horizontalScrollBar()->isVisible());
            for (int r = 0; r < chat->messages()->rowCount(); ++r) {
                const QModelIndex index = chat->messages()->index(r);
                const QRect row = list->visualRect(index);
                QCOMPARE(row.left(), 0);
                QCOMPARE(row.width(), viewport);
                QCOMPARE(row.height(), delegate->rowHeight(index, viewport));
                if (index.data(ChatHistoryModel::KindRole).toInt() != int(ChatRow::Kind::Bubble))
                    continue;
                const QSize text = ChatRowMetrics::textSize(index.data(ChatHistoryModel::MessageRole).toString(),
                                                            ChatRowMetrics::messageFont(),
                                                            ChatRowMetrics::textBoxWidthFor(viewport));
                const auto g = ChatRowMetrics::bubbleGeometry(viewport,
                                                              index.data(ChatHistoryModel::IsSentRole).toBool(), text,
                                                              QSize(30, 16), QSize(40, 14));
                QVERIFY2(g.bubble.left() >= 0 && g.bubble.right() < viewport,
                         qPrintable(u"row %1 at width %2"_qs.arg(r).arg(viewport)));
            }
            if (width == 200)
                QVERIFY(list->visualRect(chat->messages()->index(0)).height() > wideHeight);
        }
    }

    // A list showing its end keeps showing it when it is laid out again
    // after the rows came (a narrower window, a row that makes it overflow);
    // one the user scrolled up stays where it is.
    void theListKeepsShowingItsEnd()
    {
        ChatServiceViewController *chat = openChat();
        for (int i = 0; i < 30; ++i)
            receive("10.0.0.1", "text", "a received text long enough to take two lines when the list is narrow");
        QListView *list = chat->chatTableView();
        QScrollBar *bar = list->verticalScrollBar();
        const auto lastRowShown = [&] {
            const QRect last = list->visualRect(chat->messages()->index(chat->messages()->rowCount() - 1));
            return last.isValid() && last.bottom() < list->viewport()->height() && bar->value() == bar->maximum();
        };
        QCoreApplication::processEvents();
        QVERIFY(bar->maximum() > 0);
        QVERIFY(lastRowShown());

        tabs->resize(260, 520);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(lastRowShown());
        receive("10.0.0.1", "hangup");
        QCoreApplication::processEvents();
        QCOMPARE(chat->messages()->index(chat->messages()->rowCount() - 1).data(ChatHistoryModel::KindRole).toInt(),
                 int(ChatRow::Kind::Marker));
        QVERIFY(lastRowShown());

        bar->setValue(0);
        tabs->resize(300, 520);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), 0);
    }

    void copyAndRowHeights()
    {
        ChatServiceViewController *chat = openChat();
        // Row 0 becomes a text and row 1 a hang-up, the two kinds of row whose copying and heights
        // are compared below. No call is needed for either to be listed.
        receive("10.0.0.1", "text", "copy me");
        receive("10.0.0.1", "hangup");
        // The point lies far below the two rows, so there is no message to copy and the first
        // action is disabled. The caller owns the menu and deletes it.
        QMenu *outside = chat->makeContextMenu(QPoint(5, 5000));
        QVERIFY(!outside->actions().first()->isEnabled());
        delete outside;
        // A known text on the clipboard shows that copying row -1, meaning no row, leaves it
        // alone.
        QGuiApplication::clipboard()->setText(u"before"_qs);
        chat->onCopyMessage(-1);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_qs);
        chat->onCopyMessage(0);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"copy me"_qs);
        // Unlike -1, the hang-up row exists but has no message text, so copying it replaces the
        // clipboard with an empty string.
        chat->onCopyMessage(1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());

        auto *delegate = qobject_cast<ChatRowDelegate *>(chat->chatTableView()->itemDelegate());
        QVERIFY(delegate);
        // The font's height can be a fraction and is rounded up to whole pixels. A one-line
        // message takes that plus 53, so a line of 17 gives a row of 70, while a hang-up row is 40
        // whatever the font.
        const int line = int(std::ceil(QFontMetricsF(ChatRowMetrics::messageFont()).height()));
        QCOMPARE(delegate->rowHeight(chat->messages()->index(0)), line + 53);
        QCOMPARE(delegate->rowHeight(chat->messages()->index(1)), 40);
        // Checks the height the view really lays out, not just the one the delegate offers.
        QCOMPARE(chat->chatTableView()->visualRect(chat->messages()->index(1)).height(), 40);
    }
};

// The generated moc code has to be included in this file, because the class with Q_OBJECT is
// declared in a source file and not in a header.
QTEST_MAIN(TestServiceTabs)
#include "test_service_tabs.moc"
