/*
 * Builds the main window's layers and keeps its top bar, power button and side menu in step with
 * the application. viewDidLoad() stacks the content area, then the bar, then the menu, and
 * subscribes to the notifications. Bar texts arrive as notifications and are written in main-queue
 * blocks. Power button events are turned into a trigger, passed through a guard that carries
 * m_isGlobalError from one event to the next, and then applied as a look worked out from the
 * current model. The menu slides by animating its frame, and m_showingSideMenu records where the
 * last finished slide left it.
 */
#include "screens/BaseTopBarViewController.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "link/PeerClient.h"
#include "core/AppNotifications.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/Autoresizing.h"
#include "widgets/FrameAnimator.h"
#include "widgets/Frames.h"
#include "screens/BaseContentViewController.h"
#include "screens/PresentationStack.h"
#include "screens/SceneRegistry.h"
#include "screens/SideMenuViewController.h"

#include <QLabel>

using namespace Qt::StringLiterals;
using PowerButtonRules::Trigger;

namespace {

// Gathers what the button rules need into one value, so that they do not touch the manager
// themselves. Without a manager the default-constructed state is returned.
PowerButtonRules::ModelState currentModelState(const PeerDataManager *manager)
{
    PowerButtonRules::ModelState state;
    if (!manager)
        return state;
    state.globalStatus = manager->getPowerStatus();
    state.isPowerOn = manager->isPowerOn();
    const ModelStatus status = manager->getModelStatus();
    state.powerStatus = status.powerStatus();
    state.numZANs = status.numZANs();
    return state;
}

} // namespace

BaseTopBarViewController::BaseTopBarViewController(const SceneRegistry &scenes, QWidget *parent)
    : ViewController(scenes, parent)
{
}

BaseTopBarViewController::~BaseTopBarViewController() = default;

// Null until viewDidLoad() has run, and afterwards too if the scene could not be made.
SideMenuViewController *BaseTopBarViewController::sideMenu() const
{
    return qobject_cast<SideMenuViewController *>(m_sideMenu.data());
}

