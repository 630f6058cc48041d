// The content-screen base: its strip, its top-bar texts, the error and power
// overlays as the notifications arrive, and the update banner.

#include "ScreenFixture.h"
#include "TestJson.h"

#include "core/AppError.h"
#include "core/AppNotifications.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/Frames.h"
#include "widgets/HoverBackgroundButton.h"
#include "widgets/HoverButton.h"
#include "widgets/WebLinks.h"
#include "widgets/style/AppColours.h"
#include "screens/BaseContentViewController.h"
#include "screens/GlobalErrorController.h"
#include "screens/PresentationStack.h"

#include <QPointer>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
namespace N = AppNotifications;

namespace {

// A screen filling a 480 x 620 content area, loaded and shown.
struct Screen
{
    // The area gets its size before the screen becomes the root, so the layout tests can count on
    // 480 x 620. Nothing in this struct deletes the screen; it is handed to the stack with
    // setRoot().
    explicit Screen(const SceneRegistry &scenes)
    {
        area.resize(480, 620);
        screen = new BaseContentViewController(scenes);
        stack.setRoot(screen);
        area.show();
    }
    // Looks at direct children, so an overlay inside a presented screen is not counted. An overlay
    // that the accessors no longer report may still be a child here until the event loop has run,
    // which is why tests that expect it to go use QTRY_COMPARE.
    template <class T>
    QList<T *> overlays() const
    {
        return screen->findChildren<T *>(Qt::FindDirectChildrenOnly);
    }
    QWidget area;
    // Must stay below area: its initialiser takes area's address, and members are destroyed in
    // reverse order, so the stack goes while the area still exists.
    PresentationStack stack{&area};
    BaseContentViewController *screen = nullptr;
};

// Builds the user info of an error notification. The object goes in through QVariant::fromValue,
// so the "error" key holds an AppErrorObject and not text. The rows of
// errorWithoutAnErrorObjectOnlySetsTheTopBar_data() cover the other shapes. The code is the same
// for each caller; the tests look at title and message.
QVariantMap withError(const QString &title, const QString &message)
{
    const AppErrorObject error = AppError::error(title, message, AppErrorCode::peerDown);
    return {{u"error"_s, QVariant::fromValue(error)}};
}

// Clicks whatever lies on top at the point, as a real mouse would. QTest::mouseClick() on a known
// button would reach it even through an overlay and prove nothing. A QVERIFY that fails here
// leaves this helper but not the calling test, which goes on with its next line, already marked as
// failed.
void clickAt(QWidget *window, const QPoint &point)
{
    QWidget *target = window->childAt(point);
    QVERIFY(target);
    // The target may be nested deeper than one level; mapFrom() handles that, because childAt()
    // returns a descendant of the window.
    const QPoint local = target->mapFrom(window, point);
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, local);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, local);
}

// The notifications that the power tests record together, so that their order can be compared as
// well as their number.
const QStringList topBarAndPower{N::TopBarTextUpdate, N::ChangePowerButtonEnableStatus, N::ModelChanged};

} // namespace

// Except for canUpdateTopBarFollowsAppearance(), the test bodies build a ScreenFixture first and a
// Screen after it, so the screen is gone before the scenes it was made with. Work that the screen
// puts off runs when a test calls runDue() or advance() on fixture.clock.queue, so the 850 and
// 2000 ms periods pass without real waiting.
class TestScreensContentBase : public QObject
{
    Q_OBJECT
private slots:
    void stripLayout();
    void backGoesToThePresenter();
    void topBarTexts();
    void canUpdateTopBarFollowsAppearance();
    void errorOverlayShowsOnce();
    void errorOverlayShowsTheErrorAsPlainText();
    // Qt Test finds the rows for a test by this name: the test's own name plus "_data". Rename
    // both or neither.
    void errorWithoutAnErrorObjectOnlySetsTheTopBar_data();
    void errorWithoutAnErrorObjectOnlySetsTheTopBar();
    void resolvedErrorLetsTheNextOneShow();
    void aReconnectLetsTheNextErrorShow();
    void clicksOnTheOverlaysReachNothingBeneath();
    void powerChangeShowsTheSpinner();
    void startWhileTheMessageIsUpStartsNoSpinner();
    void powerOnWithoutOverlayPostsNothing();
    void powerOffThenOnRemovesTheOverlayAfter2000ms();
    void powerOffAgainCancelsTheRemoval();
    void secondPowerOnRemovesOnce();
    void repeatedPowerOffsShowOneMessage();
    void bannerSlidesInOnce();
    void bannerStaysCentredWhenTheWindowResizes();
    void updateButtonOpensOnlyWebLinks_data();
    void updateButtonOpensOnlyWebLinks();
};

