#include "screens/services/ServicesContentViewController.h"

#include "core/texts/LocalisedStrings.h"
#include "model/NetworkRecords.h"
#include "model/ServiceRecords.h"
#include "screens/services/ServicesTabViewController.h"
#include "services/ServicesManager.h"
#include "widgets/AppImages.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"

#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace {

constexpr int osImageSide = 40;

// A frame given from the bottom-left corner of its parent, as a Qt rectangle.
QRect bottomLeftFrame(int x, int y, int width, int height, int parentHeight)
{
    return QRect(x, parentHeight - y - height, width, height);
}

void paintBackground(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

// Peer texts are shown as they are, never as rich text.
QLabel *plainLabel(QWidget *parent, const QFont &font, const QColor &colour, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFont(font);
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

// --- The bar -------------------------------------------------------------------

ServicesTopBar::ServicesTopBar(QWidget *parent)
    : QWidget(parent)
    , m_title(plainLabel(this, AppFonts::topBarTitle(), AppColours::defaultTextColour(), Qt::AlignHCenter | Qt::AlignBottom))
    , m_detail(plainLabel(this, AppFonts::topBarDetail(), AppColours::defaultLightTextColour(),
                          Qt::AlignHCenter | Qt::AlignTop))
{
    paintBackground(this, AppColours::topBarBackground());
}

void ServicesTopBar::setRightView(QWidget *view)
{
    if (m_rightView && m_rightView != view)
        m_rightView->deleteLater();
    m_rightView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    resizeEvent(nullptr);
}

void ServicesTopBar::resizeEvent(QResizeEvent *)
{
    const int side = ServicesContentViewController::rightViewWidth;
    const int middle = std::max(0, width() - 2 * side);
    m_title->setGeometry(side, 4, middle, 30);
    m_detail->setGeometry(side, 36, middle, 18);
    if (m_rightView)
        m_rightView->move(width() - m_rightView->width(), 0);
}

// --- The content -------------------------------------------------------------------

ServicesContentViewController::ServicesContentViewController(ServicesManager *serviceManager,
                                                             std::shared_ptr<Peer> peer, QWidget *parent)
    : QWidget(parent)
    , m_serviceManager(serviceManager)
    , m_peer(std::move(peer))
    , m_topBar(new ServicesTopBar(this))
    , m_strip(new QWidget(this))
    , m_contentContainer(new QWidget(this))
    , m_tabs(new ServicesTabViewController(serviceManager, m_peer, m_contentContainer))
{
    paintBackground(this, AppColours::topBarBackground());
    paintBackground(m_strip, AppColours::viewBackgroundColour());
    auto *layout = new QVBoxLayout(m_contentContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    // The strip lies beneath the container in drawing order.
    m_strip->lower();
}

ServicesContentViewController::~ServicesContentViewController() = default;

void ServicesContentViewController::resizeEvent(QResizeEvent *)
{
    const int bar = ServicesTopBar::topBarHeight;
    m_topBar->setGeometry(0, 0, width(), bar);
    m_strip->setGeometry(bottomLeftFrame(0, height() - bar - stripOffset, width(), stripHeight, height()));
    m_contentContainer->setGeometry(0, bar, width(), std::max(0, height() - bar));
}

void ServicesContentViewController::viewWillAppear()
{
    if (const auto trigger = std::exchange(m_serviceTrigger, std::nullopt)) {
        m_tabs->setServiceTrigger(trigger);
        m_tabs->viewWillAppear();
    }
    if (!m_peer)
        return;
    if (m_peer->name)
        m_topBar->titleLabel()->setText(*m_peer->name);
    if (m_peer->ip)
        m_topBar->detailLabel()->setText(*m_peer->ip);
    m_topBar->setRightView(makeRightView());
}

QWidget *ServicesContentViewController::makeRightView() const
{
    auto *view = new QWidget;
    view->resize(rightViewWidth, ServicesTopBar::topBarHeight);
    const auto info = m_serviceManager && m_peer && m_peer->id ? m_serviceManager->getInfoForPeer(*m_peer->id) : nullptr;
    const auto imageName = info ? info->imageForOS() : std::nullopt;
    const QIcon icon = imageName ? AppImages::icon(*imageName) : QIcon();
    if (icon.isNull())
        return view;

    auto *image = new QLabel(view);
    image->setObjectName(QStringLiteral("osImage"));
    image->setPixmap(icon.pixmap(osImageSide, osImageSide));
    const int H = view->height();
    const int imageY = (H - osImageSide) / 2;
    image->setGeometry(bottomLeftFrame(0, imageY, osImageSide, osImageSide, H));

    const QFont font = AppFonts::appFontWithSize(11);
    const int x = osImageSide + 8;
    const int width = rightViewWidth - osImageSide - 8;
    auto *name = plainLabel(view, font, AppColours::defaultLightTextColour(), Qt::AlignLeft | Qt::AlignVCenter);
    name->setObjectName(QStringLiteral("osName"));
    name->setText(info->OSName() + QLatin1Char(' ') + info->versionName());
    const int labelHeight = 20;
    const int nameY = imageY + 4;
    name->setGeometry(bottomLeftFrame(x, nameY, width, labelHeight, H));
    auto *version = plainLabel(view, font, AppColours::defaultLightTextColour(), Qt::AlignLeft | Qt::AlignVCenter);
    version->setObjectName(QStringLiteral("osVersion"));
    version->setText(LocalisedStrings::version() + QLatin1Char(' ') + info->versionNumber());
    version->setGeometry(bottomLeftFrame(x, nameY - labelHeight + 6, width, labelHeight, H));
    return view;
}
