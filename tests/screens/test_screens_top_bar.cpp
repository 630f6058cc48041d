// The main window's root: the power button's rules and their wiring, the
// top bar's texts, the side menu and its slide.

#include "ScreenFixture.h"

#include "core/AppNotifications.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/FrameAnimator.h"
#include "widgets/Frames.h"
#include "widgets/HoverRowTableView.h"
#include "widgets/style/AppColours.h"
#include "screens/BaseTopBarViewController.h"
#include "screens/PresentationStack.h"
#include "screens/SideMenuViewController.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
namespace N = AppNotifications;
using PowerButtonRules::Look;
using PowerButtonRules::ModelState;
using PowerButtonRules::Trigger;
// QtTest carries the table's columns in QVariants, which need these types declared as metatypes.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(PowerButtonRules::Trigger)
Q_DECLARE_METATYPE(PowerButtonRules::Look)
Q_DECLARE_METATYPE(PowerButtonRules::ModelState)

namespace {

// These are image names, not power states: a row that expects off says which picture the button
// shows.
const QString on = u"power-on"_s;
const QString off = u"power-off"_s;

// The root of a 480 x 680 window, loaded and shown.
struct Root
{
    // The size is set before loading, so the first layout already has the whole window: 60 for the
    // bar and 620 for the content. Tests declare the fixture before the Root, so the root is
    // destroyed while the scenes it refers to still exist.
    explicit Root(const SceneRegistry &scenes)
        : root(scenes)
    {
        root.resize(480, 680);
        root.loadViewIfNeeded();
        root.show();
    }
    SideMenuViewController *menu() const { return root.sideMenu(); }
    // Relative to the root: x runs from minus the width, out of sight on the left, to 0, where the
    // menu covers the window.
    QRectF menuFrame() const { return Frames::frame(menu()); }
    BaseTopBarViewController root;
};

// Toggles the side menu and lets its slide (300 ms) end.
void slideSideMenu(Root &r, ScreenFixture &fixture)
{
    // The direction depends on showingSideMenu(), which changes only when a slide ends. The time
    // is the fixture's own clock, so nothing here waits for real milliseconds.
    r.root.toggleSideMenu();
    fixture.clock.queue.advance(300);
}

// An empty optional means a model with no global status at all, which is not the same as an empty
// text.
ModelState state(std::optional<QString> globalStatus, bool isPowerOn, const QString &powerStatus, int zans)
{
    ModelState s;
    s.globalStatus = std::move(globalStatus);
    s.isPowerOn = isPowerOn;
    s.powerStatus = powerStatus;
    s.numZANs = zans;
    return s;
}

} // namespace

// QtTest runs a test once for each row of the _data slot with the same name. Tests make a new
// fixture each time, but the default notification center is shared by the whole program.
class TestScreensTopBar : public QObject
{
    Q_OBJECT
private slots:
    void powerButtonTable_data();
    void powerButtonTable();
    void powerButtonStartsOffAndDisabled();
    void clickTogglesThePowerAndDisablesAtOnce();
    void notificationsReachTheButtonThroughTheQueue();
    void errorsHoldTheButtonUntilResolved();
    void malformedButtonStatusChangesNothing_data();
    void malformedButtonStatusChangesNothing();
    void connectionsOnlyOnceRegistered();
    void topBarTexts_data();
    void topBarTexts();
    void barStaysAtTheTopWhenResized();
    void iconButtonsHaveAccessibleNames();
    void homeIsEmbeddedAndHandedTheRoot();
    void slideInAndOut();
    void toggleDuringASlideIn();
    void toggleDuringASlideOut();
    void hideSideMenuOnlyWhenShown();
    void hiddenMenuTakesNoClicksAfterAResize();
    void menuRows();
    void menuChoicesPostAndCloseTheMenu_data();
    void menuChoicesPostAndCloseTheMenu();
    void clickBesideThePanelOnlyClosesTheMenu();
    void menuOptionsFollowErrorsAndPower();
    void menuNeverReadsARowItNoLongerHolds();
};