void TestScreensContentBase::stripLayout()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    BaseContentViewController *screen = s.screen;
    // The back button is 55 points wide unless its title needs more: the
    // arrow takes the button's height, the title the rest, never cut.
    HoverButton *back = screen->backButton();
    QCOMPARE(back->text(), LocalisedStrings::backButton());
    // With a height of 30, a title 20 wide gives 30 + 20 + 2 = 52, so the minimum of 55 holds. A
    // title 40 wide gives 72. The title's width depends on language and font, hence the
    // calculation in place of a fixed number.
    const int backWidth = std::max(55, back->height() + back->fontMetrics().horizontalAdvance(back->text()) + 2);
    // Frames::frame() counts y from the bottom edge, geometry() from the top. The same button is
    // at 620 - 2 - 30 = 588 in one and at 2 in the other.
    QCOMPARE(Frames::frame(back), QRectF(10, 588, backWidth, 30));
    QCOMPARE(back->geometry(), QRect(10, 2, backWidth, 30));
    // The field starts where the back button ends and leaves the same space on the right, which
    // keeps it centred. For a button 55 wide that is x = 65 and a width of 480 - 130 = 350.
    QCOMPARE(screen->searchField()->geometry(), QRect(10 + backWidth, 6, 480 - 2 * (10 + backWidth), 22));
    // The catcher lies behind everything else.
    QCOMPARE(screen->childAt(200, 300), static_cast<QWidget *>(screen->clickCapture()));
    // Qt keeps child widgets in stacking order, so the first direct child is the lowest one. A
    // widget created before the catcher, or lowered beneath it, would break this.
    QCOMPARE(screen->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).first(),
             static_cast<QWidget *>(screen->clickCapture()));
    // The second size shows that the layout follows the area: the field grows and the catcher
    // fills the new area, while the back button keeps its place and width.
    s.area.resize(800, 700);
    QCOMPARE(screen->searchField()->geometry(), QRect(10 + backWidth, 6, 800 - 2 * (10 + backWidth), 22));
    QCOMPARE(back->geometry(), QRect(10, 2, backWidth, 30));
    QCOMPARE(screen->clickCapture()->geometry(), QRect(0, 0, 800, 700));

    // Hiding the search must leave the way back in place.
    screen->hideSearch();
    QVERIFY(screen->searchField()->isHidden());
    QVERIFY(!screen->backButton()->isHidden());
}

void TestScreensContentBase::backGoesToThePresenter()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    auto *detail = new BaseContentViewController(fixture.scenes);
    // Turns null when the presented screen is destroyed, which is how the end of the test sees
    // that going back does not leak it.
    QPointer<BaseContentViewController> guard(detail);
    s.screen->present(detail);
    // Presenting makes the lower screen disappear, so it may no longer write to the top bar that
    // the presented screen now uses.
    QVERIFY(!s.screen->canUpdateTopBar());
    QTest::mouseClick(detail->backButton(), Qt::LeftButton);
    QVERIFY(s.screen->canUpdateTopBar()); // the presenter was told it appears
    QCOMPARE(s.stack.top(), s.screen);
    // The deletion may come after the click has returned, so this waits with the event loop
    // running.
    QTRY_VERIFY(guard.isNull());
}