void BaseTopBarViewController::viewDidLoad()
{
    const qreal w = width();
    const qreal h = height();

    // The content area under the bar, with the Home screen at its bottom.
    m_contentContainer = new QWidget(this);
    m_contentContainer->setObjectName(u"contentContainer"_s);
    // Starts at the bottom edge, since y counts upwards, and stops where the bar begins. The
    // flexible height takes up changes in window height while the bar keeps its own.
    Frames::setFrame(m_contentContainer, QRectF(0, 0, w, h - topBarHeight));
    Autoresizing::setMask(m_contentContainer, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    m_contentStack = new PresentationStack(m_contentContainer, this);
    if (ViewController *home = scenes().instantiate(u"Home"_s)) {
        // The segue step runs by hand before setRoot(), so Home already knows its top bar
        // controller when the stack takes it over. If the scene cannot be made, the stack is left
        // without a root.
        prepare(StoryboardSegue{u"embedHome"_s, this, home}, this);
        m_contentStack->setRoot(home);
    }

    m_topBar = new TopBar(QRect(0, 0, int(w), topBarHeight), this);
    Frames::setFrame(m_topBar, QRectF(0, h - topBarHeight, w, topBarHeight));
    Autoresizing::setMask(m_topBar, Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin);

    m_hamburger = new HoverButton;
    m_hamburger->setObjectName(u"hamburger"_s);
    m_hamburger->resize(23, 19);
    m_hamburger->setImageName(u"main-menu"_s);
    m_hamburger->setMouseOffImage(u"main-menu"_s);
    m_hamburger->setMouseOverImage(u"main-menu-hover"_s);
    m_hamburger->setAccessibleName(LocalisedStrings::showSideMenuButton());
    m_hamburger->setToolTip(LocalisedStrings::showSideMenuButton());
    connect(m_hamburger, &QAbstractButton::clicked, this, [this] { onHamburger(); });
    m_topBar->setLeftView(m_hamburger);

    m_powerButton = new HoverButton;
    m_powerButton->setObjectName(u"powerButton"_s);
    m_powerButton->resize(40, 40);
    m_powerButton->setImageName(PowerButtonRules::powerOffImage);
    m_powerButton->setMouseOffImage(PowerButtonRules::powerOffImage);
    m_powerButton->setMouseOverImage(PowerButtonRules::powerOffImage);
    m_powerButton->setAccessibleName(LocalisedStrings::powerButton());
    m_powerButton->setToolTip(LocalisedStrings::powerButton());
    // Starts disabled; it stays so until a rule's look enables it.
    m_powerButton->setEnabled(false);
    connect(m_powerButton, &QAbstractButton::clicked, this, [this] { onPowerButton(); });
    m_topBar->setRightView(m_powerButton);

    auto *menu = scenes().instantiateAs<SideMenuViewController>(u"SideMenu"_s);
    if (menu) {
        menu->clickAwayHander = [this] { sideMenuClickAway(); };
        // setParent() moves a widget to 0, 0 in its new parent, so the frame has to be set after
        // it. Loading comes after the frame, which gives the menu its real size to lay itself out
        // in.
        menu->setParent(this);
        Frames::setFrame(menu, QRectF(0, 0, w, h));
        Autoresizing::setMask(menu, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        menu->loadViewIfNeeded();
        // Kept hidden at full window size with x at 0; the first slide in moves it off the left
        // edge before showing it.
        menu->hide();
        menu->raise();
        m_sideMenu = menu;
    }

    registerObservers();
}

void BaseTopBarViewController::prepare(const StoryboardSegue &segue, QObject *)
{
    // Other destinations pass through untouched, as does a Home scene that is not a
    // BaseContentViewController.
    if (segue.destination && segue.destination->sceneIdentifier() == u"Home"_s) {
        if (auto *home = qobject_cast<BaseContentViewController *>(segue.destination))
            home->setBaseTopBarViewController(this);
    }
}

// The connect and disconnect notifications are left out here; observePeerConnected() adds them
// later.
void BaseTopBarViewController::registerObservers()
{
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    centre.addObserver(AppNotifications::TopBarTextUpdate, this,
                       [this](const Notification &n) { updateTopBarText(n); });
    centre.addObserver(AppNotifications::StartChangePeerPowerStatus, this,
                       [this](const Notification &n) { gotStartPowerStatusChange(n); });
    centre.addObserver(AppNotifications::ChangePowerButtonEnableStatus, this,
                       [this](const Notification &n) { gotChangePowerButtonStatus(n); });
    centre.addObserver(AppNotifications::AppErrorNotification, this,
                       [this](const Notification &n) { gotAppErrorNotification(n); });
    centre.addObserver(AppNotifications::ErrorResolved, this,
                       [this](const Notification &) { gotGlobalErrorResolved(); });
}

void BaseTopBarViewController::observePeerConnected()
{
    // A second registration would run the handlers twice for each notification, so repeated calls
    // do nothing.
    if (m_observingConnections)
        return;
    m_observingConnections = true;
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    centre.addObserver(AppNotifications::PeerClientConnected, this,
                       [this](const Notification &) { gotClientConnected(); });
    centre.addObserver(AppNotifications::PeerClientDisconnected, this,
                       [this](const Notification &) { gotClientDisconnected(); });
}

// --- The bar's texts ----------------------------------------------------------

void BaseTopBarViewController::updateTopBarText(const Notification &notification)
{
    if (notification.userInfo.isEmpty())
        return;
    const QVariant title = notification.userInfo.value(u"title"_s);
    // Only an exact QString counts: a missing key or a number leaves the label alone, while an
    // empty string passes and clears it. Title and detail are handled separately, so either can
    // change without the other.
    if (title.metaType() == QMetaType::fromType<QString>()) {
        const QString text = title.toString();
        MainQueue::async([this, text] { m_topBar->setTitleText(text); }, this);
    }
    const QVariant detail = notification.userInfo.value(u"detail"_s);
    if (detail.metaType() == QMetaType::fromType<QString>()) {
        const QString text = detail.toString();
        MainQueue::async([this, text] { m_topBar->setDetailText(text); }, this);
    }
}

// --- The power button -----------------------------------------------------------

void BaseTopBarViewController::onPowerButton()
{
    SystemLog::write(u"power button"_s);
    services().togglePeer();
    // Keeps a second click from toggling again before a rule enables the button.
    m_powerButton->setEnabled(false);
}

// Changes the picture only; the mouse-over image and the enabled state stay as they are, which is
// where it differs from applyLook().
void BaseTopBarViewController::updatePowerButton(const std::optional<QString> &status)
{
    const QString image = PowerButtonRules::imageForStatus(status);
    m_powerButton->setImageName(image);
    m_powerButton->setMouseOffImage(image);
}

void BaseTopBarViewController::applyLook(const PowerButtonRules::Look &look)
{
    // An empty optional means "leave as it is", so a look can change the enabled state without
    // touching the pictures, or the other way round.
    if (look.image) {
        m_powerButton->setImageName(*look.image);
        m_powerButton->setMouseOffImage(*look.image);
    }
    if (look.mouseOverImage)
        m_powerButton->setMouseOverImage(*look.mouseOverImage);
    if (look.enabled)
        m_powerButton->setEnabled(*look.enabled);
}

void BaseTopBarViewController::applyPowerButtonRule(Trigger trigger)
{
    // The guard runs at once, so m_isGlobalError follows the order in which the events arrive.
    const PowerButtonRules::Guard guard = PowerButtonRules::guard(trigger, m_isGlobalError);
    // Stored before the test below, so that an event can change the error state even when it must
    // not touch the button.
    m_isGlobalError = guard.isGlobalError;
    if (!guard.acts)
        return;
    // The look is worked out inside the block, so it reflects the model at the time the button is
    // changed, not at the time of the event.
    MainQueue::async(
        [this, trigger] { applyLook(PowerButtonRules::look(trigger, currentModelState(services().dataManager))); },
        this);
}

void BaseTopBarViewController::gotStartPowerStatusChange(const Notification &)
{
    applyPowerButtonRule(Trigger::StartChangePowerStatus);
}

void BaseTopBarViewController::gotClientConnected()
{
    applyPowerButtonRule(Trigger::ClientConnected);
}

void BaseTopBarViewController::gotClientDisconnected()
{
    applyPowerButtonRule(Trigger::ClientDisconnected);
}

void BaseTopBarViewController::showApplicationLinkState()
{
    const PeerClient *link = services().link();
    // Having no link counts as disconnected. The result goes through the same guard as a
    // notification would, so a standing global error is taken into account.
    applyPowerButtonRule(link && link->isConnected() ? Trigger::ClientConnected : Trigger::ClientDisconnected);
}

void BaseTopBarViewController::gotChangePowerButtonStatus(const Notification &notification)
{
    const QVariant enabled = notification.userInfo.value(u"isEnabled"_s);
    // The type has to be exactly bool: a missing key, a 1 or the text "true" is ignored and does
    // not count as disabled.
    if (enabled.metaType() != QMetaType::fromType<bool>())
        return;
    applyPowerButtonRule(enabled.toBool() ? Trigger::StatusChangeEnabled : Trigger::StatusChangeDisabled);
}

// The payload is not looked at, so an error notification without an AppErrorObject still reaches
// the guard, although the content screens show no overlay for it.
void BaseTopBarViewController::gotAppErrorNotification(const Notification &)
{
    applyPowerButtonRule(Trigger::AppError);
}

void BaseTopBarViewController::gotGlobalErrorResolved()
{
    applyPowerButtonRule(Trigger::ErrorResolved);
}

// --- The side menu --------------------------------------------------------------

void BaseTopBarViewController::onHamburger()
{
    SystemLog::write(u"Show Side Menu"_s);
    toggleSideMenu();
}

void BaseTopBarViewController::sideMenuClickAway()
{
    toggleSideMenu();
}

void BaseTopBarViewController::toggleSideMenu()
{
    slideSideMenu(!m_showingSideMenu);
}

void BaseTopBarViewController::hideSideMenu()
{
    // Sliding out moves the menu by its own width from wherever it is: one resting at -300 with a
    // width of 300 would end up at -600. Hence the test.
    if (m_showingSideMenu)
        slideSideMenu(false);
}

void BaseTopBarViewController::slideSideMenu(bool in)
{
    QWidget *menu = m_sideMenu;
    // The menu is missing if its scene could not be made; the bar then works without it.
    if (!menu)
        return;
    QRectF frame = Frames::frame(menu);
    const qreal w = frame.width();
    if (in) {
        // From wherever it rests at or left of 0, to just off the left edge.
        frame.moveLeft(frame.x() - (w - std::abs(frame.x())));
        // For any x of 0 or less this comes to -w. With w at 300, a menu at 0 moves to -300 and
        // one at -300 stays put; one left at -300 and since widened to 400 moves on to -400. The
        // animation by +w therefore ends at exactly 0.
        Frames::setFrame(menu, frame);
        menu->show();
        menu->raise();
        FrameAnimator::animate(menu, frame.translated(w, 0), sideMenuSlideMs, FrameAnimator::easeIn(),
                               [this] { m_showingSideMenu = true; });
    } else {
        // Once out of sight it is hidden: a menu resting off the left edge
        // would reach back into the window when the window is widened, its
        // click catcher taking the clicks meant for the screens.
        QPointer<QWidget> slid(menu);
        FrameAnimator::animate(menu, frame.translated(-w, 0), sideMenuSlideMs, FrameAnimator::easeIn(), [this, slid] {
            m_showingSideMenu = false;
            if (slid)
                slid->hide();
        });
    }
}
