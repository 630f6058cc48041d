/*
 * Gives a content screen its painted background, its search strip and two full-size overlays, one
 * for an application error and one for a power change. viewDidLoad() builds the strip and
 * subscribes to the notifications; the handlers that act then queue main-queue blocks that add or
 * remove an overlay. The handlers judge the overlay state inside those blocks, so a burst of
 * notifications is weighed one at a time against the state the previous block left. Texts for the
 * window's top bar leave as a notification, not as a direct call. Frames count y upwards from the
 * bottom edge, so h minus a height lies at the top.
 */
#include "screens/BaseContentViewController.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "core/AppError.h"
#include "core/AppNotifications.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/AppImages.h"
#include "widgets/Autoresizing.h"
#include "widgets/ClickCapture.h"
#include "widgets/ColourView.h"
#include "widgets/Frames.h"
#include "widgets/HoverButton.h"
#include "widgets/Spinner.h"
#include "widgets/style/AppColours.h"
#include "screens/GlobalErrorController.h"
#include "screens/SceneRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr int searchBarHeight = 34;
constexpr int powerSpinnerSide = 40;
} // namespace

BaseContentViewController::BaseContentViewController(const SceneRegistry &scenes, QWidget *parent)
    : ViewController(scenes, parent)
    , m_background(AppColours::viewBackgroundColour())
{
}

BaseContentViewController::~BaseContentViewController() = default;

// The member is held as a plain ViewController pointer, which lets the header get by with a
// forward declaration; the cast has to sit here, where the full type is known. It gives null while
// no error overlay stands.
GlobalErrorController *BaseContentViewController::globalErrorController() const
{
    return qobject_cast<GlobalErrorController *>(m_globalErrorController.data());
}

void BaseContentViewController::setViewBackground(const QColor &colour)
{
    m_background = colour;
    update();
}