// Distinguishes a text that is left out from one that is empty. std::nullopt leaves the key out of
// the user info, while an empty QString is sent as an empty value.
void TestScreensContentBase::topBarTexts()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    NotificationRecorder recorder({N::TopBarTextUpdate});
    s.screen->updateTopBarText(std::nullopt, u"3 devices"_s);
    s.screen->updateTopBarText(std::nullopt, std::nullopt);
    s.screen->updateTopBarText(u"Home"_s, std::nullopt);
    s.screen->updateTopBarText(u"Home"_s, QString());
    // Four calls give three posts, since the call with two nullopts has nothing to say and posts
    // nothing.
    QCOMPARE(recorder.posted().size(), 3);
    QCOMPARE(recorder.posted().at(0).userInfo, QVariantMap({{u"detail"_s, u"3 devices"_s}}));
    QCOMPARE(recorder.posted().at(0).sender, s.screen);
    QCOMPARE(recorder.posted().at(1).userInfo, QVariantMap({{u"title"_s, u"Home"_s}}));
    QCOMPARE(recorder.posted().at(2).userInfo, QVariantMap({{u"title"_s, u"Home"_s}, {u"detail"_s, QString()}}));
}

void TestScreensContentBase::canUpdateTopBarFollowsAppearance()
{
    const SceneRegistry scenes;
    // No stack and no window here: the appearance methods are called by hand. A new screen may
    // update the top bar even before its first viewWillAppear().
    BaseContentViewController screen(scenes);
    QVERIFY(screen.canUpdateTopBar());
    screen.viewWillDisappear();
    QVERIFY(!screen.canUpdateTopBar());
    screen.viewWillAppear();
    QVERIFY(screen.canUpdateTopBar());
}

// Both errors are posted before the queue runs, so the second arrives while the first is still
// waiting. The first one wins, and the second neither replaces its text nor adds an overlay.
void TestScreensContentBase::errorOverlayShowsOnce()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    // Created after the screen, so that a top-bar text posted while the screen loads would not be
    // counted.
    NotificationRecorder recorder({N::TopBarTextUpdate});
    fixture.post(N::AppErrorNotification, withError(u"No network"_s, u"Check the cable"_s));
    fixture.post(N::AppErrorNotification, withError(u"Second"_s, u"ignored"_s));
    QCOMPARE(s.overlays<GlobalErrorController>().size(), 0); // the work waits for the main queue
    fixture.clock.queue.runDue();
    QCOMPARE(s.overlays<GlobalErrorController>().size(), 1);
    QVERIFY(s.screen->showingError());
    QCOMPARE(s.screen->globalErrorController()->errorTitle()->text(), u"No network"_s);
    // One post for two errors: the second is dropped before it gets to the top bar. The detail in
    // that post is an empty string and not a missing key, the difference that topBarTexts()
    // checks.
    QCOMPARE(recorder.posted().size(), 1);
    QCOMPARE(recorder.posted().first().userInfo,
             QVariantMap({{u"title"_s, LocalisedStrings::appName()}, {u"detail"_s, QString()}}));
}