// errorBefore and errorAfter are the global error flag around the trigger. Where acts is false the
// look is not compared, and Look{} just fills the column. The first field of a Look is the
// button's image and the last one whether it is enabled.
void TestScreensTopBar::powerButtonTable_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<bool>("errorBefore");
    QTest::addColumn<ModelState>("model");
    QTest::addColumn<bool>("acts");
    QTest::addColumn<bool>("errorAfter");
    QTest::addColumn<Look>("look");

    const ModelState poweredOn = state(u"connected"_s, true, u"on"_s, 2);
    const ModelState poweredOff = state(u"off"_s, false, u"off"_s, 2);
    const ModelState noStatus = state(std::nullopt, false, QString(), 0);
    // Empty optionals in a Look mean that this part of the button stays as it is.
    const std::optional<QString> same;
    const std::optional<bool> unchanged;

    QTest::newRow("click") << Trigger::Click << false << poweredOn << true << false << Look{same, same, false};
    // An error does not stop a click, a start change or a connect from acting. They still change
    // the look, and the error flag stays set.
    QTest::newRow("click during an error")
        << Trigger::Click << true << poweredOn << true << true << Look{same, same, false};
    QTest::newRow("start change") << Trigger::StartChangePowerStatus << false << poweredOn << true << false
                                  << Look{same, same, false};
    QTest::newRow("start change during an error")
        << Trigger::StartChangePowerStatus << true << poweredOn << true << true << Look{same, same, false};
    // The trigger decides the picture here, not the model: connecting shows on although the model
    // says off, and disconnecting shows off although the model says on.
    QTest::newRow("connected") << Trigger::ClientConnected << false << poweredOff << true << false
                               << Look{on, same, true};
    QTest::newRow("connected during an error")
        << Trigger::ClientConnected << true << poweredOff << true << true << Look{on, same, true};
    QTest::newRow("disconnected") << Trigger::ClientDisconnected << false << poweredOn << true << false
                                  << Look{off, same, false};
    // Enabling takes the picture from the model's power state and enables the button in either
    // case.
    QTest::newRow("enable, power on") << Trigger::StatusChangeEnabled << false << poweredOn << true << false
                                      << Look{on, same, true};
    QTest::newRow("enable, power off") << Trigger::StatusChangeEnabled << false << poweredOff << true << false
                                       << Look{off, same, true};
    // Without any status the power counts as off, but the button can still be used.
    QTest::newRow("enable, no status") << Trigger::StatusChangeEnabled << false << noStatus << true << false
                                       << Look{off, same, true};
    // A pending global status and zero ZANs make no difference to enabling: the power is on, so
    // the picture is on.
    QTest::newRow("enable, pending") << Trigger::StatusChangeEnabled << false << state(u"pending"_s, true, u"on"_s, 0)
                                     << true << false << Look{on, same, true};
    // While an error is held, enabling and disabling are both ignored.
    QTest::newRow("enable during an error")
        << Trigger::StatusChangeEnabled << true << poweredOn << false << true << Look{};
    // Disabling with the power off shows the off pictures but leaves the button enabled. Only with
    // the power on, as in the next row, does it become disabled.
    QTest::newRow("disable, power off") << Trigger::StatusChangeDisabled << false << poweredOff << true << false
                                        << Look{off, off, true};
    QTest::newRow("disable, power on") << Trigger::StatusChangeDisabled << false << poweredOn << true << false
                                       << Look{off, off, false};
    QTest::newRow("disable during an error")
        << Trigger::StatusChangeDisabled << true << poweredOff << false << true << Look{};
    QTest::newRow("error") << Trigger::AppError << false << poweredOn << true << true << Look{off, off, false};
    // The flag is already set, so a second error has nothing left to do.
    QTest::newRow("second error") << Trigger::AppError << true << poweredOn << false << true << Look{};
    // The on picture needs both the power on and at least one ZAN: on with 2 gives on, on with 0
    // gives off, and off with 2 gives off. Whether the button is enabled is left alone in all
    // three rows.
    QTest::newRow("resolved, on with ZANs")
        << Trigger::ErrorResolved << true << poweredOn << true << false << Look{on, off, unchanged};
    QTest::newRow("resolved, on without ZANs") << Trigger::ErrorResolved << true << state(u"on"_s, true, u"on"_s, 0)
                                               << true << false << Look{off, off, unchanged};
    QTest::newRow("resolved, off with ZANs")
        << Trigger::ErrorResolved << true << poweredOff << true << false << Look{off, off, unchanged};
    // With no error held there is nothing to resolve, so the button is not touched.
    QTest::newRow("resolved without an error")
        << Trigger::ErrorResolved << false << poweredOn << false << false << Look{};
}

