// The Home screen in its presentation stack: its faces and the top bar
// across model changes, the refresh after a connect, clicks on rows, the
// join screen, the certificate alert, the failed invite's X, a broker's help
// and Remove (by mouse and as accessible buttons), the side menu's Join and
// the developer test screen.

#include "HomeScreenFixture.h"

#include "core/texts/LocalisedStrings.h"
#include "core/texts/Translations.h"
#include "widgets/HoverBackgroundButton.h"
#include "widgets/HoverButton.h"
#include "widgets/PlainToolTip.h"
#include "widgets/Spinner.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "screens/BaseTopBarViewController.h"
#include "screens/DeveloperTestViewController.h"
#include "screens/HelpViewController.h"
#include "screens/HomeListView.h"
#include "screens/HomeRowDelegate.h"
#include "screens/JoinZANViewController.h"
#include "screens/ZanDetailController.h"
#include "screens/models/ZanListModel.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextDocument>
#include <QToolTip>

using namespace Qt::StringLiterals;
namespace LS = LocalisedStrings;
using TestSupport::json;

namespace {

// Three ZANs and one broker whose errorCode is '0'. Such a broker gets no row, so this model fills
// three rows and the top bar reads 3 networks. The ZANs' keys equal their ids, which lets a later
// change address one of them by key.
const char *threeZans = "{'brokers':{'b':{'id':'B','name':'broker.example','errorCode':'0'}},"
                        "'zans':{'a':{'id':'a','status':'connected','domain':'a.zan','errorCode':'0'},"
                        "'b':{'id':'b','status':'pending','domain':'b.zan','errorCode':'0'},"
                        "'c':{'id':'c','status':'connected','domain':'c.zan','errorCode':'0'}}}";

QString topBarDetail(const TestSupport::NotificationRecorder &notes)
{
    for (auto it = notes.posted().crbegin(); it != notes.posted().crend(); ++it) {
        if (it->name == u"topbarinfo"_s)
            return it->userInfo.value(u"detail"_s).toString();
    }
    return u"<none>"_s;
}

// Searches as topBarDetail() does, newest first. Read together with no step in between, the two
// describe one and the same post.
QString topBarTitle(const TestSupport::NotificationRecorder &notes)
{
    for (auto it = notes.posted().crbegin(); it != notes.posted().crend(); ++it) {
        if (it->name == u"topbarinfo"_s)
            return it->userInfo.value(u"title"_s).toString();
    }
    return u"<none>"_s;
}

// Keeps the values in the order of posting, so comparing the whole list checks the number of posts
// as well as their content: QList{false} passes for exactly one post, and a repeated false would
// fail. A post without "isEnabled" would add an invalid QVariant and not be dropped.
QList<QVariant> powerButtonPosts(const TestSupport::NotificationRecorder &notes)
{
    QList<QVariant> values;
    for (const auto &posted : notes.posted()) {
        if (posted.name == u"PowerButtonStatusChange"_s)
            values << posted.userInfo.value(u"isEnabled"_s);
    }
    return values;
}

// inRow counts from the row's top-left corner, like the rectangles that layoutOf() returns, so a
// button's centre can be passed straight in. A negative x, as in the default, stands for the
// middle of the row.
void clickAt(HomeViewController *home, int row, QPoint inRow = QPoint(-1, -1))
{
    HomeListView *list = home->zanTableView();
    const QRect rect = list->visualRect(home->zanList()->index(row));
    const QPoint at = inRow.x() < 0 ? rect.center() : rect.topLeft() + inRow;
    // visualRect() answers in viewport coordinates, so the click goes to the viewport and not to
    // the list widget around it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Lays the row out at the width it has in the view right now, so the rectangles match what is
// painted and hit-tested. They are relative to the row: add visualRect().topLeft() to get viewport
// coordinates. A model change or a resize makes an earlier result stale.
HomeRowDelegate::Layout layoutOf(HomeViewController *home, int row)
{
    const QModelIndex index = home->zanList()->index(row);
    return home->rowDelegate()->rowLayout(index, home->zanTableView()->visualRect(index).width());
}

// The list's accessible tree as a screen reader that starts now reads it
// (without a reader listening the view does not keep a tree up to date).
QAccessibleInterface *freshListInterface(HomeViewController *home)
{
    // Qt caches one interface per object, so without this the query below would return the old
    // tree. A pointer to the old list interface must not be used after this call.
    if (QAccessibleInterface *old = QAccessible::queryAccessibleInterface(home->zanTableView()))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    return QAccessible::queryAccessibleInterface(home->zanTableView());
}

// Each call replaces the list's whole interface, so a test that holds on to a button across model
// changes must not call this again in between. A missing list or table interface gives null, which
// accessibleButton() accepts.
QAccessibleInterface *accessibleCell(HomeViewController *home, int row)
{
    QAccessibleInterface *list = freshListInterface(home);
    return list && list->tableInterface() ? list->tableInterface()->cellAt(row, 0) : nullptr;
}

// The cell's child that is a push button of that name, or null.
QAccessibleInterface *accessibleButton(QAccessibleInterface *cell, const QString &name)
{
    // The null check sits in the loop condition, so a null cell means no pass and a null result.
    // The search covers direct children and compares the whole name.
    for (int i = 0; cell && i < cell->childCount(); ++i) {
        QAccessibleInterface *child = cell->child(i);
        if (child && child->role() == QAccessible::PushButton && child->text(QAccessible::Name) == name)
            return child;
    }
    return nullptr;
}

// A failing QVERIFY here returns from this helper alone: the failure is recorded, the action is
// not run, and the calling test carries on. The button must offer the press action even when its
// row has gone, because a test presses such a button to show that nothing happens.
void press(QAccessibleInterface *button)
{
    QVERIFY(button && button->actionInterface());
    QVERIFY(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Finds the row by the broker's id, since brokers are listed in no fixed order. The result holds
// until the next model change; -1 means that the broker has no row, which is also the case once
// its errorCode is '0'.
int rowOfBroker(HomeViewController *home, const QString &id)
{
    for (int i = 0; i < home->zanList()->rowCount(); ++i) {
        if (home->zanList()->data(home->zanList()->index(i), ZanListModel::BrokerIdRole) == id)
            return i;
    }
    return -1;
}

} // namespace

// QTest calls each private slot as a test, with init() before and cleanup() after it, and does so
// again for each row of a _data() table. A test therefore starts from a Home screen that has seen
// no model.
class TestHomeScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void waitsForTheFirstModel();
    void emptyModelShowsTheWelcomeView();
    void joinWithoutBrokerShowsTheListAndPostsNothing();
    void topBarFollowsTheNumberOfRows();
    void refreshesAfterEveryConnect();
    void rowGeometry();
    void rowsNameThemselvesAndTheirButtons();
    void paintedButtonsAreAccessibleButtons();
    void pressingTheAccessibleHelpOpensItsPopover();
    void pressingTheAccessibleRemoveRemovesThatBroker();
    void pressingTheAccessibleXClearsTheInvite();
    void theTreeFollowsReportedRowChanges();
    void clicksOnRows_data();
    void clicksOnRows();
    void theSameRowOpensAgainAfterBack();
    void joinScreenOpensThreeWays();
    void joinScreenTrimsAndSendsOnce();
    void joinScreenIgnoresBlanksAndCancels();
    void certificateAlertJoinsAnyway();
    void certificateAlertCancelAndRearm();
    void otherInviteFailuresHaveTheXButton();
    void failedInviteShowsItsWholeText_data();
    void failedInviteShowsItsWholeText();
    void removeButtonDarkensUnderTheMouse();
    void brokerHelp_data();
    void brokerHelp();
    void brokerRemoveClearsTheBrokerById();
    void developerScreenOnlyWithTheDebugSwitch();
    void developerScreenGivesHomeTheTopBarBack();
    void developerScreenGivesTheFrameTheApplicationLinkBack();
    void topBarFollowsTheListAfterAReconnect();
    void everyRowScrollsAboveTheUpdateBanner();

private:
    // Lives for one run of one test. The screens, popovers and interfaces reached through it must
    // not be kept in the class, since cleanup() destroys what they belong to.
    std::unique_ptr<HomeScreenFixture> f;
};

void TestHomeScreen::init()
{
    f = std::make_unique<HomeScreenFixture>();
    // When init() fails QTest skips the test body. That is wanted here: the tests that wait for
    // the agent's commands need the link to be up.
    QVERIFY(f->connected);
}

void TestHomeScreen::cleanup()
{
    // Destroyed now and not when the next init() assigns a new one, so two fixtures do not exist
    // at once and no queued work of this test reaches the next.
    f.reset();
}

// --- Faces and top bar ----------------------------------------------------------------

void TestHomeScreen::waitsForTheFirstModel()
{
    QVERIFY(f->home->loadingSpin()->isVisible());
    QVERIFY(f->home->loadingSpin()->isAnimating());
    QVERIFY(!f->home->firstRunContainer()->isVisible());
    // Asked to update with no model received, Home must keep the spinner. Showing the welcome view
    // here would tell a user who has networks that there are none, until the first model arrives.
    f->home->updateComponents();
    QVERIFY(f->home->loadingSpin()->isVisible());
    QVERIFY(powerButtonPosts(f->notes).isEmpty());
}

void TestHomeScreen::emptyModelShowsTheWelcomeView()
{
    // A model with neither brokers, invites nor ZANs still counts as the first model. It is its
    // arrival that ends the waiting, not its having rows.
    f->modelChange(json("{'global':{'machineName':'me'}}"));
    QVERIFY(f->home->receivedFirstModel());
    QVERIFY(!f->home->loadingSpin()->isVisible());
    QVERIFY(f->home->firstRunContainer()->isVisible());
    QVERIFY(!f->home->scrollView()->isVisible());
    // Exactly one post, and it says disabled.
    QCOMPARE(powerButtonPosts(f->notes), QList<QVariant>{false});
    QCOMPARE(f->home->welcomeHeading()->text(), LS::welcomeHeadingString());
    QVERIFY(f->home->welcomeInfo()->text().contains(LS::welcomeSubFooterString()));
    QCOMPARE(f->home->addButton()->imageName(), u"add-zan"_s);
    QVERIFY(!f->home->addButton()->accessibleName().isEmpty());
}

void TestHomeScreen::joinWithoutBrokerShowsTheListAndPostsNothing()
{
    // The join row is there before the first model, so the list replaces the spinner at once.
    f->post(u"clientjoining"_s);
    QVERIFY(f->home->scrollView()->isVisible());
    // The same change shows the welcome view in the test above. Here the join row keeps the list
    // up, and the change must not push it aside.
    f->modelChange(json("{'global':{'machineName':'me'}}"));
    QVERIFY(f->home->scrollView()->isVisible());
    QVERIFY(!f->home->firstRunContainer()->isVisible());
    QCOMPARE(f->home->zanList()->rowCount(), 1);
    // With a join under way Home posts neither true nor false, so the power button keeps the state
    // it had.
    QVERIFY(powerButtonPosts(f->notes).isEmpty());
    // The one spinner sits in the join row's status box.
    const QRect row = f->home->zanTableView()->visualRect(f->home->zanList()->index(0));
    QVERIFY(f->home->spin()->isVisible());
    // Centred in the status box: the box is 40 by 40 at (10, 5) in the row, so its middle is (30,
    // 25), and 18 + 12 and 13 + 12 give the same point.
    QCOMPARE(f->home->spin()->geometry(), QRect(row.topLeft() + QPoint(18, 13), QSize(24, 24)));
}

void TestHomeScreen::topBarFollowsTheNumberOfRows()
{
    f->modelChange(json(threeZans));
    QCOMPARE(topBarTitle(f->notes), LS::topBarHeadingZANList());
    // The broker in this model is healthy and has no row, so the number is 3 and not 4.
    QCOMPARE(topBarDetail(f->notes), u"3 "_s + LS::networks());
    QCOMPARE(powerButtonPosts(f->notes), QList<QVariant>{true});
    QVERIFY(f->home->scrollView()->isVisible());

    // Same number of rows, one ZAN replaced by another: the bar is left alone.
    f->notes.clear();
    // A change is merged into the model already held. The status 'fail' takes 'c' out and 'd'
    // comes in, while 'a' and 'b' are not mentioned and stay: 3 - 1 + 1 = 3 rows.
    f->modelChange(json("{'zans':{'c':{'id':'c','status':'fail','domain':'c.zan'},"
                        "'d':{'id':'d','status':'connected','domain':'d.zan'}}}"));
    QCOMPARE(f->notes.count(u"topbarinfo"_s), 0);

    // A broker in error and one ZAN: two rows.
    f->modelChange(json("{'brokers':{'b':{'id':'B','name':'broker.example','errorCode':'4'}},"
                        "'zans':{'a':{'id':'a','status':'fail'},'b':{'id':'b','status':'fail'}}}"));
    // Of a, b and d only d is left, and the broker now has an errorCode other than '0' and so a
    // row: 1 + 1 = 2. The bar counts rows, so the broker counts as well.
    QCOMPARE(f->home->zanList()->rowCount(), 2);
    QCOMPARE(topBarDetail(f->notes), u"2 "_s + LS::networks());

    // The broker recovers and loses its row, which leaves d alone: 2 - 1 = 1, and the singular
    // word is used.
    f->modelChange(json("{'brokers':{'b':{'id':'B','name':'broker.example','errorCode':'0'}}}"));
    QCOMPARE(topBarDetail(f->notes), u"1 "_s + LS::network());

    // While another screen is up, Home leaves the bar alone.
    f->home->onAddClick();
    f->notes.clear();
    // This removes the last ZAN, so the number of rows does change, from 1 to 0. That no post
    // follows is then due to the other screen being up and not to an unchanged count.
    f->modelChange(json("{'zans':{'d':{'id':'d','status':'fail'}}}"));
    QCOMPARE(f->notes.count(u"topbarinfo"_s), 0);
    // "GenericErrorResolved" always writes it while Home is up.
    static_cast<JoinZANViewController *>(f->top())->onCancelClick();
    // Cleared after the return to Home, so whatever closing the join screen posted cannot pass for
    // the answer to the event below.
    f->notes.clear();
    f->post(u"GenericErrorResolved"_s);
    QCOMPARE(topBarTitle(f->notes), LS::topBarHeadingDefault());
    QCOMPARE(topBarDetail(f->notes), QString());
}

void TestHomeScreen::refreshesAfterEveryConnect()
{
    // No model within 1500 ms of the connect: Home refreshes anyway.
    f->post(u"clientconnected"_s);
    // The connected state changes with the notification itself, while the first model is still
    // awaited. The two are separate, and the spinner depends on the second.
    QVERIFY(f->home->connected());
    QVERIFY(!f->home->receivedFirstModel());
    // The queue's clock is moved by hand, so the limit can be tested to the millisecond without
    // real waiting: 1499 leaves the refresh pending and one more makes 1500.
    f->data.queue.queue.advance(1499);
    QVERIFY(f->home->loadingSpin()->isVisible());
    f->data.queue.queue.advance(1);
    QVERIFY(f->home->receivedFirstModel());
    QVERIFY(!f->home->loadingSpin()->isVisible());
    QVERIFY(f->home->firstRunContainer()->isVisible());
    QVERIFY(f->data.systemLog.contains(u"HomeView:: Peer connected"_s));

    // Every connect schedules its own refresh.
    f->data.manager->clearInvites();
    f->post(u"clientjoining"_s);
    // The second connect finds the first model already received, and its refresh must run all the
    // same and keep the join row that appeared in the meantime.
    f->post(u"clientconnected"_s);
    f->data.queue.queue.advance(1500);
    QCOMPARE(f->home->zanList()->rowCount(), 1);
    QVERIFY(f->home->scrollView()->isVisible());

    // The queue is not advanced here: the state and the log line follow the notification directly.
    f->post(u"clientdisconnected"_s);
    QVERIFY(!f->home->connected());
    QVERIFY(f->data.systemLog.contains(u"HomeView:: Peer Disconnected"_s));
}

// --- Rows --------------------------------------------------------------------------------

void TestHomeScreen::rowGeometry()
{
    // Adds the join row, so that one list holds the kinds of row whose layouts differ.
    f->post(u"clientjoining"_s);
    f->modelChange(json("{'brokers':{'b':{'id':'B','name':'broker.example','errorCode':'10'}},"
                        "'zans':{'a':{'id':'a','status':'connected','domain':'a.zan','errorCode':'0','peers':[]},"
                        "'w':{'id':'w','status':'pending','domain':'w.zan','waitingApproval':'true'}}}"));
    HomeListView *list = f->home->zanTableView();
    const int width = list->viewport()->width();
    QCOMPARE(f->home->zanList()->rowCount(), 4); // broker, join, a, w
    // A broker row is 100 high and the others 50. The status box is 40 high in both and stays
    // centred: 30 + 40 + 30 for the broker, 5 + 40 + 5 for the others.
    QCOMPARE(list->rowHeight(0), 100);
    QCOMPARE(list->rowHeight(1), 50);
    QCOMPARE(list->rowHeight(2), 50);

    const auto broker = layoutOf(f->home, 0);
    QCOMPARE(broker.statusBox, QRect(10, 30, 40, 40));
    QCOMPARE(broker.firstLine.topLeft(), QPoint(55, 20));
    // QRect::right() is the last pixel inside, that is left + width - 1, so right() + 1 is the
    // real edge and the number after it the gap. For a text from 55 that is 100 wide, right() is
    // 154, the edge 155 and the button starts at 160. The same + 1 appears in the checks below.
    QCOMPARE(broker.helpButton.left(), broker.firstLine.right() + 1 + 5);
    QCOMPARE(broker.removeButton, QRect(broker.removeLabel.right() + 1 + 7, 66, 70, 24));
    QCOMPARE(broker.divider, QRect(0, 0, width, 1));

    const auto join = layoutOf(f->home, 1);
    QCOMPARE(join.statusBox, QRect(10, 5, 40, 40));
    QCOMPARE(join.spinner, QRect(18, 13, 24, 24));
    QCOMPARE(join.firstText, LS::joiningZanProgress());

    const auto zan = layoutOf(f->home, 2);
    QVERIFY(!zan.disclosure.isEmpty());
    // The arrow's edge lies 15 from the right end of the row whatever the width, while the first
    // line starts at a fixed 55. What gives way in a narrow list is the text between them.
    QCOMPARE(zan.disclosure.right() + 1, width - 15);
    QCOMPARE(zan.firstLine.left(), 55);
    QCOMPARE(zan.secondLine.top(), zan.firstLine.bottom() + 1);
    // The text stops before the arrow, so a long domain is not painted under it.
    QVERIFY(zan.firstLine.right() < zan.disclosure.left());
    QVERIFY(zan.statusBox.contains(zan.statusImage));

    // Waiting for approval: no disclosure, the text reaches the right-hand slot.
    const auto waiting = layoutOf(f->home, 3);
    QVERIFY(waiting.disclosure.isEmpty());
    // Works out to an edge 64 from the right end of the row: in a row 400 wide the text ends at
    // 336.
    QCOMPARE(waiting.firstLine.right() + 1, width - 55 - 4 - 5);
}

void TestHomeScreen::clicksOnRows_data()
{
    // The ZAN is given as JSON text, in the form that json() reads. "opens" tells whether a click
    // on its row brings up the detail screen.
    QTest::addColumn<QString>("zan");
    QTest::addColumn<bool>("opens");
    QTest::newRow("healthy") << u"{'id':'z','status':'connected','domain':'z','errorCode':'0'}"_s << true;
    // A missing errorCode is treated as no error.
    QTest::newRow("no errorCode") << u"{'id':'z','status':'connected','domain':'z'}"_s << true;
    QTest::newRow("pending") << u"{'id':'z','status':'pending','domain':'z','errorCode':'0'}"_s << true;
    // Otherwise the same ZAN as "healthy", so it is waitingApproval alone that stops the row from
    // opening.
    QTest::newRow("waiting approval")
        << u"{'id':'z','status':'connected','domain':'z','errorCode':'0','waitingApproval':'true'}"_s << false;
    QTest::newRow("in error") << u"{'id':'z','status':'connected','domain':'z','errorCode':'101'}"_s << false;
}

void TestHomeScreen::clicksOnRows()
{
    QFETCH(QString, zan);
    QFETCH(bool, opens);
    // The broker in error and the failed invite take rows 0 and 1, so the ZAN under test lands in
    // row 2 for each data row.
    QJsonObject change = json("{'brokers':{'b':{'id':'B','name':'broker.example','errorCode':'3'}},"
                              "'invites':[{'status':'fail','errorCode':'1'}]}");
    // The byte array made by toUtf8() is a temporary that lives to the end of this statement,
    // which is long enough for json() to read from it.
    change.insert(u"zans"_s, QJsonObject{{u"z"_s, json(zan.toUtf8().constData())}});
    f->post(u"clientjoining"_s);
    f->modelChange(change);
    // The join ends with the failed invite; the rows: broker, invite, ZAN.
    QCOMPARE(f->home->zanList()->rowCount(), 3);

    // Marker rows open nothing.
    for (int row = 0; row < 2; ++row) {
        // x = 30 lies left of the first line, which starts at 55, so the point misses the broker's
        // buttons and the invite's X. It is a click on the bare row.
        clickAt(f->home, row, QPoint(30, 10));
        QCOMPARE(f->top(), f->home);
    }
    clickAt(f->home, 2);
    // One comparison covers both directions: a row that should open and does not fails, and so
    // does a row that opens when it should not.
    QCOMPARE(f->top() != f->home, opens);
    if (opens) {
        auto *detail = qobject_cast<ZanDetailController *>(f->top());
        QVERIFY(detail);
        // The detail screen works on the ZAN that Home holds as selected, and the id below shows
        // that it is the one clicked.
        QCOMPARE(detail->zan(), f->home->selectedZan());
        QCOMPARE(detail->zan()->id, std::optional<QString>(u"z"_s));
        // The opened screen now owns the top bar, so Home must not write to it until the user
        // comes back.
        QVERIFY(!f->home->canUpdateTopBar());
    }
}

void TestHomeScreen::theSameRowOpensAgainAfterBack()
{
    f->modelChange(json(threeZans));
    clickAt(f->home, 0);
    ViewController *detail = f->top();
    QVERIFY(detail != f->home);
    // Going back hands the top bar back to Home as well, which the two checks after it cover.
    static_cast<BaseContentViewController *>(detail)->onBack();
    QCOMPARE(f->top(), f->home);
    QVERIFY(f->home->canUpdateTopBar());
    // The same row as before. If opening depended on the selection changing and row 0 stayed
    // selected, this click would change nothing and the row would look dead.
    clickAt(f->home, 0);
    QVERIFY(f->top() != f->home);
    QCOMPARE(qobject_cast<ZanDetailController *>(f->top())->zan()->id, std::optional<QString>(u"a"_s));
}

// --- Join screen ----------------------------------------------------------------------------

void TestHomeScreen::joinScreenOpensThreeWays()
{
    // With nothing to list the welcome view is up, and its add button is the one clicked here.
    f->modelChange(json("{'global':{'machineName':'me'}}"));
    QTest::mouseClick(f->home->addButton(), Qt::LeftButton);
    QVERIFY(qobject_cast<JoinZANViewController *>(f->top()));
    static_cast<JoinZANViewController *>(f->top())->onCancelClick();
    QCOMPARE(f->top(), f->home);

    // The event carries the name of the menu entry. Another entry's name must leave Home where it
    // is.
    f->post(u"sideMenuEvent"_s, {{u"name"_s, u"CloseApp"_s}});
    QCOMPARE(f->top(), f->home);
    // A name that is not a string is ignored too, and must not be taken for a menu entry.
    f->post(u"sideMenuEvent"_s, {{u"name"_s, 42}});
    QCOMPARE(f->top(), f->home);
    f->post(u"sideMenuEvent"_s, {{u"name"_s, u"JoinZan"_s}});
    QVERIFY(qobject_cast<JoinZANViewController *>(f->top()));
    QVERIFY(f->data.systemLog.contains(u"Home:: got sidemenu click {name = JoinZan}"_s));
}

void TestHomeScreen::joinScreenTrimsAndSendsOnce()
{
    f->home->onAddClick();
    auto *join = qobject_cast<JoinZANViewController *>(f->top());
    QVERIFY(join);
    QCOMPARE(join->infoLabel()->text(), LS::joinFieldHeading());
    QVERIFY(join->backButton()->isHidden());
    QCOMPARE(topBarTitle(f->notes), u"ZAN Connect"_s);

    // Blanks of several kinds at both ends and one space inside. The ends are trimmed and the
    // inner space stays, as the url sent to the agent shows further down.
    join->linkField()->setText(u" \t https://garden.zan.example/join/a b \n"_s);
    // Four attempts in a row: Return, the button, the handler itself and Return again. The direct
    // call matters because a disabled button swallows a click, so the click alone would not show
    // that the handler refuses a second request.
    QTest::keyClick(join->linkField(), Qt::Key_Return);
    QTest::mouseClick(join->joinButton(), Qt::LeftButton);
    join->onJoinClick();
    QTest::keyClick(join->linkField(), Qt::Key_Return);
    f->data.queue.queue.advance(100);
    QVERIFY(f->agent.waitForCommands(1));
    // waitForCommands(1) returns as soon as one command is there. The real wait gives a second one
    // time to arrive, and without it a duplicate could go unseen.
    QTest::qWait(50);
    QCOMPARE(f->commandNames(), QStringList{u"invite"_s});
    const QJsonObject details = f->agent.commands().first().value(u"details"_s).toObject();
    QCOMPARE(details.value(u"url"_s).toString(), u"https://garden.zan.example/join/a b"_s);
    // The flag travels as the text "false" and not as a JSON boolean, for which toString() would
    // return an empty string and fail here.
    QCOMPARE(details.value(u"ignore-warning"_s).toString(), u"false"_s);
    QVERIFY(!join->joinButton()->isEnabled());

    // The join row is listed from "clientjoining" on; 250 ms after the
    // request the screen closes.
    QCOMPARE(f->home->zanList()->rowCount(), 1);
    QCOMPARE(f->top(), join);
    // 100 ms have already passed on the queue's clock, so this makes 249 and the step after it
    // 250.
    f->data.queue.queue.advance(149);
    QCOMPARE(f->top(), join);
    f->data.queue.queue.advance(1);
    QCOMPARE(f->top(), f->home);
    QVERIFY(f->home->scrollView()->isVisible());
}

void TestHomeScreen::joinScreenIgnoresBlanksAndCancels()
{
    f->home->onAddClick();
    auto *join = qobject_cast<JoinZANViewController *>(f->top());
    // After trimming nothing is left, so no request may go out and the button must stay usable for
    // another try.
    join->linkField()->setText(u" \n\t \r\n"_s);
    join->onJoinClick();
    // Well beyond the 100 and 250 ms of a real join, so a request or a closing that had been
    // scheduled would have taken place by now.
    f->data.queue.queue.advance(1000);
    QCOMPARE(f->top(), join);
    QVERIFY(join->joinButton()->isEnabled());
    // The handler was reached and turned the blank text down itself.
    QVERIFY(f->data.systemLog.contains(u"Join"_s));

    // A usable link this time, so what keeps it from being sent is Cancel and not the check for
    // blanks.
    join->linkField()->setText(u"https://x.example/j"_s);
    QTest::mouseClick(join->cancelButton(), Qt::LeftButton);
    QCOMPARE(f->top(), f->home);
    f->client->getModel(); // a marker: nothing was sent before it
    QVERIFY(f->agent.waitForCommands(1));
    QCOMPARE(f->commandNames(), QStringList{u"get-model"_s});
}

// --- Invites -------------------------------------------------------------------------------

void TestHomeScreen::certificateAlertJoinsAnyway()
{
    // The alert needs both the error code and the errorURL: the url is sent again on joining
    // anyway, and its host is named in the text.
    const char *expired =
        "{'invites':[{'status':'fail','errorCode':'6','errorURL':'https://expired.zan.example/j/s'}]}";
    f->modelChange(json(expired));
    // The alert has been shown and answered by the time modelChange() returns, so what follows
    // looks at the effects of the answer.
    QCOMPARE(f->alerts.size(), 1);
    const AlertRequest alert = f->alerts.first();
    QCOMPARE(alert.messageText, LS::alertTitleInviteCertificateExpired());
    // The server is named before the question, which is read last.
    QCOMPARE(alert.informativeText,
             LS::alertInfoTextInviteCertificateExpired() + u"\n\n"_s
                 + QString(LS::alertInfoTextInviteHost()).replace(u"{host}"_s, u"expired.zan.example"_s) + u"\n\n"_s
                 + LS::alertInfoTextInviteJoinAnyway());
    QCOMPARE(alert.buttonTitles, (QStringList{LS::joinZanButton(), LS::cancel()}));

    // The failed invite leaves the model at once, before the agent has been sent anything.
    // Otherwise the old failure would still be listed beside the new attempt.
    QVERIFY(!f->data.manager->getInvite());
    f->data.queue.queue.advance(100);
    QVERIFY(f->agent.waitForCommands(2));
    // The order counts: the failed invite is cleared before the new one is sent, so the clearing
    // cannot hit the new attempt.
    QCOMPARE(f->commandNames(), (QStringList{u"clear-invite"_s, u"invite"_s}));
    const QJsonObject details = f->agent.commands().at(1).value(u"details"_s).toObject();
    QCOMPARE(details.value(u"url"_s).toString(), u"https://expired.zan.example/j/s"_s);
    // "true" is the difference from a join through the join screen, which sends "false" for the
    // same link.
    QCOMPARE(details.value(u"ignore-warning"_s).toString(), u"true"_s);
    const int action = int(f->data.systemLog.indexOf(u"Action!"_s));
    // Checked before action + 1 is used: with indexOf() returning -1 the next line would read
    // entry 0, which has nothing to do with the alert.
    QVERIFY(action >= 0);
    QCOMPARE(f->data.systemLog.value(action + 1), u"Default button clicked"_s);
    // The new attempt's join row.
    QCOMPARE(f->home->zanList()->data(f->home->zanList()->index(0), ZanListModel::KeyRole).toString(),
             PeerDataManager::joinMarkerId);
}

void TestHomeScreen::certificateAlertCancelAndRearm()
{
    // Set before the model arrives, because the alert is answered as soon as the queue shows it.
    f->alertAnswer = Alert::secondButton;
    const char *selfSigned =
        "{'invites':[{'status':'fail','errorCode':'7','errorURL':'https://self-signed.example/j'}]}";
    // The answer waits for the queue: the rows are rebuilt while it is up.
    f->data.manager->clientModelChange(json(selfSigned));
    // The same failure a second time before the queue has run. The alert already waiting must stop
    // another from being queued, so the user is asked once.
    f->data.manager->clientModelChange(json(selfSigned));
    f->data.queue.queue.runDue();
    QCOMPARE(f->alerts.size(), 1);
    QCOMPARE(f->alerts.first().messageText, LS::alertTitleInviteCertificateSelfSigned());
    QVERIFY(f->data.systemLog.contains(u"Alternate button clicked"_s));

    f->data.queue.queue.advance(100);
    // Serves as a marker behind the answer's own commands: with clear-invite and get-model as the
    // complete list, no invite was sent after Cancel.
    f->client->getModel();
    QVERIFY(f->agent.waitForCommands(2));
    QCOMPARE(f->commandNames(), (QStringList{u"clear-invite"_s, u"get-model"_s}));

    // Until 500 ms after the answer the same failure raises nothing.
    f->data.queue.queue.advance(350);
    // 100 + 350 = 450 ms after the answer, so still inside the 500. The agent may repeat the old
    // failure before it has handled the clearing, and that must not bring the alert back.
    f->modelChange(json(selfSigned));
    QCOMPARE(f->alerts.size(), 1);
    QVERIFY(!f->home->canAlertZANCertWarning());
    // 450 + 50 = 500: from here on a failure counts as a new one and raises its own alert.
    f->data.queue.queue.advance(50);
    QVERIFY(f->home->canAlertZANCertWarning());
    f->modelChange(json(selfSigned));
    QCOMPARE(f->alerts.size(), 2);

    // Without an errorURL: the joining look, no alert.
    f->data.queue.queue.advance(500);
    // The 500 ms of the second answer have just passed, so the alert that fails to appear here is
    // held back by the missing url and not by the quiet time.
    f->modelChange(json("{'invites':[{'status':'fail','errorCode':'7'}]}"));
    QCOMPARE(f->alerts.size(), 2);
    QVERIFY(f->home->zanList()->data(f->home->zanList()->index(0), ZanListModel::JoiningLookRole).toBool());
}

void TestHomeScreen::otherInviteFailuresHaveTheXButton()
{
    f->modelChange(
        json("{'invites':[{'status':'fail','errorCode':'4','errorURL':'https://bad-enrolment.example/j'}]}"));
    QVERIFY(f->alerts.isEmpty());
    const auto row = layoutOf(f->home, 0);
    QCOMPARE(f->home->zanList()->data(f->home->zanList()->index(0)).toString(), LS::errorInviteInvalidEnrollment());
    // Which of the two holds depends on the list's width and the font: the text is painted whole
    // or cut with an ellipsis, the character 0x2026.
    QVERIFY(row.firstText == LS::errorInviteInvalidEnrollment() || row.firstText.endsWith(QChar(0x2026)));
    const QRect list = f->home->zanTableView()->visualRect(f->home->zanList()->index(0));
    // 20 high with 15 above and below fills the row's 50. Its left edge is 45 from the right end,
    // so 25 remain beside it.
    QCOMPARE(row.clearButton, QRect(list.width() - 45, 15, 20, 20));

    // The painted X names itself.
    QWidget *viewport = f->home->zanTableView()->viewport();
    const QPoint onX = list.topLeft() + row.clearButton.center();
    // The event is built by hand, so the test needs neither a resting mouse nor the tool tip's
    // delay. It carries the point twice, in viewport and in global coordinates.
    QHelpEvent help(QEvent::ToolTip, onX, viewport->mapToGlobal(onX));
    QApplication::sendEvent(viewport, &help);
    QCOMPARE(QToolTip::text(), LS::clearInviteButton());

    clickAt(f->home, 0, row.clearButton.center());
    QVERIFY(f->agent.waitForCommands(1));
    QTest::qWait(50);
    QCOMPARE(f->commandNames(), QStringList{u"clear-invite"_s});
    QVERIFY(f->data.systemLog.contains(u"clear invite"_s));
    // The X takes the click for itself: the row under it must not be selected as well.
    QVERIFY(!f->data.systemLog.contains(u"Selection changed 0"_s));
    // The row stays until a change replaces the invite list.
    QCOMPARE(f->home->zanList()->rowCount(), 1);
    // An empty list is not the same as no "invites" entry: it replaces the invites held, whereas a
    // change that leaves the entry out says nothing about them.
    f->modelChange(json("{'invites':[]}"));
    QCOMPARE(f->home->zanList()->rowCount(), 0);
}

void TestHomeScreen::failedInviteShowsItsWholeText_data()
{
    // "model" is the change sent to Home, "debug" the state of the debug switch and "whole" the
    // full text expected, with a line break between the message and the link.
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QString>("whole");
    const QString url = u"https://join.zan.example/i/0123456789abcdef0123456789abcdef0123456789abcdef"_s;
    QTest::newRow("invalid enrolment") << u"{'invites':[{'status':'fail','errorCode':'4','errorURL':'%1'}]}"_s.arg(url)
                                       << false << LS::errorInviteInvalidEnrollment() + u'\n' + url;
    QTest::newRow("without a link") << u"{'invites':[{'status':'fail','errorCode':'3'}]}"_s << false
                                    << LS::errorInviteConflict();
    // The agent's own message, markup and all, is shown as plain text.
    QTest::newRow("agent's message") << u"{'invites':[{'status':'fail','errorMessage':'<b>bad</b> &amp; gone'}]}"_s
                                     << true << u"<b>bad</b> &amp; gone"_s;
}

void TestHomeScreen::failedInviteShowsItsWholeText()
{
    QFETCH(QString, model);
    QFETCH(bool, debug);
    QFETCH(QString, whole);
    // Set before the change, so the switch already has its value when the row's text is made.
    f->data.log.debug = debug;
    f->modelChange(json(model.toUtf8().constData()));
    const QModelIndex index = f->home->zanList()->index(0);
    // The tip holds the text in full even where the painted line is cut. The spoken description
    // joins its lines with ", " and ends with the X's name, so "text\nlink" is read as "text,
    // link" and then the button.
    QCOMPARE(index.data(Qt::ToolTipRole).toString(), whole);
    QCOMPARE(index.data(Qt::AccessibleDescriptionRole).toString(),
             QString(whole).replace(u'\n', u", "_s) + u", "_s + LS::clearInviteButton());

    // The tip shows on the row's text, not only on its X.
    const auto row = layoutOf(f->home, 0);
    const QRect rect = f->home->zanTableView()->visualRect(index);
    QWidget *viewport = f->home->zanTableView()->viewport();
    const QPoint onText = rect.topLeft() + row.firstLine.center();
    QHelpEvent help(QEvent::ToolTip, onText, viewport->mapToGlobal(onText));
    QApplication::sendEvent(viewport, &help);
    QCOMPARE(QToolTip::text(), plainToolTip(whole));
    // Renders the tip the way rich text is rendered and compares what a user would read.
    // Unescaped, '<b>bad</b> &amp; gone' would come out as "bad & gone"; getting the original
    // characters back shows that the markup was not interpreted.
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    QCOMPARE(shown.toPlainText(), whole);

    // A ZAN row says nothing more in a tip.
    f->modelChange(json("{'invites':[],'zans':{'a':{'id':'a','status':'connected','domain':'a.zan','peers':[]}}}"));
    // The invite's row went with the empty list, so index 0 is now the ZAN.
    QCOMPARE(f->home->zanList()->rowCount(), 1);
    QVERIFY(f->home->zanList()->index(0).data(Qt::ToolTipRole).toString().isEmpty());
}

void TestHomeScreen::removeButtonDarkensUnderTheMouse()
{
    f->modelChange(json("{'brokers':{'b':{'id':'B','name':'broker.example','errorCode':'10'}}}"));
    HomeListView *view = f->home->zanTableView();
    QWidget *viewport = view->viewport();
    const QRect rect = view->visualRect(f->home->zanList()->index(0));
    // Moved from row to viewport coordinates, in which removeButtonAt(), the mouse events and the
    // grabbed image work.
    const QRect button = layoutOf(f->home, 0).removeButton.translated(rect.topLeft());
    QVERIFY(!button.isEmpty());
    QCOMPARE(f->home->rowDelegate()->removeButtonAt(view, button.center()), button);
    // A point of the button's face that no letter covers.
    const QPoint face(button.left() + 3, button.center().y());
    // Grabbing paints the viewport anew for each reading, so the colour comes from the delegate's
    // present state and not from an earlier picture.
    const auto colourAt = [&] { return viewport->grab().toImage().pixelColor(face); };
    // The event goes straight to the viewport, so the outcome does not depend on where the real
    // pointer is. No button is held down.
    const auto moveTo = [&](const QPoint &at) {
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(viewport, &move);
    };
    // Tells the view that the mouse is over it, as the pair to mouseExited() at the end.
    view->mouseEntered();

    QCOMPARE(colourAt(), AppColours::buttonBlue());
    moveTo(rect.topLeft() + QPoint(30, 10)); // on the row, off the button
    QCOMPARE(colourAt(), AppColours::buttonBlue());
    // Off the button the answer is a null rectangle, even though the point is on the same row.
    QVERIFY(f->home->rowDelegate()->removeButtonAt(view, rect.topLeft() + QPoint(30, 10)).isNull());
    moveTo(button.center());
    QCOMPARE(colourAt(), AppColours::buttonDarkBlue());
    // One pixel up and to the left of the corner. The row does not change, so the repaint must
    // come from leaving the button and not from leaving the row.
    moveTo(button.topLeft() - QPoint(1, 1)); // just outside, same row
    QCOMPARE(colourAt(), AppColours::buttonBlue());
    moveTo(button.center());
    // No move event precedes this: the last known position is still on the button. Leaving the
    // view must by itself bring the normal colour back, or the button would stay dark with no
    // mouse over it.
    view->mouseExited();
    QCOMPARE(colourAt(), AppColours::buttonBlue());
}

void TestHomeScreen::rowsNameThemselvesAndTheirButtons()
{
    // What each kind of row says: its texts, and the buttons painted on it.
    QHash<QString, std::pair<QString, QStringList>> expected;
    // Brokers are entered under their id and the other rows under their key, which is how
    // checkRows looks them up. Each entry holds the row's spoken text and the names of its buttons
    // in the order clear, help, remove.
    expected.insert(u"B"_s,
                    {LS::brokerErrorCertificateExpired() + u", broker.example, "_s + LS::brokerErrorRowRemoveDetail(),
                     {LS::brokerErrorHelpButton(), LS::remove()}});
    // A broker with this code offers help but no Remove, in its spoken text's companion list as
    // well as on the painted row.
    expected.insert(u"M"_s, {LS::brokerErrorMinimumVersionRowTitle() + u", old.example, "_s
                                 + LS::brokerErrorMinimumVersionDetail(),
                             {LS::brokerErrorHelpButton()}});
    expected.insert(PeerDataManager::joinMarkerId, {LS::joiningZanProgress(), {}});
    expected.insert(PeerDataManager::inviteErrorMarkerId,
                    {LS::errorInviteInvalidEnrollment() + u", https://bad.example/j"_s, {LS::clearInviteButton()}});
    expected.insert(u"a"_s, {u"a.zan, 0 "_s + LS::devices(), {}});

    ZanListModel *model = f->home->zanList();
    // Collects the kinds of row actually met. Without the count at the end, a kind missing from
    // both models would go untested and the loop would still pass.
    QSet<QString> seen;
    // QVERIFY and QCOMPARE return from this lambda alone, so after a failure in it the test goes
    // on to its next step with the failure recorded.
    const auto checkRows = [&] {
        QAccessibleInterface *list = freshListInterface(f->home);
        QVERIFY(list && list->tableInterface());
        QCOMPARE(list->tableInterface()->rowCount(), model->rowCount());
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row);
            const QVariant brokerId = index.data(ZanListModel::BrokerIdRole);
            const QString key = brokerId.isValid() ? brokerId.toString() : index.data(ZanListModel::KeyRole).toString();
            QVERIFY2(expected.contains(key), qPrintable(key));
            seen.insert(key);
            // value() returns a temporary; binding it to a const reference keeps it alive for the
            // rest of the loop's pass, so text and buttons stay valid.
            const auto &[text, buttons] = expected.value(key);
            QAccessibleInterface *cell = list->tableInterface()->cellAt(row, 0);
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name), text);
            // A failed invite, whose message may be cut, says it whole first.
            const QString described = key == PeerDataManager::inviteErrorMarkerId ? text + u", "_s : QString();
            // For a broker or a ZAN the description is just the button names, so it is empty for a
            // ZAN. The failed invite puts its text in front of the X's name.
            QCOMPARE(cell->text(QAccessible::Description), described + buttons.join(u", "_s));
            // The names are those of the buttons the delegate paints and hit-tests.
            const auto layout = layoutOf(f->home, row);
            // Built from the rectangles that are not empty, since an empty one means the button is
            // not on that row. This ties the spoken names to the painted buttons.
            QStringList painted;
            if (!layout.clearButton.isEmpty())
                painted << LS::clearInviteButton();
            if (!layout.helpButton.isEmpty())
                painted << LS::brokerErrorHelpButton();
            if (!layout.removeButton.isEmpty())
                painted << LS::remove();
            QCOMPARE(painted, buttons);
        }
    };

    f->post(u"clientjoining"_s);
    f->modelChange(json("{'brokers':{'b':{'id':'B','name':'broker.example','errorCode':'10'},"
                        "'m':{'id':'M','name':'old.example','errorCode':'7'}},"
                        "'zans':{'a':{'id':'a','status':'connected','domain':'a.zan','peers':[]}}}"));
    checkRows();
    // A second round is needed because the failed invite takes the place of the join row, so the
    // two kinds cannot be seen in one list.
    f->modelChange(json("{'invites':[{'status':'fail','errorCode':'4','errorURL':'https://bad.example/j'}]}"));
    checkRows();
    QCOMPARE(seen.size(), expected.size());
}