void TestScreensContentBase::errorOverlayShowsTheErrorAsPlainText()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    // The tags must appear as typed. A label left on automatic format detection would take this
    // text for rich text and swallow them.
    fixture.post(N::AppErrorNotification, withError(u"<b>Agent</b> lost"_s, u"<i>message</i>"_s));
    fixture.clock.queue.runDue();
    GlobalErrorController *overlay = s.screen->globalErrorController();
    QVERIFY(overlay);
    QCOMPARE(overlay->geometry(), QRect(0, 0, 480, 620));
    QCOMPARE(overlay->errorTitle()->textFormat(), Qt::PlainText);
    QCOMPARE(overlay->errorInfo()->textFormat(), Qt::PlainText);
    QCOMPARE(overlay->errorInfo()->text(), u"<i>message</i>"_s);
    QCOMPARE(overlay->errorTitle()->font().pixelSize(), 18);
    QCOMPARE(overlay->errorTitle()->font().weight(), QFont::DemiBold);
    QCOMPARE(overlay->errorTitle()->palette().color(QPalette::WindowText), AppColours::redWarningTextColour());
    QVERIFY(fixture.systemLog.contains(u"global error view did load"_s));

    // An error without a message leaves the message label as it was.
    Screen other(fixture.scenes);
    // The new screen has never shown a message, so an empty label there means that nothing was
    // written to it. The first screen still hears these notifications as well, but it has already
    // shown a message and could not prove this.
    fixture.post(N::ErrorResolved);
    fixture.clock.queue.runDue();
    fixture.post(N::AppErrorNotification, withError(u"Title only"_s, QString()));
    fixture.clock.queue.runDue();
    QCOMPARE(other.screen->globalErrorController()->errorTitle()->text(), u"Title only"_s);
    QCOMPARE(other.screen->globalErrorController()->errorInfo()->text(), QString());
}

// The rows go from no user info, through a missing key, to an "error" key whose value has the
// wrong type. The notification is the same in each of them, so the payload alone decides whether
// an overlay is shown.
void TestScreensContentBase::errorWithoutAnErrorObjectOnlySetsTheTopBar_data()
{
    QTest::addColumn<QVariantMap>("userInfo");
    QTest::newRow("no user info") << QVariantMap();
    QTest::newRow("no error key") << QVariantMap({{u"other"_s, 1}});
    QTest::newRow("error is text") << QVariantMap({{u"error"_s, u"no network"_s}});
    QTest::newRow("error is a number") << QVariantMap({{u"error"_s, -10}});
}

void TestScreensContentBase::errorWithoutAnErrorObjectOnlySetsTheTopBar()
{
    QFETCH(QVariantMap, userInfo);
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    NotificationRecorder recorder({N::TopBarTextUpdate});
    fixture.post(N::AppErrorNotification, userInfo);
    fixture.clock.queue.runDue();
    // The top bar still changes once, although there is no object to show. showingError() has to
    // stay false, as it would otherwise claim an overlay that does not exist.
    QCOMPARE(recorder.posted().size(), 1);
    QVERIFY(!s.screen->showingError());
    QCOMPARE(s.overlays<GlobalErrorController>().size(), 0);
}

void TestScreensContentBase::resolvedErrorLetsTheNextOneShow()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    fixture.post(N::AppErrorNotification, withError(u"First"_s, QString()));
    fixture.clock.queue.runDue();
    fixture.post(N::ErrorResolved);
    fixture.clock.queue.runDue();
    // The flag falls as soon as the queued work has run, but the overlay widget may live a little
    // longer. The next line waits for it, so that the second error starts from a screen without
    // overlays.
    QVERIFY(!s.screen->showingError());
    QTRY_COMPARE(s.overlays<GlobalErrorController>().size(), 0);
    fixture.post(N::AppErrorNotification, withError(u"Second"_s, QString()));
    fixture.clock.queue.runDue();
    QCOMPARE(s.screen->globalErrorController()->errorTitle()->text(), u"Second"_s);
}

void TestScreensContentBase::aReconnectLetsTheNextErrorShow()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    fixture.post(N::AppErrorNotification, withError(u"Agent lost"_s, QString()));
    fixture.clock.queue.runDue();
    // No ErrorResolved is posted in this test: the connection alone has to clear the error. If it
    // did not, the screen would still count as showing one and the next error would be dropped, as
    // errorOverlayShowsOnce() demands.
    fixture.post(N::PeerClientConnected);
    fixture.clock.queue.runDue();
    QVERIFY(!s.screen->showingError());
    // The accessor must be null at once, even if the old widget is still waiting to be deleted.
    // Otherwise the next error could be written into an overlay that is about to vanish.
    QCOMPARE(s.screen->globalErrorController(), nullptr);
    QTRY_COMPARE(s.overlays<GlobalErrorController>().size(), 0);
    // Lost again: shown again, not only logged.
    fixture.post(N::AppErrorNotification, withError(u"Agent lost again"_s, QString()));
    fixture.clock.queue.runDue();
    QVERIFY(s.screen->showingError());
    QCOMPARE(s.overlays<GlobalErrorController>().size(), 1);
    QCOMPARE(s.screen->globalErrorController()->errorTitle()->text(), u"Agent lost again"_s);
}

