// Home's life cycle, its two faces, the top bar, its notification handlers,
// the clicks on rows and the developer actions. The rows' own buttons are in
// HomeRowActions.cpp.

#include "screens/HomeViewController.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "link/LinkNotifications.h"
#include "link/PeerClient.h"
#include "core/AppNotifications.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/Autoresizing.h"
#include "widgets/Frames.h"
#include "widgets/HoverButton.h"
#include "widgets/Spinner.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "widgets/style/TextField.h"
#include "screens/BaseTopBarViewController.h"
#include "screens/HomeListView.h"
#include "screens/HomeRowDelegate.h"
#include "screens/ZanDetailController.h"
#include "screens/models/ZanListModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace LS = LocalisedStrings;

namespace {

// The list starts at the top of the view and ends this much short of its bottom: in a view 400
// high it gets 365.
constexpr int searchStripHeight = 35;
constexpr int spinnerSide = 24;
constexpr int loadingSpinnerSide = 32;
// performSegue() and prepare() must use the same identifier: prepare() compares it to decide what
// the next screen is handed.
const QString segueToJoinZan = u"toJoinZan"_s;
const QString segueToZanDetail = u"toZanDetail"_s;
const QString segueTestShow = u"testShow"_s;

// "{name = JoinZan}": the user info as a log line shows it.
QString describe(const QVariantMap &userInfo)
{
    QStringList pairs;
    // A QVariantMap iterates in key order, so the pairs come out sorted by key, whatever order the
    // sender added them in. An empty map gives "{}".
    for (auto it = userInfo.cbegin(); it != userInfo.cend(); ++it)
        pairs << it.key() + u" = "_s + it.value().toString();
    return u"{"_s + pairs.join(u"; "_s) + u"}"_s;
}

// Keeps a missing text apart from an empty one: no value gives nil, an empty string gives
// Optional("").
QString describeOptional(const std::optional<QString> &text)
{
    return text ? u"Optional(\""_s + *text + u"\")"_s : u"nil"_s;
}

} // namespace

// No widgets are made here. The list, the welcome face and the spinners come from viewDidLoad(),
// so methods that touch them need it to have run.
HomeViewController::HomeViewController(const SceneRegistry &scenes, QWidget *parent)
    : BaseContentViewController(scenes, parent)
{
}

HomeViewController::~HomeViewController() = default;

QWidget *HomeViewController::scrollView() const
{
    return m_zanTableView;
}

// Can be null, so callers check it: reloadList() then keeps the rows it has, and
// updateComponents() falls back to the row count.
PeerDataManager *HomeViewController::dataManager() const
{
    return services().dataManager;
}

// Asked for afresh on each use rather than stored, and may be null; the developer actions then do
// nothing but log.
PeerClient *HomeViewController::peerClient() const
{
    return services().link();
}

bool HomeViewController::debugSwitch() const
{
    return services().debugSwitch();
}

// --- Life cycle ------------------------------------------------------------------