void TestScreensTopBar::powerButtonTable()
{
    QFETCH(Trigger, trigger);
    QFETCH(bool, errorBefore);
    QFETCH(ModelState, model);
    QFETCH(bool, acts);
    QFETCH(bool, errorAfter);
    QFETCH(Look, look);
    // The guard sees only the trigger and the error flag, and settles whether to act and what the
    // flag becomes. The model comes in afterwards, when look() works out the new appearance.
    const PowerButtonRules::Guard guard = PowerButtonRules::guard(trigger, errorBefore);
    QCOMPARE(guard.acts, acts);
    QCOMPARE(guard.isGlobalError, errorAfter);
    if (acts)
        QVERIFY(PowerButtonRules::look(trigger, model) == look);
}

void TestScreensTopBar::powerButtonStartsOffAndDisabled()
{
    // Nothing is posted and the queue is not run, so these are the values the button has straight
    // after loading.
    ScreenFixture fixture;
    Root r(fixture.scenes);
    HoverButton *power = r.root.powerButton();
    QCOMPARE(power->imageName(), off);
    QCOMPARE(power->mouseOffImage(), off);
    QCOMPARE(power->mouseOverImage(), off);
    QVERIFY(!power->isEnabled());
    QCOMPARE(power->size(), QSize(40, 40));
    QCOMPARE(r.root.hamburger()->size(), QSize(23, 19));
}

void TestScreensTopBar::clickTogglesThePowerAndDisablesAtOnce()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    // The button starts disabled, and a disabled button takes no clicks, so it has to be enabled
    // first.
    fixture.post(N::ChangePowerButtonEnableStatus, {{u"isEnabled"_s, true}});
    fixture.clock.queue.runDue();
    QVERIFY(r.root.powerButton()->isEnabled());
    QTest::mouseClick(r.root.powerButton(), Qt::LeftButton);
    QCOMPARE(fixture.toggles, 1);
    // The queue has not run since the click, so the button was disabled during the click itself.
    // That leaves no time for a second click to toggle again.
    QVERIFY(!r.root.powerButton()->isEnabled());
    QVERIFY(fixture.systemLog.contains(u"power button"_s));
}

void TestScreensTopBar::notificationsReachTheButtonThroughTheQueue()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    fixture.mergeGlobalStatus(u"connected"_s);
    fixture.clock.queue.runDue(); // what Home says about that model
    fixture.post(N::ChangePowerButtonEnableStatus, {{u"isEnabled"_s, true}});
    QVERIFY(!r.root.powerButton()->isEnabled()); // not yet: queued
    // This joins the queue behind the enabling block. Enabling sets the on picture, since the
    // model is on; the start change then disables the button and keeps that picture.
    fixture.post(N::StartChangePeerPowerStatus);
    fixture.clock.queue.runDue();
    // The blocks ran in the order queued: enabled, then disabled again.
    QCOMPARE(r.root.powerButton()->imageName(), on);
    QVERIFY(!r.root.powerButton()->isEnabled());
}

void TestScreensTopBar::errorsHoldTheButtonUntilResolved()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    // This model has no visible effect while the error lasts, but the last enable in this test
    // takes its on picture from it.
    fixture.mergeGlobalStatus(u"on"_s);
    fixture.post(N::AppErrorNotification);
    QVERIFY(r.root.isGlobalError()); // at once
    // The error flag is already set, so this request is dropped. It is not remembered for the time
    // after the error either, as the check after ErrorResolved shows.
    fixture.post(N::ChangePowerButtonEnableStatus, {{u"isEnabled"_s, true}});
    fixture.clock.queue.runDue();
    QVERIFY(!r.root.powerButton()->isEnabled());
    QCOMPARE(r.root.powerButton()->imageName(), off);
    // The flag falls as soon as this is posted, while the button's look waits for the queue.
    fixture.post(N::ErrorResolved);
    QVERIFY(!r.root.isGlobalError());
    fixture.clock.queue.runDue();
    QVERIFY(!r.root.powerButton()->isEnabled()); // resolved leaves it disabled
    fixture.post(N::ChangePowerButtonEnableStatus, {{u"isEnabled"_s, true}});
    fixture.clock.queue.runDue();
    QVERIFY(r.root.powerButton()->isEnabled());
    QCOMPARE(r.root.powerButton()->imageName(), on);
}