void TestScreensContentBase::clicksOnTheOverlaysReachNothingBeneath()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    auto *detail = new BaseContentViewController(fixture.scenes);
    s.screen->present(detail);
    // geometry() is relative to the button's parent. The point is valid in detail's coordinates
    // because the button sits directly in the screen, as stripLayout() also assumes.
    const QPoint back = detail->backButton()->geometry().center();
    fixture.post(N::AppErrorNotification, withError(u"No network"_s, QString()));
    fixture.clock.queue.runDue();
    // If the click came through, the back button would dismiss detail and the top of the stack
    // would be s.screen again.
    clickAt(detail, back);
    QCOMPARE(s.stack.top(), detail);
    fixture.post(N::ErrorResolved);
    fixture.post(N::StartChangePeerPowerStatus);
    fixture.clock.queue.runDue();
    // Waits for the error overlay to go, so that the second click tests the power overlay and is
    // not caught by what is left of the first.
    QTRY_COMPARE(detail->findChildren<GlobalErrorController *>().size(), 0);
    clickAt(detail, back);
    QCOMPARE(s.stack.top(), detail);
    // The bare background swallows clicks too.
    QCOMPARE(s.screen->clickCapture()->clickHandler, nullptr);
}

void TestScreensContentBase::powerChangeShowsTheSpinner()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    fixture.post(N::StartChangePeerPowerStatus);
    // The notification alone changes nothing; the overlay is built when the queue runs.
    QCOMPARE(s.screen->powerOffView(), nullptr);
    fixture.clock.queue.runDue();
    QVERIFY(s.screen->powerOffView());
    QCOMPARE(s.screen->powerOffView()->geometry(), QRect(0, 0, 480, 620));
    QVERIFY(s.screen->powerSpinner()->isAnimating());
    // Centred in the overlay: (480 - 40) / 2 = 220 and (620 - 40) / 2 = 290.
    QCOMPARE(s.screen->powerSpinner()->geometry(), QRect(220, 290, 40, 40));
    QVERIFY(s.screen->showingPowerChangingView());
    QVERIFY(fixture.systemLog.contains(u"Show Power Off View"_s));
    // The last child is the topmost one, the opposite end of the order that stripLayout() checks.
    // An overlay lower down would leave controls uncovered.
    QCOMPARE(s.screen->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).last(),
             static_cast<QWidget *>(s.screen->powerOffView()));
}

// The message and the running spinner exclude each other. A start that arrives while the message
// is up must not hide it or set the spinner going.
void TestScreensContentBase::startWhileTheMessageIsUpStartsNoSpinner()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    fixture.mergeGlobalStatus(u"off"_s);
    fixture.clock.queue.runDue();
    QVERIFY(s.screen->powerOffMessage());
    // The spinner exists together with the overlay even when it stands still, so isAnimating() is
    // what tells the two states apart.
    QVERIFY(!s.screen->powerSpinner()->isAnimating());
    fixture.post(N::StartChangePeerPowerStatus);
    fixture.clock.queue.runDue();
    QVERIFY(!s.screen->powerSpinner()->isAnimating());
    QVERIFY(!s.screen->showingPowerChangingView());
    QVERIFY(s.screen->powerOffMessage());
}