void TestHomeScreen::paintedButtonsAreAccessibleButtons()
{
    f->modelChange(json("{'brokers':{'b':{'id':'B','name':'broker.example','errorCode':'10'},"
                        "'m':{'id':'M','name':'old.example','errorCode':'7'}},"
                        "'invites':[{'status':'fail','errorCode':'4','errorURL':'https://bad.example/j'}],"
                        "'zans':{'a':{'id':'a','status':'connected','domain':'a.zan','peers':[]}}}"));
    ZanListModel *model = f->home->zanList();
    HomeListView *view = f->home->zanTableView();
    // Two brokers in error, the failed invite and the ZAN.
    QCOMPARE(model->rowCount(), 4);
    QSet<int> buttonCounts;
    for (int row = 0; row < model->rowCount(); ++row) {
        // Where the delegate paints and hit-tests each button, on screen.
        const auto layout = layoutOf(f->home, row);
        const QPoint rowOrigin = view->visualRect(model->index(row)).topLeft();
        // Accessible rectangles are in screen coordinates, so the corner is mapped to the screen
        // and the size kept as it is.
        const auto onScreen = [&](const QRect &inRow) {
            return QRect(view->viewport()->mapToGlobal(rowOrigin + inRow.topLeft()), inRow.size());
        };
        QList<std::pair<QString, QRect>> painted;
        if (!layout.clearButton.isEmpty())
            painted.append({LS::clearInviteButton(), onScreen(layout.clearButton)});
        if (!layout.helpButton.isEmpty())
            painted.append({LS::brokerErrorHelpButton(), onScreen(layout.helpButton)});
        if (!layout.removeButton.isEmpty())
            painted.append({LS::remove(), onScreen(layout.removeButton)});
        buttonCounts.insert(int(painted.size()));

        QAccessibleInterface *cell = accessibleCell(f->home, row);
        QVERIFY(cell);
        QCOMPARE(cell->childCount(), int(painted.size()));
        // Asking one past the last child must give null and not read beyond the buttons.
        QVERIFY(!cell->child(int(painted.size())));
        for (int i = 0; i < painted.size(); ++i) {
            const auto &[name, rect] = painted.at(i);
            QAccessibleInterface *button = cell->child(i);
            QVERIFY(button && button->isValid());
            QCOMPARE(button->role(), QAccessible::PushButton);
            QCOMPARE(button->text(QAccessible::Name), name);
            QCOMPARE(button->rect(), rect);
            // From here the links are followed both ways: button to cell, cell to index and a
            // point on the screen back to the button. Screen readers use these ways in turn, and
            // they have to agree.
            QCOMPARE(button->parent(), cell);
            QCOMPARE(cell->indexOfChild(button), i);
            QCOMPARE(cell->childAt(rect.center().x(), rect.center().y()), button);
            QVERIFY(button->actionInterface());
        }
        // Nowhere else on the row is a button.
        const QRect rowOnScreen = cell->rect();
        // (12, 2) in the row lies above the buttons and the texts: the X starts at 15 and a
        // broker's first line at 20.
        QCOMPARE(cell->childAt(rowOnScreen.left() + 12, rowOnScreen.top() + 2), nullptr);
    }
    // The ZAN row has none, a broker one or two, the failed invite one.
    QCOMPARE(buttonCounts, (QSet<int>{0, 1, 2}));
}