void TestScreensTopBar::malformedButtonStatusChangesNothing_data()
{
    QTest::addColumn<QVariantMap>("userInfo");
    QTest::newRow("no user info") << QVariantMap();
    QTest::newRow("no isEnabled") << QVariantMap({{u"enabled"_s, true}});
    // The value has to be a real bool. The text "true" and the number 1 would both convert to one
    // through QVariant, and are still refused.
    QTest::newRow("isEnabled text") << QVariantMap({{u"isEnabled"_s, u"true"_s}});
    QTest::newRow("isEnabled number") << QVariantMap({{u"isEnabled"_s, 1}});
    QTest::newRow("isEnabled null") << QVariantMap({{u"isEnabled"_s, QVariant()}});
}

void TestScreensTopBar::malformedButtonStatusChangesNothing()
{
    QFETCH(QVariantMap, userInfo);
    ScreenFixture fixture;
    Root r(fixture.scenes);
    fixture.clock.queue.runDue();
    // The queue may still hold blocks that are due later, so the count is compared with this
    // number and not with zero.
    const int pending = fixture.clock.queue.pendingCount();
    fixture.post(N::ChangePowerButtonEnableStatus, userInfo);
    QCOMPARE(fixture.clock.queue.pendingCount(), pending); // nothing queued
    fixture.clock.queue.runDue();
    QVERIFY(!r.root.powerButton()->isEnabled());
}

void TestScreensTopBar::connectionsOnlyOnceRegistered()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    // Nobody has called observePeerConnected() yet, so this connect passes the button by.
    fixture.post(N::PeerClientConnected);
    fixture.clock.queue.runDue();
    QVERIFY(!r.root.powerButton()->isEnabled());
    // Other objects may observe the same name, so the test checks the change in the count and not
    // a fixed number.
    const int observers = NotificationCenter::defaultCenter().observerCount(N::PeerClientConnected);
    r.root.observePeerConnected();
    // The second call must add nothing. Otherwise the count would rise by 2, and one connect would
    // be handled twice.
    r.root.observePeerConnected();
    QCOMPARE(NotificationCenter::defaultCenter().observerCount(N::PeerClientConnected), observers + 1);
    fixture.post(N::PeerClientConnected);
    fixture.clock.queue.runDue();
    QVERIFY(r.root.powerButton()->isEnabled());
    QCOMPARE(r.root.powerButton()->imageName(), on);
    fixture.post(N::PeerClientDisconnected);
    fixture.clock.queue.runDue();
    QVERIFY(!r.root.powerButton()->isEnabled());
    QCOMPARE(r.root.powerButton()->imageName(), off);
}

void TestScreensTopBar::topBarTexts_data()
{
    QTest::addColumn<QVariantMap>("userInfo");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    // Every row starts from "old title" and "old detail". Each key is judged by itself, and a
    // label whose key is missing or is not text keeps its old content.
    QTest::newRow("both") << QVariantMap({{u"title"_s, u"ZANs"_s}, {u"detail"_s, u"3 networks"_s}}) << u"ZANs"_s
                          << u"3 networks"_s;
    QTest::newRow("only detail") << QVariantMap({{u"detail"_s, u"2 devices"_s}}) << u"old title"_s << u"2 devices"_s;
    QTest::newRow("only title") << QVariantMap({{u"title"_s, u"Home"_s}}) << u"Home"_s << u"old detail"_s;
    // The bad title does not spoil the whole update: 7 is refused while the detail still becomes
    // "d".
    QTest::newRow("title a number") << QVariantMap({{u"title"_s, 7}, {u"detail"_s, u"d"_s}}) << u"old title"_s
                                    << u"d"_s;
    QTest::newRow("detail a list") << QVariantMap({{u"detail"_s, QStringList{u"x"_s}}}) << u"old title"_s
                                   << u"old detail"_s;
    // An empty text is a valid value and clears the label, unlike a missing key.
    QTest::newRow("empty texts") << QVariantMap({{u"title"_s, QString()}, {u"detail"_s, QString()}}) << QString()
                                 << QString();
    QTest::newRow("no user info") << QVariantMap() << u"old title"_s << u"old detail"_s;
    QTest::newRow("markup stays text") << QVariantMap({{u"title"_s, u"<b>x</b>"_s}}) << u"<b>x</b>"_s
                                       << u"old detail"_s;
}