void TestScreensContentBase::powerOnWithoutOverlayPostsNothing()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    NotificationRecorder recorder(topBarAndPower);
    fixture.mergeGlobalStatus(u"on"_s);
    // Must come before the queue runs, or it would also wipe out the posts this test is looking
    // for.
    recorder.clear(); // what the merge itself posts
    // 5000 ms is well past the 2000 ms after which an overlay would be removed. Without an overlay
    // there is no removal, and so no post that enables the power button.
    fixture.clock.queue.advance(5000);
    QCOMPARE(recorder.names(), QStringList());
    QCOMPARE(s.screen->powerOffView(), nullptr);
}

void TestScreensContentBase::powerOffThenOnRemovesTheOverlayAfter2000ms()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    NotificationRecorder recorder(topBarAndPower);
    fixture.mergeGlobalStatus(u"off"_s);
    fixture.clock.queue.runDue();
    QLabel *message = s.screen->powerOffMessage();
    QVERIFY(message);
    // The message is compared with the escaped title because the label holds markup; a title with
    // an ampersand would not match in its plain form.
    QVERIFY(message->text().contains(LocalisedStrings::powerOffTitle().toHtmlEscaped()));
    // Counted from the bottom edge: the message starts at 620 - 175 = 445 and reaches 595, which
    // leaves 25 above it. The width is 480 less 15 on both sides.
    QCOMPARE(Frames::frame(message), QRectF(15, 620 - 175, 450, 150));
    // The merge posts "modelchanged" itself, at once. The top-bar text follows when the queued
    // work runs, so the order is fixed.
    QCOMPARE(recorder.names(), QStringList({N::ModelChanged, N::TopBarTextUpdate}));
    recorder.clear();

    fixture.mergeGlobalStatus(u"on"_s);
    recorder.clear(); // the merge's own "modelchanged"
    fixture.clock.queue.runDue();
    QCOMPARE(s.screen->powerOffMessage(), nullptr); // at once
    QVERIFY(s.screen->powerSpinner()->isAnimating());
    QVERIFY(s.screen->showingPowerChangingView());
    // The 2000 ms count from the runDue() above. One millisecond short of them the overlay must
    // still stand and nothing may have been posted; the single step further on removes it.
    fixture.clock.queue.advance(1999);
    QVERIFY(s.screen->powerOffView());
    QCOMPARE(recorder.names(), QStringList());
    fixture.clock.queue.advance(1);
    QCOMPARE(s.screen->powerOffView(), nullptr);
    QVERIFY(!s.screen->showingPowerChangingView());
    QVERIFY(s.screen->canUpdateTopBar());
    // The power button is enabled first and the model change is announced after it. Swapping the
    // two posts would fail here.
    QCOMPARE(recorder.names(), QStringList({N::ChangePowerButtonEnableStatus, N::ModelChanged}));
    QCOMPARE(recorder.posted().first().userInfo, QVariantMap({{u"isEnabled"_s, true}}));
    QCOMPARE(recorder.posted().first().sender, s.screen);
    // Long enough to catch a second removal or a repeated post; the count stays at two.
    fixture.clock.queue.advance(10000);
    QCOMPARE(recorder.posted().size(), 2);
}

void TestScreensContentBase::powerOffAgainCancelsTheRemoval()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    fixture.mergeGlobalStatus(u"off"_s);
    fixture.clock.queue.runDue();
    fixture.mergeGlobalStatus(u"on"_s);
    fixture.clock.queue.advance(500);
    NotificationRecorder recorder({N::ChangePowerButtonEnableStatus});
    // At this point 1500 ms of the removal are left. The advance by 5000 ms passes that moment, so
    // a removal that was not cancelled would take the overlay away and enable the power button.
    fixture.mergeGlobalStatus(u"off"_s); // off again inside the 2000 ms
    fixture.clock.queue.advance(5000);
    QVERIFY(s.screen->powerOffView());
    QVERIFY(s.screen->powerOffMessage());
    QVERIFY(!s.screen->powerSpinner()->isAnimating());
    // The spinner state from the "on" in between has to be undone too, not just the timer.
    QVERIFY(!s.screen->showingPowerChangingView());
    QCOMPARE(recorder.posted().size(), 0); // the power button is not enabled
}