void TestHomeScreen::pressingTheAccessibleHelpOpensItsPopover()
{
    f->modelChange(json("{'brokers':{'b':{'id':'B','name':'broker.example','errorCode':'10'}}}"));
    QAccessibleInterface *help = accessibleButton(accessibleCell(f->home, 0), LS::brokerErrorHelpButton());
    QVERIFY(help);
    press(help);
    QCOMPARE(f->popovers.size(), 1);
    auto *content = qobject_cast<HelpViewController *>(f->popovers.first()->content());
    QVERIFY(content);
    QCOMPARE(content->titleLabel()->text(), LS::brokerErrorCertificateExpired());
    QCOMPARE(content->bodyLabel()->text(), LS::brokerErrorCertificateExpiredHelpBody());
    QVERIFY(f->data.systemLog.contains(u"Show broker error help"_s));
    // The arrow points at the button the reader pressed, as for a click.
    const QRect button = help->rect();
    Popover *popover = f->popovers.first();
    QCOMPARE(popover->geometry().top(), button.top() + button.height());
    // The arrow stands at left + 1 + width / 2 with a whole-number half: a button from 100 that is
    // 21 wide gives 100 + 1 + 10 = 111. The popover's own left edge may shift, so the arrow's
    // offset is added to it before comparing.
    QCOMPARE(popover->geometry().left() + popover->placement().arrowOffset, button.left() + 1 + button.width() / 2);
    // Pressing opens no row and selects none.
    QCOMPARE(f->top(), f->home);
    QVERIFY(!f->data.systemLog.contains(u"Selection changed 0"_s));
}