void TestScreensTopBar::topBarTexts()
{
    QFETCH(QVariantMap, userInfo);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    ScreenFixture fixture;
    Root r(fixture.scenes);
    // Blocks queued during loading run now, so none is left to replace the old texts set next.
    fixture.clock.queue.runDue();
    r.root.topBar()->setTitleText(u"old title"_s);
    r.root.topBar()->setDetailText(u"old detail"_s);
    fixture.post(N::TopBarTextUpdate, userInfo);
    QCOMPARE(r.root.topBar()->titleLabel()->text(), u"old title"_s); // queued
    fixture.clock.queue.runDue();
    QCOMPARE(r.root.topBar()->titleLabel()->text(), title);
    QCOMPARE(r.root.topBar()->detailLabel()->text(), detail);
}

void TestScreensTopBar::barStaysAtTheTopWhenResized()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    // The bar keeps its height of 60 and the content takes the rest: 680 - 60 = 620 here, and 900
    // - 60 = 840 after the resize.
    QCOMPARE(r.root.topBar()->geometry(), QRect(0, 0, 480, 60));
    QCOMPARE(r.root.contentContainer()->geometry(), QRect(0, 60, 480, 620));
    r.root.resize(700, 900);
    QCOMPARE(r.root.topBar()->geometry(), QRect(0, 0, 700, 60));
    QCOMPARE(r.root.contentContainer()->geometry(), QRect(0, 60, 700, 840));
    // The menu covers the whole window, bar included, and follows a resize even while it is
    // hidden.
    QCOMPARE(r.menu()->geometry(), QRect(0, 0, 700, 900));
    // The button is 40 wide and ends 10 from the right edge, so it starts at 700 - 50 = 650. Being
    // 40 high in a bar of 60, it has 10 above it. mapTo() gives the position in the root, whatever
    // parents lie between.
    QCOMPARE(r.root.powerButton()->mapTo(&r.root, QPoint(0, 0)), QPoint(700 - 50, 10));
}

void TestScreensTopBar::iconButtonsHaveAccessibleNames()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    QCOMPARE(r.root.hamburger()->accessibleName(), LocalisedStrings::showSideMenuButton());
    QCOMPARE(r.root.powerButton()->accessibleName(), LocalisedStrings::powerButton());
    QVERIFY(!LocalisedStrings::powerButton().isEmpty());
    // The button shows no text, so the accessible name is what a screen reader has to go by.
    QVERIFY(r.root.hamburger()->text().isEmpty());
}

void TestScreensTopBar::homeIsEmbeddedAndHandedTheRoot()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    // The cast gives null both for an empty stack and for a screen of another class, and the check
    // below catches either.
    auto *home = qobject_cast<BaseContentViewController *>(r.root.contentStack()->root());
    QVERIFY(home);
    QCOMPARE(home->sceneIdentifier(), u"Home"_s);
    QCOMPARE(home->baseTopBarViewController(), &r.root);
    // Measured inside the content container, so y is 0 here although the container itself starts
    // at 60.
    QCOMPARE(home->geometry(), QRect(0, 0, 480, 620));
    // Home's first model registers the bar for connects.
    fixture.post(N::ModelChanged);
    // Two runs leave room for a block that queues another one while it runs.
    fixture.clock.queue.runDue();
    fixture.clock.queue.runDue();
    fixture.post(N::PeerClientConnected);
    fixture.clock.queue.runDue();
    // In connectionsOnlyOnceRegistered a connect without this registration leaves the button
    // disabled, so being enabled here shows that Home did register the bar.
    QVERIFY(r.root.powerButton()->isEnabled());
}