void HomeViewController::viewDidLoad()
{
    BaseContentViewController::viewDidLoad();
    // The list has to exist before the row spinner is handed to it further down.
    buildList();
    buildWelcomeView();
    // Until the first model arrives Home shows neither the welcome text nor a verdict on the rows,
    // only the loading spinner; updateComponents() picks the face later.
    m_firstRunContainer->hide();
    backButton()->hide();

    searchField()->hide();
    connect(searchField(), &QLineEdit::returnPressed, this, [this] { searchAction(); });

    // The model, side menu and join handlers pass their work on to the main queue; the one for a
    // resolved error writes the top bar directly.
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    centre.addObserver(AppNotifications::ModelChanged, this, [this](const Notification &n) { gotModelChanged(n); });
    centre.addObserver(AppNotifications::SideMenuOptionClick, this,
                       [this](const Notification &n) { gotSideMenuEvent(n); });
    centre.addObserver(AppNotifications::PeerClientJoinZANStarted, this,
                       [this](const Notification &) { gotJoinZanStarted(); });
    centre.addObserver(AppNotifications::ErrorResolved, this,
                       [this](const Notification &) { gotGlobalErrorResolved(); });

    // This spinner belongs to the list, for a row with the joining look. The loading spinner below
    // lies on the screen itself and is stopped by the first updateComponents() that has a model.
    m_spin = new Spinner(this);
    m_spin->resize(spinnerSide, spinnerSide);
    m_spin->setColour(AppColours::toolbarDivider());
    m_spin->startAnimation();
    m_zanTableView->setSpinner(m_spin);

    m_loadingSpin = new Spinner(this);
    m_loadingSpin->setObjectName(u"loadingSpin"_s);
    // Centred by halving what is left over: a view 400 wide puts the left edge at (400 - 32) / 2 =
    // 184. Dividing by 2.0 keeps the half point when the difference is odd.
    Frames::setFrame(m_loadingSpin, QRectF((width() - loadingSpinnerSide) / 2.0, (height() - loadingSpinnerSide) / 2.0,
                                           loadingSpinnerSide, loadingSpinnerSide));
    // With all four margins flexible and neither side length, the spinner keeps its size and stays
    // in the middle when the view is resized.
    Autoresizing::setMask(m_loadingSpin, Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin
                                             | Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleBottomMargin);
    m_loadingSpin->startAnimation();

    // The shortcut is installed whatever the debug switch says; showDeveloperScreen() asks the
    // switch at each press, so turning it on or off needs no rebuild of the screen.
    auto *developer = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T), this);
    developer->setContext(Qt::WindowShortcut);
    connect(developer, &QShortcut::activated, this, [this] { showDeveloperScreen(); });

    hideSearch();
}

void HomeViewController::buildList()
{
    m_zanList = new ZanListModel(this);
    m_rowDelegate = new HomeRowDelegate(this);
    m_zanTableView = new HomeListView(this);
    m_zanTableView->setObjectName(u"zanTableView"_s);
    m_zanTableView->setAccessibleName(LS::zanListName());
    // Item views fill their background from the Base role, so the palette is copied, changed in
    // that one role and set again.
    QPalette palette = m_zanTableView->palette();
    palette.setColor(QPalette::Base, AppColours::viewBackgroundColour());
    m_zanTableView->setPalette(palette);
    m_zanTableView->setRowModel(m_zanList, m_rowDelegate);
    // The height is held at zero or more, as the view may still be lower than the search strip
    // when this runs.
    Frames::setFrame(m_zanTableView, QRectF(0, 0, width(), qMax(0, height() - searchStripHeight)));
    Autoresizing::setMask(m_zanTableView, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);

    // The view reports a click for a release on a painted button too. takeButtonRelease() clears
    // its mark as it answers, so a press on Remove does not also open the row, and the next plain
    // click counts again.
    connect(m_zanTableView, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (!m_rowDelegate->takeButtonRelease())
            rowClicked(index.row());
    });
    connect(m_rowDelegate, &HomeRowDelegate::clearInviteClicked, this, [this] { clearInvite(); });
    connect(m_rowDelegate, &HomeRowDelegate::brokerHelpClicked, this,
            [this](int tag, const QRect &button) { brokerErrorHelpClick(tag, button); });
    connect(m_rowDelegate, &HomeRowDelegate::removeBrokerClicked, this,
            [this](const QString &brokerId) { removeBrokerClick(brokerId); });
}

void HomeViewController::leaveRoomForBanner(int height)
{
    // Every row, the last one too, can be scrolled above the banner.
    m_zanTableView->setBottomInset(height);
}