void TestHomeScreen::pressingTheAccessibleRemoveRemovesThatBroker()
{
    f->modelChange(json("{'brokers':{'b1':{'id':'B1','name':'a-broker','errorCode':'4'},"
                        "'b2':{'id':'B2','name':'b-broker','errorCode':'5'},"
                        "'b7':{'id':'B7','name':'c-broker','errorCode':'7'}}}"));
    QVERIFY(!accessibleButton(accessibleCell(f->home, rowOfBroker(f->home, u"B7"_s)), LS::remove()));
    // The brokers come in no fixed order: keep the Remove button of the
    // removable broker lower in the list, then let the first row's broker
    // recover, which moves the kept button's row up.
    const QString target = rowOfBroker(f->home, u"B1"_s) > rowOfBroker(f->home, u"B2"_s) ? u"B1"_s : u"B2"_s;
    // The target is the lower of B1 and B2, so one row at least lies above it and it cannot be row
    // 0. That leaves room for it to move up.
    const int rowBefore = rowOfBroker(f->home, target);
    QVERIFY(rowBefore > 0);
    QAccessibleInterface *remove = accessibleButton(accessibleCell(f->home, rowBefore), LS::remove());
    QVERIFY(remove);
    // The id is kept and the pointer is fetched again after each model change, since an interface
    // may be deleted in between and its pointer would then dangle.
    const QAccessible::Id removeId = QAccessible::uniqueId(remove);
    const QString first = f->home->zanList()->data(f->home->zanList()->index(0), ZanListModel::BrokerIdRole).toString();
    // The change has to address the broker by its key in the model, which differs from its id in
    // case: 'b1' for B1.
    const QString firstKey = first == u"B7"_s ? u"b7"_s : (first == u"B1"_s ? u"b1"_s : u"b2"_s);
    f->modelChange(
        QJsonObject{{u"brokers"_s, QJsonObject{{firstKey, QJsonObject{{u"id"_s, first}, {u"errorCode"_s, u"0"_s}}}}}});
    // The first row's broker has left, so the target went up by one. A button that remembered its
    // row number would now belong to another row or to none.
    QCOMPARE(rowOfBroker(f->home, target), rowBefore - 1);
    remove = QAccessible::accessibleInterface(removeId);
    QVERIFY(remove && remove->isValid());
    f->alertAnswer = Alert::firstButton;
    press(remove);
    // The alert is queued by the press and shown when the queue runs, so before this line there is
    // nothing to check.
    f->data.queue.queue.runDue();
    QCOMPARE(f->alerts.size(), 1);
    QCOMPARE(f->alerts.first().messageText, LS::brokerErrorAlertTitle());
    QVERIFY(f->agent.waitForCommands(1));
    QTest::qWait(50);
    QCOMPARE(f->commandNames(), QStringList{u"clear-broker"_s});
    // The command names the broker by id, which is what keeps the right one being removed after
    // the rows have moved.
    QCOMPARE(f->agent.commands().first().value(u"details"_s).toObject().value(u"broker-id"_s).toString(), target);

    // Once its row is gone the kept button is no longer valid and does nothing.
    const QString targetKey = target == u"B1"_s ? u"b1"_s : u"b2"_s;
    // Sending clear-broker does not take the row away. It goes when the model says so, here by a
    // recovery.
    f->modelChange(QJsonObject{
        {u"brokers"_s, QJsonObject{{targetKey, QJsonObject{{u"id"_s, target}, {u"errorCode"_s, u"0"_s}}}}}});
    QCOMPARE(rowOfBroker(f->home, target), -1);
    remove = QAccessible::accessibleInterface(removeId);
    QVERIFY(remove);
    // The interface is still registered but reports itself as invalid. Its name is empty and
    // pressing it must raise no second alert.
    QVERIFY(!remove->isValid());
    QVERIFY(remove->text(QAccessible::Name).isEmpty());
    press(remove);
    f->data.queue.queue.runDue();
    QCOMPARE(f->alerts.size(), 1);
}