void TestScreensTopBar::slideInAndOut()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    // Before the first slide the menu already lies at x = 0, over everything. Being hidden is all
    // that keeps it from covering the window.
    QVERIFY(r.menu()->isHidden());
    QCOMPARE(r.menuFrame(), QRectF(0, 0, 480, 680));
    QTest::mouseClick(r.root.hamburger(), Qt::LeftButton);
    QVERIFY(fixture.systemLog.contains(u"Show Side Menu"_s));
    QVERIFY(!r.menu()->isHidden());
    // The toggle shows the menu and moves it to the left edge at once, before the clock advances.
    QCOMPARE(r.menuFrame(), QRectF(-480, 0, 480, 680)); // the start
    QVERIFY(!r.root.showingSideMenu());
    // One millisecond before the end the menu still counts as not shown; the flag changes at 300,
    // together with the final frame.
    fixture.clock.queue.advance(299);
    QVERIFY(!r.root.showingSideMenu());
    fixture.clock.queue.advance(1);
    QVERIFY(r.root.showingSideMenu());
    QCOMPARE(r.menuFrame(), QRectF(0, 0, 480, 680)); // the end

    slideSideMenu(r, fixture);
    QVERIFY(!r.root.showingSideMenu());
    QCOMPARE(r.menuFrame(), QRectF(-480, 0, 480, 680));
    QVERIFY(r.menu()->isHidden()); // out of sight, and hidden

    // A second slide-in has to start from the left again, now from the state that a finished
    // slide-out leaves behind.
    r.root.toggleSideMenu();
    QCOMPARE(r.menuFrame(), QRectF(-480, 0, 480, 680));
    fixture.clock.queue.advance(300);
    QCOMPARE(r.menuFrame(), QRectF(0, 0, 480, 680));
}

void TestScreensTopBar::toggleDuringASlideIn()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    r.root.toggleSideMenu();
    fixture.clock.queue.advance(100);
    r.root.toggleSideMenu(); // still not shown: the slide-in starts again from -width
    QCOMPARE(r.menuFrame().x(), -480.0);
    // The clock now stands at 100 + 299 = 399, well past the 300 at which the first slide would
    // have ended. That slide must therefore not report its end; only the second one does, at 400.
    fixture.clock.queue.advance(299);
    QVERIFY(!r.root.showingSideMenu());
    fixture.clock.queue.advance(1);
    QVERIFY(r.root.showingSideMenu());
    QCOMPARE(r.menuFrame(), QRectF(0, 0, 480, 680));
}

void TestScreensTopBar::toggleDuringASlideOut()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    slideSideMenu(r, fixture);
    r.root.toggleSideMenu();
    // The menu still counts as shown until the slide-out ends, so this call is not ignored. Two
    // overlapping slides must still leave one end state.
    r.root.hideSideMenu(); // a second slide-out from where the frame stands
    fixture.clock.queue.advance(300);
    QVERIFY(!r.root.showingSideMenu());
    QCOMPARE(r.menuFrame(), QRectF(-480, 0, 480, 680));
    // From there a slide-in still starts at -width.
    r.root.toggleSideMenu();
    QCOMPARE(r.menuFrame().x(), -480.0);
    fixture.clock.queue.advance(300);
    QCOMPARE(r.menuFrame().x(), 0.0);
}

void TestScreensTopBar::hideSideMenuOnlyWhenShown()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    r.root.hideSideMenu();
    // With no menu shown the call must not start a slide, since that would move the frame to -480
    // and fail the last check here.
    QVERIFY(!FrameAnimator::isAnimating(r.menu()));
    // Far longer than a slide of 300, so one started by mistake would have finished by now.
    fixture.clock.queue.advance(1000);
    QVERIFY(r.menu()->isHidden());
    QCOMPARE(r.menuFrame(), QRectF(0, 0, 480, 680));
}