void HomeViewController::buildWelcomeView()
{
    // The welcome face covers the whole view, the list's area included, so showListFace() has to
    // keep one of the two hidden.
    m_firstRunContainer = new QWidget(this);
    m_firstRunContainer->setObjectName(u"firstRunContainer"_s);
    Frames::setFrame(m_firstRunContainer, QRectF(0, 0, width(), height()));
    Autoresizing::setMask(m_firstRunContainer, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);

    auto *column = new QVBoxLayout(m_firstRunContainer);
    column->setContentsMargins(30, 0, 30, 0);
    column->setSpacing(0);
    m_welcomeHeading = TextField::centredLabel(LS::welcomeHeadingString(), AppFonts::appSemiBoldFont(17),
                                               AppColours::defaultTextColour(), m_firstRunContainer);
    m_welcomeHeading->setObjectName(u"welcomeHeading"_s);
    m_welcomeSubHeading = TextField::centredLabel(LS::welcomeSubHeadingString(), AppFonts::appBoldFont(19),
                                                  AppColours::defaultTextColour(), m_firstRunContainer);
    m_welcomeInfo = TextField::centredLabel(LS::welcomeFooterString() + u"\n"_s + LS::welcomeSubFooterString(),
                                            AppFonts::appSemiBoldFont(15), AppColours::defaultLightTextColour(),
                                            m_firstRunContainer);
    m_welcomeInfo->setObjectName(u"welcomeInfo"_s);

    m_addButton = new HoverButton(m_firstRunContainer);
    m_addButton->setObjectName(u"addButton"_s);
    m_addButton->setAccessibleName(LS::addZanButton());
    m_addButton->setMouseOffImage(u"add-zan"_s);
    // The normal image is set by hand only when setMouseOffImage() left the button without one; an
    // image already showing is kept.
    if (m_addButton->imageName().isEmpty())
        m_addButton->setImageName(m_addButton->mouseOffImage());
    m_addButton->setMouseOverImage(u"add-zan-hover"_s);
    m_addButton->setFixedSize(96, 96);
    m_addButton->setCursor(Qt::PointingHandCursor);
    connect(m_addButton, &QAbstractButton::clicked, this, [this] { onAddClick(); });

    // The spare height is shared 3 to 4 between this stretch and the last one: 70 spare points
    // give 30 above and 40 below, so the block sits a little above the middle.
    column->addStretch(3);
    column->addWidget(m_welcomeHeading);
    column->addSpacing(4);
    column->addWidget(m_welcomeSubHeading);
    column->addSpacing(28);
    column->addWidget(m_addButton, 0, Qt::AlignHCenter);
    column->addSpacing(28);
    column->addWidget(m_welcomeInfo);
    column->addStretch(4);
}

void HomeViewController::viewWillAppear()
{
    BaseContentViewController::viewWillAppear();
    SystemLog::write(u" Home:: will appear"_s);
    // Whatever changed while another screen was up shows now.
    reloadList();
    // Both updates read the row count, so they come after reloadList(). Before the first model
    // updateComponents() returns at once and the loading spinner stays.
    updateComponents();
    updateTopBar();
}

void HomeViewController::prepare(const StoryboardSegue &segue, QObject *sender)
{
    BaseContentViewController::prepare(segue, sender);
    // rowClicked() stores m_selectedZan before it performs this segue. A destination of another
    // type makes the cast null and is left alone.
    if (segue.identifier == segueToZanDetail) {
        if (auto *detail = qobject_cast<ZanDetailController *>(segue.destination))
            detail->setZan(m_selectedZan);
    }
    // The developer screen gives the frame back to the application's link.
    if (segue.identifier == segueTestShow) {
        if (auto *test = qobject_cast<BaseContentViewController *>(segue.destination))
            test->setBaseTopBarViewController(baseTopBarViewController());
    }
    // Home leaves the top bar alone while the next screen is up.
    viewWillDisappear();
}

// --- Faces and top bar ---------------------------------------------------------------

void HomeViewController::reloadList()
{
    // Without a data manager the old rows stay; the certificate check below still runs.
    if (PeerDataManager *manager = dataManager())
        m_zanList->refresh(*manager, debugSwitch());
    raiseCertificateAlertIfDue();
}

// Shows one face and hides the other in the same call, so they never overlap.
void HomeViewController::showListFace(bool list)
{
    m_firstRunContainer->setVisible(!list);
    m_zanTableView->setVisible(list);
}