void TestHomeScreen::pressingTheAccessibleXClearsTheInvite()
{
    f->modelChange(json("{'invites':[{'status':'fail','errorCode':'4','errorURL':'https://bad.example/j'}]}"));
    QAccessibleInterface *clear = accessibleButton(accessibleCell(f->home, 0), LS::clearInviteButton());
    QVERIFY(clear);
    press(clear);
    QVERIFY(f->agent.waitForCommands(1));
    QTest::qWait(50);
    QCOMPARE(f->commandNames(), QStringList{u"clear-invite"_s});
    QVERIFY(f->data.systemLog.contains(u"clear invite"_s));
    // Pressing the X through the accessible button must do the same as clicking it: clear the
    // invite without selecting its row.
    QVERIFY(!f->data.systemLog.contains(u"Selection changed 0"_s));
}

void TestHomeScreen::theTreeFollowsReportedRowChanges()
{
    // With a reader listening the view reports every change of its rows to
    // its table interface, which lets its kept cells and buttons go: none
    // may be left dangling, and the rows are read afresh.
    f->modelChange(json("{'brokers':{'b':{'id':'B','name':'broker.example','errorCode':'10'}},"
                        "'zans':{'a':{'id':'a','status':'connected','domain':'a.zan','peers':[]}}}"));
    // Fetched once and then kept: the test is about this same interface living through the change,
    // so freshListInterface() and accessibleCell() must not be called again below.
    QAccessibleInterface *list = freshListInterface(f->home);
    QVERIFY(list && list->tableInterface());
    QAccessibleInterface *help = accessibleButton(list->tableInterface()->cellAt(0, 0), LS::brokerErrorHelpButton());
    QVERIFY(help);
    const QAccessible::Id helpId = QAccessible::uniqueId(help);

    // The broker recovers, an invite fails and 'c' joins 'a', so the rows become the invite and
    // two ZANs. The Help button found above has lost its row.
    f->modelChange(json("{'brokers':{'b':{'id':'B','name':'broker.example','errorCode':'0'}},"
                        "'invites':[{'status':'fail','errorCode':'4','errorURL':'https://bad.example/j'}],"
                        "'zans':{'c':{'id':'c','status':'connected','domain':'c.zan','peers':[]}}}"));
    QCOMPARE(QAccessible::queryAccessibleInterface(f->home->zanTableView()), list);
    // Made by hand, because without a reader listening the view does not send it. It reports one
    // removed row although more has changed, and the table must still come out in step with the
    // model.
    QAccessibleTableModelChangeEvent removed(f->home->zanTableView(), QAccessibleTableModelChangeEvent::RowsRemoved);
    removed.setFirstRow(0);
    removed.setLastRow(0);
    list->tableInterface()->modelChange(&removed);
    // Looked up by id: null shows that the button was let go, and reading through the old pointer
    // could not have shown that.
    QCOMPARE(QAccessible::accessibleInterface(helpId), nullptr);
    ZanListModel *model = f->home->zanList();
    QCOMPARE(list->tableInterface()->rowCount(), model->rowCount());
    QCOMPARE(list->childCount(), model->rowCount());
    QStringList buttons;
    for (int row = 0; row < model->rowCount(); ++row) {
        QAccessibleInterface *cell = list->child(row);
        QVERIFY(cell && cell->isValid());
        QCOMPARE(cell->text(QAccessible::Name), model->index(row).data(Qt::AccessibleTextRole).toString());
        QCOMPARE(list->indexOfChild(cell), row);
        for (int i = 0; i < cell->childCount(); ++i)
            buttons << cell->child(i)->text(QAccessible::Name);
    }
    // Gathered over the whole list: the invite's X is the sole button, so nothing of the broker's
    // Help and Remove remains.
    QCOMPARE(buttons, QStringList{LS::clearInviteButton()});
}