void BaseContentViewController::paintEvent(QPaintEvent *)
{
    // A fully transparent colour paints nothing at all, so whatever lies behind the screen stays
    // visible. A partly transparent one is still blended over it.
    if (m_background.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

void BaseContentViewController::viewDidLoad()
{
    m_clickCapture = new ClickCapture(this);
    Frames::setFrame(m_clickCapture, QRectF(0, 0, width(), height()));
    Autoresizing::setMask(m_clickCapture, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    // Lowered beneath its sibling widgets, so that it gets only the clicks no other child covers.
    m_clickCapture->lower();
    m_clickCapture->show();

    buildSearchStrip();
    // The observers call the virtual handlers through this, so an override in a subclass is
    // reached without registering again. They come last, once the views exist.
    registerObservers();
}

void BaseContentViewController::buildSearchStrip()
{
    const qreal w = width();
    const qreal h = height();
    // With y counted from the bottom, a flexible bottom margin lets the gap below the strip grow
    // with the screen, which keeps the strip at the top edge.
    const auto topStrip = Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin;

    m_searchBackgroundBase = new ColourView(AppColours::barDivider(), this);
    // The divider spans h - 35 to h - 32 and the bar starts at h - 34. The bar is created later
    // and so lies above it, which leaves 1 of the 3 points sticking out below the bar.
    Frames::setFrame(m_searchBackgroundBase, QRectF(0, h - 35, w, 3));
    Autoresizing::setMask(m_searchBackgroundBase, topStrip);
    m_searchBackground = new ColourView(AppColours::topBarBackground(), this);
    const qreal barY = h - searchBarHeight;
    Frames::setFrame(m_searchBackground, QRectF(0, barY, w, searchBarHeight));
    Autoresizing::setMask(m_searchBackground, topStrip);

    m_backButton = new HoverButton(this);
    m_backButton->setObjectName(u"backButton"_s);
    m_backButton->setText(LocalisedStrings::backButton());
    m_backButton->setMouseOffImage(u"backbutton"_s);
    m_backButton->setMouseOverImage(u"backbutton-hover"_s);
    m_backButton->setTitleColour(AppColours::defaultTextColour());
    const QRectF backFrame(10, barY + (searchBarHeight - 30) / 2.0, 55, 30);
    Frames::setFrame(m_backButton, backFrame);
    // 55 points hold the arrow and a short title; a wider title (a larger
    // font, another language) widens the button rather than being cut.
    const qreal backWidth = std::max<qreal>(backFrame.width(), m_backButton->sizeHint().width());
    Frames::setFrame(m_backButton, QRectF(backFrame.x(), backFrame.y(), backWidth, backFrame.height()));
    Autoresizing::setMask(m_backButton, Autoresizing::FlexibleBottomMargin);
    connect(m_backButton, &QAbstractButton::clicked, this, [this] { onBack(); });

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(u"searchField"_s);
    m_searchField->setClearButtonEnabled(true);
    // The field starts where the button really ends and keeps the same margin on the right. With a
    // 55-point button it starts at 65 and is w - 130 wide; a button widened to 80 moves it to 90
    // and leaves w - 180.
    const qreal fieldX = backFrame.x() + backWidth;
    Frames::setFrame(m_searchField, QRectF(fieldX, barY + (searchBarHeight - 22) / 2.0, w - 2 * fieldX, 22));
    Autoresizing::setMask(m_searchField, topStrip);
}

void BaseContentViewController::registerObservers()
{
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    centre.addObserver(AppNotifications::AppErrorNotification, this,
                       [this](const Notification &n) { gotAppErrorNotification(n); });
    centre.addObserver(AppNotifications::PeerClientConnected, this,
                       [this](const Notification &) { gotClientConnected(); });
    centre.addObserver(AppNotifications::PeerClientDisconnected, this,
                       [this](const Notification &) { gotClientDisconnected(); });
    centre.addObserver(AppNotifications::NewVersionAvailable, this,
                       [this](const Notification &n) { gotNewVersionAvailable(n); });
    centre.addObserver(AppNotifications::ErrorResolved, this, [this](const Notification &) { gotErrorResolved(); });
    centre.addObserver(AppNotifications::PeerPowerStatusOn, this,
                       [this](const Notification &n) { gotPowerStatusChanged(n); });
    centre.addObserver(AppNotifications::PeerPowerStatusOff, this,
                       [this](const Notification &n) { gotPowerStatusChanged(n); });
    centre.addObserver(AppNotifications::StartChangePeerPowerStatus, this,
                       [this](const Notification &n) { gotStartPowerStatusChange(n); });
}

void BaseContentViewController::viewWillAppear()
{
    m_canUpdateTopBar = true;
}

void BaseContentViewController::viewWillDisappear()
{
    m_canUpdateTopBar = false;
}

void BaseContentViewController::hideSearch()
{
    // The casts give the list one element type. The null test allows a call before viewDidLoad()
    // has built the strip.
    for (QWidget *part : {static_cast<QWidget *>(m_searchBackgroundBase), static_cast<QWidget *>(m_searchBackground),
                          static_cast<QWidget *>(m_searchField)}) {
        if (part)
            part->hide();
    }
}

void BaseContentViewController::showSearch()
{
    for (QWidget *part : {static_cast<QWidget *>(m_searchBackgroundBase), static_cast<QWidget *>(m_searchBackground)}) {
        if (part)
            part->show();
    }
}

void BaseContentViewController::onBack()
{
    dismiss();
}

// An absent text and an empty one mean different things: an absent one gets no key, so the bar
// keeps what it shows, while an empty one is sent and clears its label.
void BaseContentViewController::updateTopBarText(const std::optional<QString> &title,
                                                 const std::optional<QString> &detail)
{
    if (!title && !detail)
        return;
    QVariantMap info;
    if (title)
        info.insert(u"title"_s, *title);
    if (detail)
        info.insert(u"detail"_s, *detail);
    NotificationCenter::defaultCenter().post(AppNotifications::TopBarTextUpdate, this, info);
}

void BaseContentViewController::setTopBarToAppName()
{
    // QString() becomes an optional that holds an empty text, so the detail key is sent and the
    // old detail line is cleared. Passing std::nullopt would leave it standing.
    updateTopBarText(LocalisedStrings::appName(), QString());
}

// --- The error overlay --------------------------------------------------------

void BaseContentViewController::gotAppErrorNotification(const Notification &notification)
{
    // The parts needed are copied out here, because the block may run after the notification that
    // the reference points to is gone.
    const QString description = notification.description();
    const QVariant error = notification.userInfo.value(u"error"_s);
    MainQueue::async(
        [this, description, error] {
            services().log(u"BaseContent:: got AppErrorNotification "_s + description);
            // Tested inside the block, not before queueing: of two errors posted back to back, the
            // first block sets the flag and the second then stops here. The first error stays on
            // show until it is cleared.
            if (m_showingError)
                return;
            setTopBarToAppName();
            // canConvert() alone would also accept a type that merely converts to AppErrorObject;
            // the second test demands exactly that type. A missing "error" entry fails too, and
            // then the bar has its new text but no overlay appears and the flag stays false.
            if (!error.canConvert<AppErrorObject>() || error.metaType() != QMetaType::fromType<AppErrorObject>())
                return;
            auto *controller = scenes().instantiateAs<GlobalErrorController>(u"GlobalError"_s);
            if (!controller)
                return;
            // The error and the frame are set before loadViewIfNeeded(), so code that builds the
            // view finds both in place. setParent() hides a widget, hence the explicit show()
            // afterwards.
            controller->error = error.value<AppErrorObject>();
            controller->setParent(this);
            Frames::setFrame(controller, QRectF(0, 0, width(), height()));
            Autoresizing::setMask(controller, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
            controller->loadViewIfNeeded();
            controller->show();
            controller->raise();
            m_globalErrorController = controller;
            m_showingError = true;
        },
        this);
}

void BaseContentViewController::gotClientConnected()
{
    MainQueue::async(
        [this] {
            if (!m_showingError)
                return;
            // The link is back: the overlay goes, and so does the state that
            // would keep the next error from showing.
            if (m_globalErrorController)
                m_globalErrorController->deleteLater();
            // deleteLater() only takes effect once control returns to the event loop, and the
            // QPointer would hold the old overlay until then. Clearing it by hand makes
            // globalErrorController() return null at once.
            m_globalErrorController = nullptr;
            m_showingError = false;
        },
        this);
}

// This handler and the next are empty hooks. They are already registered, so a subclass only has
// to override them.
void BaseContentViewController::gotClientDisconnected() { }

void BaseContentViewController::gotNewVersionAvailable(const Notification &) { }

void BaseContentViewController::gotErrorResolved()
{
    MainQueue::async(
        [this] {
            // A reconnect and a resolved notice can both follow one error. Whichever block runs
            // first takes the overlay away, and the other finds the flag down and stops here.
            if (!m_showingError)
                return;
            services().log(u"BaseContent:: got Error Resolved"_s);
            if (m_globalErrorController)
                m_globalErrorController->deleteLater();
            m_globalErrorController = nullptr;
            m_showingError = false;
        },
        this);
}

// --- The power overlay --------------------------------------------------------

void BaseContentViewController::showPowerOffView(bool withSpinner)
{
    // An overlay that is already up stays as it is, whatever withSpinner says; callers that need a
    // different state change it themselves, as powerWentOff() does.
    if (m_powerOffView)
        return;
    SystemLog::write(u"Show Power Off View"_s);
    m_powerOffView = new ClickCapture(this);
    m_powerOffView->setObjectName(u"powerOffView"_s);
    m_powerOffView->setBackgroundColour(AppColours::viewBackgroundColour());
    Frames::setFrame(m_powerOffView, QRectF(0, 0, width(), height()));
    Autoresizing::setMask(m_powerOffView, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);

    m_powerSpinner = new Spinner(m_powerOffView);
    const qreal side = powerSpinnerSide;
    // Centred by halving what is left over: in an overlay of 400 by 600 the 40-point spinner sits
    // at 180, 280. The four flexible margins keep it centred when the overlay is resized.
    Frames::setFrame(m_powerSpinner,
                     QRectF((m_powerOffView->width() - side) / 2, (m_powerOffView->height() - side) / 2, side, side));
    Autoresizing::setMask(m_powerSpinner, Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin
                                              | Autoresizing::FlexibleBottomMargin | Autoresizing::FlexibleTopMargin);
    m_powerOffView->show();
    m_powerOffView->raise();
    if (withSpinner) {
        m_showingPowerChangingView = true;
        m_powerSpinner->startAnimation();
    }
}

void BaseContentViewController::gotStartPowerStatusChange(const Notification &)
{
    MainQueue::async([this] { showPowerOffView(true); }, this);
}

void BaseContentViewController::gotPowerStatusChanged(const Notification &)
{
    // Serves both the on and the off notification. The block asks the manager for the state at the
    // time it runs instead of trusting the notification's name, so an "on" overtaken by an "off"
    // is handled as off. Having no manager counts as off.
    MainQueue::async(
        [this] {
            const PeerDataManager *manager = services().dataManager;
            const bool on = manager && manager->isPowerOn();
            if (on)
                powerCameBack();
            else
                powerWentOff();
        },
        this);
}

void BaseContentViewController::powerCameBack()
{
    if (!m_powerOffView)
        return;
    // Direct children only: a deeper search would also return the spinner's own children, and
    // widgets already deleted along with their parent. The list is a copy, so deleting does not
    // disturb the loop, and m_powerOffMessage turns null by itself when its label goes.
    const auto children = m_powerOffView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child != m_powerSpinner)
            delete child;
    }
    m_powerSpinner->startAnimation();
    m_showingPowerChangingView = true;
    // If the count is 3 now and the power fails again within the delay, powerWentOff() makes it 4
    // and this removal lapses. Two power-ons without a power-off between them queue two removals
    // with equal counts; the first clears m_powerOffView, and the null test stops the second.
    const quint64 powerOffsSoFar = m_powerOffCount;
    MainQueue::after(
        powerOverlayRemovalDelayMs,
        [this, powerOffsSoFar] {
            // The power went off again meanwhile: the overlay stays with its message.
            if (powerOffsSoFar != m_powerOffCount || !m_powerOffView)
                return;
            removePowerOverlay();
        },
        this);
}

// Needs the overlay and its spinner to exist, which the caller has checked.
void BaseContentViewController::removePowerOverlay()
{
    m_powerSpinner->stopAnimation();
    // Hidden first because deleteLater() is deferred and the overlay would otherwise stay visible
    // until it runs. The spinner is a child of the overlay and is destroyed with it.
    m_powerOffView->hide();
    m_powerOffView->deleteLater();
    m_powerOffView = nullptr;
    m_powerSpinner = nullptr;
    m_canUpdateTopBar = true;
    m_showingPowerChangingView = false;
    // Posted after the pointers and flags are reset, so an observer that looks at this screen
    // finds no overlay. The value has to be a real bool, since the top bar ignores other types.
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    centre.post(AppNotifications::ChangePowerButtonEnableStatus, this, {{u"isEnabled"_s, true}});
    centre.post(AppNotifications::ModelChanged, this);
}

void BaseContentViewController::powerWentOff()
{
    // Counted before anything else, which makes a removal still waiting in powerCameBack() lapse.
    ++m_powerOffCount;
    if (m_powerOffView) {
        setTopBarToAppName();
        m_powerSpinner->stopAnimation();
    } else {
        // The label below is parented to m_powerOffView and measured against it, so an override of
        // showPowerOffView() has to call the base version.
        showPowerOffView(false);
    }
    m_showingPowerChangingView = false;

    // One message at a time, however many power-offs arrive.
    delete m_powerOffMessage;
    auto *message = new QLabel(m_powerOffView);
    message->setObjectName(u"powerOffMessage"_s);
    message->setTextFormat(Qt::RichText);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    message->setTextInteractionFlags(Qt::NoTextInteraction);
    // The texts are escaped so that a "<" or "&" in a translation shows as itself. The four values
    // go in with one arg() call, which leaves a "%1" inside a translated text alone; chained calls
    // would replace it.
    message->setText(u"<div style=\"font-size:18px; font-weight:bold; color:%1;\">%2</div>"
                     "<div style=\"font-size:14px;\">&nbsp;</div>"
                     "<div style=\"font-size:14px; color:%3;\">%4</div>"_s.arg(
                         AppColours::defaultTextColour().name(), LocalisedStrings::powerOffTitle().toHtmlEscaped(),
                         AppColours::defaultLightTextColour().name(),
                         LocalisedStrings::powerOffMessageBody().toHtmlEscaped()));
    const qreal overlayWidth = m_powerOffView->width();
    const qreal overlayHeight = m_powerOffView->height();
    // Ends 25 points below the overlay's top: at a height of 600 it covers y 425 to 575, clear of
    // the spinner at 280 to 320.
    Frames::setFrame(message, QRectF(15, overlayHeight - 175, overlayWidth - 30, 150));
    Autoresizing::setMask(message, Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin);
    // A child added to a parent that is already visible stays hidden until it is shown.
    message->show();
    m_powerOffMessage = message;

    setTopBarToAppName();
}