void HomeViewController::postPowerButtonEnabled(bool enabled)
{
    // While the power change is being shown the request is dropped, not kept for later; the next
    // updateComponents() that settles on a state posts it again.
    if (showingPowerChangingView())
        return;
    NotificationCenter::defaultCenter().post(AppNotifications::ChangePowerButtonEnableStatus, this,
                                             QVariantMap{{u"isEnabled"_s, enabled}});
}

void HomeViewController::updateComponents()
{
    // An empty list means nothing before the first model: without this return, Home would greet a
    // user whose networks have merely not loaded yet.
    if (!m_receivedFirstModel)
        return;
    m_loadingSpin->stopAnimation();
    m_loadingSpin->hide();

    PeerDataManager *manager = dataManager();
    // With a broker known, the rows decide the face, not the number of ZANs.
    if (manager && !manager->getBrokers().isEmpty()) {
        if (m_zanList->rowCount() > 0) {
            showListFace(true);
            showSearch();
            // Comes after showSearch() so that the field ends up hidden whatever that call does to
            // it.
            searchField()->hide();
            postPowerButtonEnabled(true);
        } else {
            showListFace(false);
            hideSearch();
            postPowerButtonEnabled(false);
        }
        return;
    }
    // Without brokers the manager's ZANs are counted, and the rows only when there is no manager.
    const qsizetype count = manager ? manager->getZANs(true).size() : m_zanList->rowCount();
    if (count < 1) {
        showListFace(false);
        hideSearch();
        postPowerButtonEnabled(false);
    } else {
        // Only the face changes here; the search strip and the power button stay as they were.
        showListFace(true);
    }
}

// Writing the bar settles the mark left by a connect. A count of 1 gives "1 " and the singular
// word, 2 gives "2 " and the plural, and 0 the default heading with an empty second line.
void HomeViewController::setTopBarForCount(int count)
{
    m_topBarAfterConnect = false;
    if (count > 0) {
        updateTopBarText(LS::topBarHeadingZANList(),
                         QString::number(count) + u" "_s + (count == 1 ? LS::network() : LS::networks()));
    } else {
        updateTopBarText(LS::topBarHeadingDefault(), QString());
    }
}

void HomeViewController::updateTopBar()
{
    // Returning here leaves m_topBarAfterConnect set, so a later refresh that may write the bar
    // still does so.
    if (!canUpdateTopBar())
        return;
    setTopBarForCount(m_zanList->rowCount());
}

// --- Notifications ---------------------------------------------------------------------

void HomeViewController::gotModelChanged(const Notification &)
{
    // The notification's contents are not used, as the refresh reads the data manager. That is why
    // gotClientConnected() can pass an empty one.
    MainQueue::async([this] { refreshAfterModelChange(); }, this);
}

void HomeViewController::refreshAfterModelChange()
{
    // Tested before the flag is set below, so later refreshes skip the registration.
    if (!m_receivedFirstModel && baseTopBarViewController())
        registerTopBarForConnections();
    m_receivedFirstModel = true;
    // Has to be read before reloadList() replaces the rows. Going from 2 to 3 rewrites the bar; 3
    // and 3 leaves it alone unless a connect came in between.
    const int before = m_zanList->rowCount();
    reloadList();
    updateComponents();
    if (!canUpdateTopBar())
        return;
    // A connect may have left the bar showing the bare title (the screens'
    // error on losing the agent): the first refresh after it writes the bar
    // even when the number of rows is the same.
    const int after = m_zanList->rowCount();
    if (after != before || m_topBarAfterConnect)
        setTopBarForCount(after);
}

void HomeViewController::gotClientConnected()
{
    BaseContentViewController::gotClientConnected();
    SystemLog::write(u"HomeView:: Peer connected"_s);
    m_connected = true;
    m_topBarAfterConnect = true;
    // Refreshes after a delay even if no model notification follows the connect. Setting
    // m_receivedFirstModel first lets updateComponents() get past its early return, so the loading
    // spinner cannot stay for good.
    MainQueue::after(
        refreshAfterConnectMs,
        [this] {
            m_receivedFirstModel = true;
            gotModelChanged(Notification{AppNotifications::ModelChanged, nullptr, {}});
        },
        this);
}