void TestScreensContentBase::secondPowerOnRemovesOnce()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    fixture.post(N::StartChangePeerPowerStatus);
    fixture.clock.queue.runDue();
    fixture.mergeGlobalStatus(u"on"_s);
    fixture.clock.queue.advance(700);
    // "connected" counts as power on just as "on" does. If each of them started a removal of its
    // own, these would fall at 2000 and 2700 ms, both within the time advanced below, and the
    // button would be enabled twice.
    fixture.mergeGlobalStatus(u"connected"_s);
    NotificationRecorder recorder({N::ChangePowerButtonEnableStatus});
    fixture.clock.queue.advance(5000);
    QCOMPARE(s.screen->powerOffView(), nullptr);
    QCOMPARE(recorder.posted().size(), 1);
}

void TestScreensContentBase::repeatedPowerOffsShowOneMessage()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    fixture.mergeGlobalStatus(u"off"_s);
    // The same news comes in twice, once through the status and once as a notification, before the
    // queue has run.
    fixture.post(N::PeerPowerStatusOff);
    fixture.clock.queue.runDue();
    // The search goes through all levels of the overlay, so a second message would be found
    // wherever it was put. Another label added to the overlay for any purpose would fail this as
    // well.
    QCOMPARE(s.screen->powerOffView()->findChildren<QLabel *>().size(), 1);
}

void TestScreensContentBase::bannerSlidesInOnce()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    s.screen->showUpgradeView();
    QWidget *banner = s.screen->upgradeContainer();
    QVERIFY(banner);
    // The banner starts just outside the screen: 100 high with its lower edge at -100, its top
    // touches the bottom edge. Horizontally it is centred, (480 - 370) / 2 = 55.
    QCOMPARE(Frames::frame(banner), QRectF(55, -100, 370, 100));
    fixture.clock.queue.advance(850);
    QCOMPARE(Frames::frame(banner), QRectF(55, 13, 370, 100));
    // A second call while the banner is up must keep the same widget; the search by object name
    // would find an extra one.
    s.screen->showUpgradeView();
    QCOMPARE(s.screen->upgradeContainer(), banner);
    QCOMPARE(s.screen->findChildren<QWidget *>(u"upgradeContainer"_s).size(), 1);
    // Each row is centred in the banner.
    for (const QString &row : {u"upgradeTitleRow"_s, u"upgradeButtonRow"_s}) {
        auto *widget = banner->findChild<QWidget *>(row);
        QVERIFY(widget);
        // Compares the space left and right of the row. right() is left + width - 1, hence the
        // extra 1. A row 201 wide leaves 169, split into 84 and 85, so a difference of one is
        // allowed.
        QVERIFY2(qAbs(widget->geometry().left() - (370 - widget->geometry().right() - 1)) <= 1,
                 qPrintable(row + QString::number(widget->geometry().left()) + u" "_s
                            + QString::number(widget->geometry().width())));
    }
    auto *notes = banner->findChild<HoverBackgroundButton *>(u"upgradeNotesButton"_s);
    QVERIFY(!notes->accessibleName().isEmpty());
}

void TestScreensContentBase::bannerStaysCentredWhenTheWindowResizes()
{
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    s.screen->showUpgradeView();
    fixture.clock.queue.advance(850);
    s.area.resize(900, 700);
    // Centred again at (900 - 370) / 2 = 265, and still 13 above the bottom edge: 100 + 13 = 113
    // from it. The slide is over by then, so the resize alone has to move the banner.
    QCOMPARE(s.screen->upgradeContainer()->geometry(), QRect(265, 700 - 113, 370, 100));
}