// --- Brokers -------------------------------------------------------------------------------

void TestHomeScreen::brokerHelp_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::newRow("7") << u"7"_s << LS::brokerErrorMinimumVersionRowTitle() << LS::brokerErrorMinimumVersionHelpBody();
    QTest::newRow("10") << u"10"_s << LS::brokerErrorCertificateExpired()
                        << LS::brokerErrorCertificateExpiredHelpBody();
    QTest::newRow("3") << u"3"_s << LS::brokerErrorRowTitle() << LS::brokerErrorHelpBody();
    // Text that is not a number falls back to the general title and body, the same as code 3.
    QTest::newRow("not a number") << u"x"_s << LS::brokerErrorRowTitle() << LS::brokerErrorHelpBody();
}

void TestHomeScreen::brokerHelp()
{
    QFETCH(QString, code);
    QFETCH(QString, body);
    QJsonObject broker{{u"id"_s, u"B"_s}, {u"name"_s, u"broker.example"_s}, {u"errorCode"_s, code}};
    f->modelChange(QJsonObject{{u"brokers"_s, QJsonObject{{u"b"_s, broker}}}});
    const auto row = layoutOf(f->home, 0);
    clickAt(f->home, 0, row.helpButton.center());
    QCOMPARE(f->popovers.size(), 1);
    Popover *popover = f->popovers.first();
    auto *content = qobject_cast<HelpViewController *>(popover->content());
    QVERIFY(content);
    QCOMPARE(content->sceneIdentifier(), u"HelpController"_s);
    // QTEST compares with the "title" column of the current data row directly, which is why title
    // is not fetched above.
    QTEST(content->titleLabel()->text(), "title");
    QCOMPARE(content->bodyLabel()->text(), body);
    QCOMPARE(content->bodyLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(content->titleLabel()->palette().color(content->titleLabel()->foregroundRole()),
             AppColours::defaultTextColour());
    QCOMPARE(content->bodyLabel()->palette().color(content->bodyLabel()->foregroundRole()),
             AppColours::defaultLightTextColour());
    // 280 wide and as high as the body needs: its height at 280 plus 110,
    // or more where the body's own lines want it.
    const QFontMetrics metrics(AppFonts::appFontWithSize(13));
    // The rectangle is 280 wide and far higher than a text needs, so the width alone decides where
    // lines wrap and the result is the true height.
    const int height = metrics.boundingRect(QRect(0, 0, 280, 100000), Qt::TextWordWrap, body).height();
    QCOMPARE(content->width(), 280);
    QVERIFY(content->height() >= height + 110);
    QCOMPARE(popover->edge(), Popover::Edge::Bottom);
    // The arrow points at the help button, one point in from its left.
    const QRect button = layoutOf(f->home, 0).helpButton;
    const QPoint buttonCentre = f->home->zanTableView()->viewport()->mapToGlobal(
        f->home->zanTableView()->visualRect(f->home->zanList()->index(0)).topLeft() + button.topLeft()
        + QPoint(1 + button.width() / 2, button.height()));
    // The popover opens below the button: its top is the button's top plus its height.
    QCOMPARE(popover->geometry().top(), buttonCentre.y());
    QCOMPARE(popover->geometry().left() + popover->placement().arrowOffset, buttonCentre.x());
    QVERIFY(f->data.systemLog.contains(u"Show broker error help"_s));
    QTest::mouseClick(content->closeButton(), Qt::LeftButton);
    // The popover is deleted a little later by the event loop, and the entry in the list then
    // turns null, so this waits for it. The local popover pointer must not be used from here on.
    QTRY_VERIFY(!f->popovers.first());
    QCOMPARE(f->top(), f->home);
}

void TestHomeScreen::brokerRemoveClearsTheBrokerById()
{
    f->modelChange(json("{'brokers':{'b1':{'id':'B1','name':'a-broker','errorCode':'4'},"
                        "'b2':{'id':'B2','name':'b-broker','errorCode':'5'},"
                        "'b7':{'id':'B7','name':'c-broker','errorCode':'7'}}}"));
    QCOMPARE(f->home->zanList()->rowCount(), 3);
    int rowOfB2 = -1;
    for (int i = 0; i < 3; ++i) {
        if (f->home->zanList()->data(f->home->zanList()->index(i), ZanListModel::BrokerIdRole) == u"B2"_s)
            rowOfB2 = i;
        // A broker with code 7 has no Remove button, so its rectangle is empty and there is
        // nothing to click.
        if (f->home->zanList()->data(f->home->zanList()->index(i), ZanListModel::BrokerIdRole) == u"B7"_s)
            QVERIFY(layoutOf(f->home, i).removeButton.isEmpty());
    }
    QVERIFY(rowOfB2 >= 0);

    // Cancel sends nothing.
    f->alertAnswer = Alert::secondButton;
    clickAt(f->home, rowOfB2, layoutOf(f->home, rowOfB2).removeButton.center());
    // Shows and answers the alert that the click queued.
    f->data.queue.queue.runDue();
    QCOMPARE(f->alerts.size(), 1);
    QCOMPARE(f->alerts.first().messageText, LS::brokerErrorAlertTitle());
    QCOMPARE(f->alerts.first().buttonTitles, (QStringList{LS::remove(), LS::cancel()}));
    QCOMPARE(f->alerts.first().iconName, u"broker-error-alertbox"_s);

    // The list changes between the click and the alert: the other broker
    // recovers and the rows move up. Remove still names B2.
    f->alertAnswer = Alert::firstButton;
    clickAt(f->home, rowOfB2, layoutOf(f->home, rowOfB2).removeButton.center());
    // Delivered before the queue runs, so the alert is shown over a list that differs from the one
    // clicked.
    f->data.manager->clientModelChange(json("{'brokers':{'b1':{'id':'B1','name':'a-broker','errorCode':'0'}}}"));
    f->data.queue.queue.runDue();
    QCOMPARE(f->alerts.size(), 2);
    QVERIFY(f->agent.waitForCommands(1));
    QTest::qWait(50);
    // One command in total over both rounds, so the cancelled one sent nothing.
    QCOMPARE(f->commandNames(), QStringList{u"clear-broker"_s});
    QCOMPARE(f->agent.commands().first().value(u"details"_s).toObject().value(u"broker-id"_s).toString(), u"B2"_s);

    // A broker gone before its alert: nothing.
    clickAt(f->home, 0, layoutOf(f->home, 0).removeButton.center());
    f->data.manager->clientModelChange(json("{'brokers':{'b2':{'id':'B2','name':'b-broker','errorCode':'0'}}}"));
    f->data.queue.queue.runDue();
    QCOMPARE(f->alerts.size(), 2);
}

void TestHomeScreen::developerScreenOnlyWithTheDebugSwitch()
{
    // With the debug switch off the call must do nothing at all, whichever way it is reached.
    f->home->showDeveloperScreen();
    QCOMPARE(f->top(), f->home);
    f->data.log.debug = true;
    f->home->showDeveloperScreen();
    auto *test = qobject_cast<DeveloperTestViewController *>(f->top());
    QVERIFY(test);
    QVERIFY(test->client());
    // The developer screen talks through a client of its own, so what is tried there does not
    // touch the application's link.
    QVERIFY(test->client() != f->client.get());
    // Disconnecting from within the screen also closes it and brings Home back.
    test->disconnectClient();
    QCOMPARE(f->top(), f->home);
}

void TestHomeScreen::developerScreenGivesHomeTheTopBarBack()
{
    f->modelChange(json(threeZans));
    f->data.log.debug = true;
    f->home->showDeveloperScreen();
    auto *test = qobject_cast<DeveloperTestViewController *>(f->top());
    QVERIFY(test);
    QVERIFY(!f->home->canUpdateTopBar());
    // The screen closes itself, as its Back button would.
    test->disconnectClient();
    QCOMPARE(f->top(), f->home);
    QVERIFY(f->home->canUpdateTopBar());
    QCOMPARE(topBarDetail(f->notes), u"3 "_s + LS::networks());

    // 3 + 1 = 4 rows. The new count reaching the bar shows that Home really writes to it again,
    // beyond merely being allowed to.
    f->modelChange(json("{'zans':{'d':{'id':'d','status':'connected','domain':'d.zan','errorCode':'0'}}}"));
    QCOMPARE(topBarTitle(f->notes), LS::topBarHeadingZANList());
    QCOMPARE(topBarDetail(f->notes), u"4 "_s + LS::networks());
}

void TestHomeScreen::developerScreenGivesTheFrameTheApplicationLinkBack()
{
    // The frame, following the application's connected link.
    BaseTopBarViewController root(f->scenes);
    root.resize(480, 680);
    root.loadViewIfNeeded();
    // Started before "clientconnected" is posted below; begun later, the frame would miss it and
    // the power button would not follow.
    root.observePeerConnected();
    f->home->setBaseTopBarViewController(&root);
    f->modelChange(json(threeZans));
    f->post(u"clientconnected"_s);
    QVERIFY(root.powerButton()->isEnabled());

    f->data.log.debug = true;
    f->home->showDeveloperScreen();
    auto *test = qobject_cast<DeveloperTestViewController *>(f->top());
    QVERIFY(test);
    // Its own link's "clientdisconnected" greys the button while it is up...
    test->client()->disconnect();
    // Notifications from the client arrive through the queue, so the button changes when it runs
    // and not inside disconnect().
    f->data.queue.queue.runDue();
    QVERIFY(!root.powerButton()->isEnabled());
    // ...and once it has gone the button shows the application's link again.
    test->disconnectClient();
    f->data.queue.queue.runDue();
    // The application's own client stayed connected throughout. What has to be corrected is the
    // button, which had followed the other client.
    QVERIFY(f->client->isConnected());
    QVERIFY(root.powerButton()->isEnabled());
}

void TestHomeScreen::topBarFollowsTheListAfterAReconnect()
{
    f->modelChange(json(threeZans));
    QCOMPARE(topBarDetail(f->notes), u"3 "_s + LS::networks());
    // The agent goes: the screens' error writes the bare title.
    f->post(u"clientdisconnected"_s);
    // A title without a detail, so the count disappears from the bar.
    f->post(u"AppErrNotify"_s, {{u"title"_s, LS::appName()}});
    QCOMPARE(topBarTitle(f->notes), LS::appName());
    QCOMPARE(topBarDetail(f->notes), QString());

    // Back, and the same three ZANs, without a "network_status".
    f->notes.clear();
    f->post(u"clientconnected"_s);
    f->modelChange(json(threeZans));
    QCOMPARE(topBarTitle(f->notes), LS::topBarHeadingZANList());
    QCOMPARE(topBarDetail(f->notes), u"3 "_s + LS::networks());

    // And the refresh that follows the connect leaves them standing.
    f->data.queue.queue.advance(HomeViewController::refreshAfterConnectMs);
    QCOMPARE(topBarDetail(f->notes), u"3 "_s + LS::networks());
}

void TestHomeScreen::everyRowScrollsAboveTheUpdateBanner()
{
    QJsonObject zans;
    for (int i = 0; i < 17; ++i) {
        // Two digits with a leading zero, z00 to z16, so that sorting by text and by number give
        // the same order.
        const QString id = u"z%1"_s.arg(i, 2, 10, QLatin1Char('0'));
        zans.insert(id, QJsonObject{{u"id"_s, id},
                                    {u"status"_s, u"connected"_s},
                                    {u"domain"_s, id + u".zan"_s},
                                    {u"errorCode"_s, u"0"_s}});
    }
    f->modelChange(QJsonObject{{u"brokers"_s, json("{'b':{'id':'B','name':'broker.example','errorCode':'0'}}")},
                               {u"zans"_s, zans}});
    HomeListView *list = f->home->zanTableView();
    // The healthy broker has no row, so the rows are the 17 ZANs. At 50 each they are 850 high,
    // which makes the list scroll.
    QCOMPARE(f->home->zanList()->rowCount(), 17);

    f->home->showUpgradeView();
    f->data.queue.queue.advance(1000); // the banner's slide has ended
    const QRect banner = f->home->upgradeContainer()->geometry();
    // bottom() + 1 is the banner's real lower edge, which leaves 13 below it.
    QCOMPARE(banner.bottom() + 1, f->home->height() - 13);

    // Scrolled to the end, the last row lies wholly above the banner; so
    // does every other row when scrolled to.
    for (const int row : {16, 15, 0}) {
        const QModelIndex index = f->home->zanList()->index(row);
        // Rows 16 and 15 are put at the bottom of the view, where the banner is nearest, and row 0
        // at the top.
        list->scrollTo(index, row == 0 ? QAbstractItemView::PositionAtTop : QAbstractItemView::PositionAtBottom);
        const QRect rect = list->visualRect(index);
        QVERIFY(list->viewport()->rect().contains(rect));
        // Both rectangles have to be in Home's coordinates before they can be compared, and the
        // banner's geometry already is.
        const QRect inHome(list->viewport()->mapTo(f->home, rect.topLeft()), rect.size());
        QVERIFY2(inHome.bottom() < banner.top(),
                 qPrintable(
                     u"row %1 ends at %2, the banner starts at %3"_s.arg(row).arg(inHome.bottom()).arg(banner.top())));
    }
    list->scrollToBottom();
    // The lowest pixel line of the viewport belongs to the last row, so the list does not clear
    // the banner by leaving an empty strip under its rows.
    QCOMPARE(list->rowAt(list->viewport()->height() - 1), 16);

    // The scroll bar ends above the banner too, its track as long as the
    // rows' viewport.
    QScrollBar *bar = list->verticalScrollBar();
    QVERIFY(bar->isVisible());
    const QRect barInHome(bar->mapTo(f->home, QPoint(0, 0)), bar->size());
    QVERIFY2(barInHome.bottom() < banner.top(),
             qPrintable(
                 u"the scroll bar ends at %1, the banner starts at %2"_s.arg(barInHome.bottom()).arg(banner.top())));
    // Compares the lower ends of the bar and the viewport in the list's coordinates. Were the bar
    // longer than the viewport, it would run on beside or under the banner.
    QCOMPARE(bar->mapTo(list, QPoint(0, bar->height())).y(),
             list->viewport()->mapTo(list, QPoint(0, list->viewport()->height())).y());
    // Scrolled to the end, its handle stands at the end of its track.
    QCOMPARE(bar->value(), bar->maximum());
    // Filled in by hand, since QScrollBar::initStyleOption() is protected. The range, page step
    // and position must all be there, because the style works out the handle's length and place
    // from them.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    // One pixel of tolerance for the style's rounding.
    QVERIFY(handle.bottom() >= groove.bottom() - 1);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The English texts, as a user sees them (the host line of the alert
    // is filled into its text).
    LocalisedStrings::installTranslator(app, QLocale(u"en"_s));
    // Created after the application and its translator, both of which the screens made in init()
    // rely on. qExec() returns the number of failures, so the process ends with 0 when the tests
    // pass.
    TestHomeScreen test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_home_screen.moc"