// Only the flag that toggleConnect() reads changes; the list keeps its rows.
void HomeViewController::gotClientDisconnected()
{
    SystemLog::write(u"HomeView:: Peer Disconnected"_s);
    m_connected = false;
}

void HomeViewController::gotNewVersionAvailable(const Notification &notification)
{
    services().log(u"Home:: Update Available "_s + notification.description());
    showUpgradeView();
}

void HomeViewController::gotSideMenuEvent(const Notification &notification)
{
    if (notification.userInfo.isEmpty())
        return;
    SystemLog::write(u"Home:: got sidemenu click "_s + describe(notification.userInfo));
    const QVariant name = notification.userInfo.value(u"name"_s);
    // The type is checked as well as the text, because toString() would also convert a number. A
    // missing name gives an invalid QVariant and stops here too.
    if (name.typeId() != QMetaType::QString || name.toString() != SideMenuEvent::JoinZan)
        return;
    MainQueue::async(
        [this] {
            hideSideMenuOfRoot();
            performSegue(segueToJoinZan, this);
        },
        this);
}

// Shows the list directly instead of asking updateComponents(), which could choose the welcome
// face, or do nothing before the first model, and so hide the row that is joining.
void HomeViewController::gotJoinZanStarted()
{
    MainQueue::async(
        [this] {
            reloadList();
            showListFace(true);
        },
        this);
}

// Writes the bar without comparing row counts, since an error can come and go while the number of
// rows stays the same.
void HomeViewController::gotGlobalErrorResolved()
{
    updateTopBar();
}

// --- Rows and actions --------------------------------------------------------------------

void HomeViewController::rowClicked(int row)
{
    SystemLog::write(u"Selection changed "_s + QString::number(row));
    // An invalid index has row -1, and the rows may have changed since the click, so both ends are
    // checked.
    if (row < 0 || row >= m_zanList->rowCount())
        return;
    m_selectedZan = m_zanList->record(row);
    SystemLog::write(u"selected "_s + describeOptional(m_selectedZan ? m_selectedZan->name : std::nullopt));
    // A row that is not openable still becomes the selected one, but no screen opens for it.
    const HomeRow *shown = m_zanList->row(row);
    if (shown && shown->openable)
        performSegue(segueToZanDetail, this);
}

void HomeViewController::onAddClick()
{
    performSegue(segueToJoinZan, this);
}

void HomeViewController::toggleLogging()
{
    if (PeerClient *client = peerClient())
        client->toggleLogging();
}

void HomeViewController::model()
{
    if (PeerClient *client = peerClient())
        client->getModel();
}

void HomeViewController::toggleConnect()
{
    PeerClient *client = peerClient();
    // The choice follows the last connect or disconnect notification, not the client's own state,
    // so it changes only once one of them has arrived.
    if (m_connected) {
        SystemLog::write(u"disconnect"_s);
        if (client)
            client->disconnect();
    } else {
        SystemLog::write(u"connect"_s);
        if (client)
            client->connect();
    }
}

void HomeViewController::searchAction()
{
    SystemLog::write(u"Search Action"_s);
}

void HomeViewController::showDeveloperScreen()
{
    if (debugSwitch())
        performSegue(segueTestShow, this);
}

// --- The window's root -------------------------------------------------------------------

void HomeViewController::registerTopBarForConnections()
{
    if (BaseTopBarViewController *root = baseTopBarViewController())
        root->observePeerConnected();
}

void HomeViewController::hideSideMenuOfRoot()
{
    // Without a top bar controller there is no menu to hide, and the side menu handler goes on to
    // its segue.
    if (BaseTopBarViewController *root = baseTopBarViewController())
        root->hideSideMenu();
}