// An empty "reply" means that the checker is given none, an empty "opened" that no link may open,
// and an empty "alertText" that no alert may appear. The alert says "nil" where there is no text
// to show, including the number 7; a refused address is quoted as it came.
void TestScreensContentBase::updateButtonOpensOnlyWebLinks_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("alertText");
    QTest::newRow("web link") << QStringLiteral(
        "{'needs_upgrade':true,'upgrade':{'mac':'https://zan.example/ZAN.pkg'}}")
                              << QStringLiteral("https://zan.example/ZAN.pkg") << QStringLiteral("");
    QTest::newRow("no reply") << QStringLiteral("") << QStringLiteral("") << QStringLiteral("Couldn't open URL:\nnil");
    QTest::newRow("no upgrade") << QStringLiteral("{'needs_upgrade':true}") << QStringLiteral("")
                                << QStringLiteral("Couldn't open URL:\nnil");
    QTest::newRow("no link") << QStringLiteral("{'needs_upgrade':true,'upgrade':{'win':'x'}}") << QStringLiteral("")
                             << QStringLiteral("Couldn't open URL:\nnil");
    QTest::newRow("a file") << QStringLiteral("{'needs_upgrade':true,'upgrade':{'mac':'file:///bin/sh'}}")
                            << QStringLiteral("") << QStringLiteral("Couldn't open URL:\nfile:///bin/sh");
    QTest::newRow("an application scheme")
        << QStringLiteral("{'needs_upgrade':true,'upgrade':{'mac':'smb://host/share'}}") << QStringLiteral("")
        << QStringLiteral("Couldn't open URL:\nsmb://host/share");
    QTest::newRow("no URL at all") << QStringLiteral("{'needs_upgrade':true,'upgrade':{'mac':'not a link'}}")
                                   << QStringLiteral("") << QStringLiteral("Couldn't open URL:\nnot a link");
    QTest::newRow("a number") << QStringLiteral("{'needs_upgrade':true,'upgrade':{'mac':7}}") << QStringLiteral("")
                              << QStringLiteral("Couldn't open URL:\nnil");
}

void TestScreensContentBase::updateButtonOpensOnlyWebLinks()
{
    QFETCH(QString, reply);
    QFETCH(QString, opened);
    QFETCH(QString, alertText);
    ScreenFixture fixture;
    Screen s(fixture.scenes);
    // Skipped for the "no reply" row, so that the update checker stays as it was before any
    // answer.
    if (!reply.isEmpty())
        fixture.updateChecker.handleTQAVersionResponse(jsonObject(reply.toUtf8().constData()));
    QStringList urls;
    // Catches the links in a list, so the test opens no browser.
    WebLinks::setOpener([&urls](const QUrl &url) { urls << url.toString(); });
    s.screen->showUpgradeView();
    fixture.clock.queue.advance(850);
    QTest::mouseClick(s.screen->upgradeContainer()->findChild<HoverBackgroundButton *>(u"upgradeUpdateButton"_s),
                      Qt::LeftButton);
    // Reset before the comparisons: a failing QCOMPARE returns from the test at once, and the
    // opener would keep a reference to a list that no longer exists.
    WebLinks::setOpener({});
    QCOMPARE(urls, opened.isEmpty() ? QStringList() : QStringList{opened});
    // Exactly one of the two happens in each row: a link opens or one alert appears.
    QCOMPARE(fixture.alerts.size(), alertText.isEmpty() ? 0 : 1);
    if (!alertText.isEmpty()) {
        QCOMPARE(fixture.alerts.first().messageText, u"Problem with URL"_s);
        QCOMPARE(fixture.alerts.first().informativeText, alertText);
        QCOMPARE(fixture.alerts.first().buttonTitles, QStringList{u"Ok"_s});
    }
    // The click is logged whether or not a link was opened.
    QVERIFY(fixture.systemLog.contains(u"update click"_s));
}

// Supplies main() and the application object. The class is declared in a source file, so its moc
// file has to be included here, after the declaration.
QTEST_MAIN(TestScreensContentBase)
#include "test_screens_content_base.moc"
