/*
 * Lays out the content of a peer's window by fixed frames and keeps the header fitted as the width
 * changes. The constructor builds the bar, the strip and the tab container at the initial size,
 * and autoresizing masks carry them from there. The bar gets its texts and its system view in
 * viewWillAppear(), which also passes the pending service on to the tabs and can run again on an
 * open window. makeRightView() builds the system view, layoutRightView() places its parts by
 * object name, and fitHeader() picks its width after the texts are set and on each resize.
 */
#include "screens/services/ServicesContentViewController.h"

#include "model/NetworkRecords.h"
#include "model/ServiceRecords.h"
#include "core/texts/LocalisedStrings.h"
#include "services/ServicesManager.h"
#include "widgets/AppImages.h"
#include "widgets/Autoresizing.h"
#include "widgets/FittedLabel.h"
#include "widgets/Frames.h"
#include "widgets/TopBar.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "widgets/style/Background.h"
#include "screens/services/ServicesTabViewController.h"

#include <QLabel>
#include <QPalette>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int osImageSide = 40;

// Peer texts are shown as they are, never as rich text, on one line cut
// with "…" at the label's width.
FittedLabel *fittedLabel(QWidget *parent, const QFont &font, const QColor &colour)
{
    auto *label = new FittedLabel(font, colour, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

// --- The content -------------------------------------------------------------------

ServicesContentViewController::ServicesContentViewController(ServicesManager *serviceManager,
                                                             std::shared_ptr<Peer> peer, QWidget *parent)
    : QWidget(parent)
    , m_serviceManager(serviceManager)
    , m_peer(std::move(peer))
    , m_topBar(nullptr)
    , m_strip(new QWidget(this))
    , m_contentContainer(new QWidget(this))
    , m_tabs(new ServicesTabViewController(serviceManager, m_peer, m_contentContainer))
{
    // The size is set first because the frames below are computed from width() and height(). The
    // tabs were given m_peer, not the parameter, which had already been moved from; this relies on
    // m_peer being declared before m_tabs.
    resize(initialWidth, initialHeight);
    const qreal W = width();
    const qreal H = height();
    const qreal bar = TopBar::barHeight;
    Background::fill(this, AppColours::topBarBackground());

    m_topBar = new TopBar(QRect(0, 0, int(W), int(bar)), this);
    // Frames count y upwards from the parent's bottom edge, so H - bar puts the bar at the top.
    // The strip's frame starts 45 below the bar's lower edge and is 16 high, so it covers 29 to 45
    // below the bar.
    Frames::setFrame(m_topBar, QRectF(0, H - bar, W, bar));
    Autoresizing::setMask(m_topBar, Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin);

    Background::fill(m_strip, AppColours::viewBackgroundColour());
    Frames::setFrame(m_strip, QRectF(0, H - bar - stripOffset, W, stripHeight));
    Autoresizing::setMask(m_strip, Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin);

    // The container takes all the height under the bar and so overlaps the strip.
    Frames::setFrame(m_contentContainer, QRectF(0, 0, W, H - bar));
    Autoresizing::setMask(m_contentContainer, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    auto *layout = new QVBoxLayout(m_contentContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    // The strip lies beneath the container in drawing order.
    m_strip->lower();
}

ServicesContentViewController::~ServicesContentViewController() = default;

// Safe to repeat: the trigger is taken out of the member as it is read, so a later call does not
// open the same tab again, and the system view is rebuilt each time. A peer without a name or
// address leaves that text of the bar as it was.
void ServicesContentViewController::viewWillAppear()
{
    if (const auto trigger = std::exchange(m_serviceTrigger, std::nullopt)) {
        m_tabs->setServiceTrigger(trigger);
        m_tabs->viewWillAppear();
    }
    if (!m_peer)
        return;
    if (m_peer->name)
        m_topBar->setTitleText(*m_peer->name);
    if (m_peer->ip)
        m_topBar->setDetailText(*m_peer->ip);
    // deleteLater() keeps the old view alive until control returns to the event loop, so it still
    // exists while the bar is given the new one.
    if (m_rightView)
        m_rightView->deleteLater();
    m_rightView = makeRightView();
    m_topBar->setRightView(m_rightView);
    // Comes last because it measures the title and detail texts set above.
    fitHeader();
}

// Returns a view in every case, without a parent: an empty one of full width when the manager, the
// peer's id, its info or the picture is missing.
QWidget *ServicesContentViewController::makeRightView() const
{
    auto *view = new QWidget;
    view->resize(rightViewWidth, TopBar::barHeight);
    const auto info = m_serviceManager && m_peer && m_peer->id ? m_serviceManager->getInfoForPeer(*m_peer->id)
                                                               : nullptr;
    const auto imageName = info ? info->imageForOS() : std::nullopt;
    // An icon that is not null implies that info is not null, so the code after the early return
    // uses info without another check.
    const QIcon icon = imageName ? AppImages::icon(*imageName) : QIcon();
    if (icon.isNull())
        return view;

    auto *image = new QLabel(view);
    image->setObjectName(QStringLiteral("osImage"));
    image->setPixmap(icon.pixmap(osImageSide, osImageSide));

    const QFont font = AppFonts::appFontWithSize(11);
    auto *name = fittedLabel(view, font, AppColours::defaultLightTextColour());
    name->setObjectName(QStringLiteral("osName"));
    // The agent's operating-system texts can be longer than the header's 145
    // points.
    name->setFullText(info->OSName() + QLatin1Char(' ') + info->versionName());
    auto *version = fittedLabel(view, font, AppColours::defaultLightTextColour());
    version->setObjectName(QStringLiteral("osVersion"));
    version->setFullText(LocalisedStrings::version() + QLatin1Char(' ') + info->versionNumber());
    layoutRightView(view);
    return view;
}

// Looks the parts up by the object names makeRightView() gave them and skips those not found, so
// an empty view passes through unchanged. At the full width of 145 the texts start at 48 and get
// 97; a view 72 wide leaves them 24 and still shows them, one 71 wide hides them.
void ServicesContentViewController::layoutRightView(QWidget *view)
{
    const int H = view->height();
    const int imageY = (H - osImageSide) / 2;
    if (auto *image = view->findChild<QLabel *>(QStringLiteral("osImage")))
        Frames::setFrame(image, QRectF(0, imageY, osImageSide, osImageSide));
    const int x = osImageSide + 8;
    const int width = std::max(0, view->width() - x);
    const int labelHeight = 20;
    const int nameY = imageY + 4;
    auto *name = view->findChild<FittedLabel *>(QStringLiteral("osName"));
    auto *version = view->findChild<FittedLabel *>(QStringLiteral("osVersion"));
    // Too narrow for even a few letters, the texts give way to the picture.
    const bool room = width >= minimumSystemTextWidth;
    if (name) {
        Frames::setFrame(name, QRectF(x, nameY, width, labelHeight));
        name->setVisible(room);
    }
    if (version) {
        // The version sits 14 below the name (20 - 6), so the two label frames overlap by 6.
        Frames::setFrame(version, QRectF(x, nameY - labelHeight + 6, width, labelHeight));
        version->setVisible(room);
    }
}

int ServicesContentViewController::rightViewWidthFor(int barWidth, int peerTextWidth, int side)
{
    // The peer's name and address stay whole, centred on the bar, as long as
    // the bar has room for them; the system texts give way first, down to
    // the bar's own side width.
    const int room = (barWidth - peerTextWidth) / 2;
    // With a bar of 760 and texts of 300 the room is 230, cut to 145. With 400 and 200 it is 100,
    // used as it is if `side` is no larger. With 400 and 500 it is -50, so `side` wins. std::clamp
    // requires `side` to be at most rightViewWidth.
    return std::clamp(room, side, int(rightViewWidth));
}

void ServicesContentViewController::fitHeader()
{
    if (!m_rightView || !m_topBar)
        return;
    int peerText = 0;
    for (QLabel *label : {m_topBar->titleLabel(), m_topBar->detailLabel()}) {
        const auto *fitted = qobject_cast<FittedLabel *>(label);
        // A fitted label may be showing a cut text. Measuring the full one gives the width the
        // text needs, not the width it has now.
        const QString text = fitted ? fitted->fullText() : label->text();
        if (!text.isEmpty())
            peerText = std::max(peerText, label->fontMetrics().horizontalAdvance(text) + 2 * peerTextPadding);
    }
    const int wanted = rightViewWidthFor(width(), peerText, int(m_topBar->sideWidth()));
    // Avoids a new layout when the width is right and the view already sits in a parent.
    if (m_rightView->width() == wanted && m_rightView->parentWidget())
        return;
    m_rightView->resize(wanted, TopBar::barHeight);
    // The parts are placed from the view's own width, so this must follow the resize.
    layoutRightView(m_rightView);
    m_topBar->setRightView(m_rightView);
}

void ServicesContentViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitHeader();
}