void TestScreensTopBar::hiddenMenuTakesNoClicksAfterAResize()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    slideSideMenu(r, fixture);
    // In and out again: the menu is now hidden, with its frame at -480.
    slideSideMenu(r, fixture);
    // A resize can lay the menu over the window again, as barStaysAtTheTopWhenResized shows for
    // one that has not slid yet. It then takes no clicks only because it is hidden, and childAt()
    // passes over hidden widgets.
    r.root.resize(800, 680);

    // 100 points from the left, under the bar: Home's list, not the menu.
    const QPoint inContent(100, 200);
    QWidget *hit = r.root.childAt(inContent);
    QVERIFY(hit);
    QVERIFY(hit != r.menu() && !r.menu()->isAncestorOf(hit));
    QVERIFY(r.root.contentContainer()->isAncestorOf(hit));

    // The next slide-in still covers the whole, wider window.
    slideSideMenu(r, fixture);
    QVERIFY(!r.menu()->isHidden());
    QCOMPARE(r.menuFrame(), QRectF(0, 0, 800, 680));
}

void TestScreensTopBar::menuRows()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    SideMenuViewController *menu = r.menu();
    QCOMPARE(menu->sideMenuTitle()->text(), LocalisedStrings::sideMenuTitle());
    QCOMPARE(menu->menuModel()->rowCount(), 2);
    // The rows are real widgets set into the table, so their labels and buttons can be found and
    // measured directly.
    QWidget *join = menu->menuTable()->indexWidget(menu->menuModel()->index(0, 0));
    QWidget *close = menu->menuTable()->indexWidget(menu->menuModel()->index(1, 0));
    QVERIFY(join && close);
    // The shortcuts as this platform writes them, drawn whole in the menu's
    // text colour at the right end of the row, right of the choice.
    const QList<std::pair<QWidget *, QString>> shortcuts{{join, u"Ctrl+N"_s}, {close, u"Ctrl+Q"_s}};
    for (const auto &[cell, text] : shortcuts) {
        auto *label = cell->findChild<QLabel *>(u"menuShortCut"_s);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->palette().color(label->foregroundRole()), AppColours::sideMenuTextColour());
        // A label narrower than its size hint would cut the shortcut off.
        QVERIFY(label->width() >= label->sizeHint().width());
        QVERIFY(label->width() >= 40);
        // QRect::right() is the last column inside the rectangle, x + width - 1, hence the + 1.
        // The label ends 10 before the edge of the row.
        QCOMPARE(label->geometry().right() + 1, cell->width() - 10);
        QVERIFY(cell->findChild<QAbstractButton *>(u"menuOption"_s)->geometry().right() < label->geometry().left());
    }
    // The divider belongs between rows, so the last row has none.
    QVERIFY(join->findChild<QWidget *>(u"menuDivider"_s));
    QCOMPARE(close->findChild<QWidget *>(u"menuDivider"_s), nullptr);
    QCOMPARE(join->findChild<QAbstractButton *>(u"menuOption"_s)->text(), LocalisedStrings::sideMenuJoin());
    QCOMPARE(close->findChild<QAbstractButton *>(u"menuOption"_s)->text(), LocalisedStrings::sideMenuClose());
    QCOMPARE(menu->menuTable()->rowHeight(0), 40);
}

void TestScreensTopBar::menuChoicesPostAndCloseTheMenu_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    // The rows follow the order checked in menuRows. The names are what the notification carries,
    // not the localised texts on the buttons.
    QTest::newRow("join") << 0 << u"JoinZan"_s;
    QTest::newRow("close") << 1 << u"CloseApp"_s;
}

void TestScreensTopBar::menuChoicesPostAndCloseTheMenu()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    ScreenFixture fixture;
    Root r(fixture.scenes);
    slideSideMenu(r, fixture);
    QStringList order;
    // This observer and the handler below write to the same list, so the test can check their
    // order: the choice is posted first, and the menu closes after it.
    NotificationCenter::defaultCenter().addObserver(N::SideMenuOptionClick, &r.root, [&order](const Notification &n) {
        order << n.userInfo.value(u"name"_s).toString();
    });
    // Setting the handler replaces any the menu had, so it has to call sideMenuClickAway() itself
    // or the menu would stay open.
    r.menu()->clickAwayHander = [&order, &r] {
        order << u"click away"_s;
        r.root.sideMenuClickAway();
    };
    QWidget *cell = r.menu()->menuTable()->indexWidget(r.menu()->menuModel()->index(row, 0));
    QTest::mouseClick(cell->findChild<QAbstractButton *>(u"menuOption"_s), Qt::LeftButton);
    QCOMPARE(order, QStringList({name, u"click away"_s}));
    fixture.clock.queue.advance(300);
    QVERIFY(!r.root.showingSideMenu());
}

void TestScreensTopBar::clickBesideThePanelOnlyClosesTheMenu()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    slideSideMenu(r, fixture);
    NotificationRecorder recorder({N::SideMenuOptionClick});
    const QPoint beside(400, 300);
    QWidget *target = r.menu()->childAt(beside);
    // Makes sure that the point really lies beside the panel, on the widget that catches such
    // clicks. The cast gives QCOMPARE the same type on both sides.
    QCOMPARE(target, static_cast<QWidget *>(r.menu()->clickCapture()));
    // mouseClick() expects the position in the target's own coordinates, while the point was
    // chosen in the menu's.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(r.menu(), beside));
    QCOMPARE(recorder.posted().size(), 0);
    fixture.clock.queue.advance(300);
    QVERIFY(!r.root.showingSideMenu());
}

void TestScreensTopBar::menuOptionsFollowErrorsAndPower()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    SideMenuViewController *menu = r.menu();
    fixture.post(N::AppErrorNotification);
    QVERIFY(menu->haveError());
    // The list of options changes while the notification is being posted. The table's model
    // follows when the queue runs.
    QCOMPARE(menu->options.size(), 1); // at once
    fixture.clock.queue.runDue();
    QCOMPARE(menu->menuModel()->rowCount(), 1);
    // Close is the option that stays during an error; Join is the one taken away.
    QCOMPARE(menu->menuModel()->shown().first().tag, SideMenuViewController::CloseTag);
    QCOMPARE(menu->powerOffView(), nullptr);
    QCOMPARE(menu->globalErrorController(), nullptr);
    // Power on during the error brings Join back, whatever haveError says.
    fixture.mergeGlobalStatus(u"on"_s);
    fixture.clock.queue.runDue();
    QCOMPARE(menu->menuModel()->rowCount(), 2);
    QVERIFY(menu->haveError());
    fixture.post(N::ErrorResolved);
    QVERIFY(!menu->haveError());
    // With the error gone, a model that is off is enough to remove Join again.
    fixture.mergeGlobalStatus(u"off"_s);
    fixture.clock.queue.runDue();
    QCOMPARE(menu->menuModel()->rowCount(), 1);
    fixture.post(N::StartChangePeerPowerStatus);
    fixture.clock.queue.runDue();
    QCOMPARE(menu->powerOffView(), nullptr);
}

void TestScreensTopBar::menuNeverReadsARowItNoLongerHolds()
{
    ScreenFixture fixture;
    Root r(fixture.scenes);
    SideMenuViewController *menu = r.menu();
    fixture.post(N::AppErrorNotification); // options shrink now, the table later
    QCOMPARE(menu->options.size(), 1);
    // For now the two disagree: options holds one entry and the table still shows two rows.
    QCOMPARE(menu->menuModel()->rowCount(), 2);
    const QModelIndex second = menu->menuModel()->index(1, 0);
    // Row 1 has to be answered from the rows the table shows. Looking it up in options, which has
    // a single entry at index 0, would read past the end.
    QCOMPARE(menu->menuModel()->data(second, Qt::DisplayRole).toString(), LocalisedStrings::sideMenuClose());
    // The test takes over the cell and deletes it.
    std::unique_ptr<QWidget> cell(menu->cellForRow(1));
    QVERIFY(cell);
    // Rows beyond either end give null instead of a cell.
    QCOMPARE(menu->cellForRow(5), nullptr);
    QCOMPARE(menu->cellForRow(-1), nullptr);
    fixture.clock.queue.runDue();
    QCOMPARE(menu->menuModel()->rowCount(), 1);
    // The same row that gave a cell before the queue ran now gives null, because the table has
    // caught up with the options.
    QCOMPARE(menu->cellForRow(1), nullptr);
    r.root.grab(); // painting the table asks only for the rows it holds
}

QTEST_MAIN(TestScreensTopBar)
#include "test_screens_top_bar.moc"
