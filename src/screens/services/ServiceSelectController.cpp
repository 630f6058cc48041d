#include "screens/services/ServiceSelectController.h"

#include "platform/SystemLog.h"
#include "model/NetworkRecords.h"
#include "model/ServiceRecords.h"
#include "core/texts/LocalisedStrings.h"
#include "services/ServicesManager.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "widgets/style/TextField.h"
#include "screens/services/ServiceCollectionViewItem.h"
#include "screens/services/ServiceTiles.h"
#include "screens/services/ServicesTabViewController.h"

#include <QLabel>

namespace {
constexpr int spacing = 12;
constexpr int margin = 20;
} // namespace

ServiceSelectController::ServiceSelectController(ServicesManager *serviceManager, std::shared_ptr<Peer> peer,
                                                 QWidget *parent)
    : BaseServiceViewController(serviceManager, std::move(peer), parent)
{
    setWindowTitle(LocalisedStrings::services());

    m_infoTitle = new QLabel(this);
    m_infoTitle->setObjectName(QStringLiteral("infoTitle"));
    m_infoTitle->setTextFormat(Qt::PlainText);
    m_infoTitle->setFont(AppFonts::appFontWithSize(16));
    m_infoTitle->setText(LocalisedStrings::serviceSelectTitle());
    TextField::setTextColour(m_infoTitle, AppColours::defaultLightTextColour());

    m_servicesCollection = new QWidget(this);
    m_servicesCollection->setObjectName(QStringLiteral("servicesCollection"));
    // The tiles are made once and reused; only their content and position change later. Each
    // connection captures its own number.
    for (int n = 0; n < ServiceTiles::tileCount; ++n) {
        auto *item = new ServiceCollectionViewItem(m_servicesCollection);
        connect(item, &ServiceCollectionViewItem::clicked, this, [this, n] { didSelectItem(n); });
        m_items[size_t(n)] = item;
    }
    reloadTiles();
    layoutTiles();
}

ServiceSelectController::~ServiceSelectController() = default;

ServiceCollectionViewItem *ServiceSelectController::item(int n) const
{
    return n >= 0 && n < ServiceTiles::tileCount ? m_items[size_t(n)] : nullptr;
}

ServicesTabViewController *ServiceSelectController::tabController() const
{
    // Other widgets may lie between this view and the tab controller, so the search climbs through
    // all the parents. It runs at each selection, so a change of parent is noticed.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *tabs = qobject_cast<ServicesTabViewController *>(up))
            return tabs;
    }
    return nullptr;
}

void ServiceSelectController::showEvent(QShowEvent *event)
{
    BaseServiceViewController::showEvent(event);
    viewWillAppear();
}

void ServiceSelectController::viewWillAppear()
{
    ServicesManager *hub = serviceManager();
    // A peer without an id is looked up with an empty string.
    const auto info = hub && peer() ? hub->getInfoForPeer(peer()->id.value_or(QString())) : nullptr;
    // If the hub has no information, the services from the last showing are kept and the tiles are
    // drawn from them.
    if (info) {
        m_services.clear();
        // A null service still adds an entry, with no type, so the list keeps the hub's length and
        // order.
        for (const auto &service : info->services)
            m_services.append(service ? service->type : std::nullopt);
    }
    reloadTiles();
}

// Sets each property again, including the empty ones, so nothing remains from a service that has
// gone. Unfilled tiles also leave the keyboard's tab order.
void ServiceSelectController::reloadTiles()
{
    for (int n = 0; n < ServiceTiles::tileCount; ++n) {
        const ServiceTiles::Tile tile = ServiceTiles::tile(n, m_services);
        ServiceCollectionViewItem *item = m_items[size_t(n)];
        item->setOffColour(tile.offColour);
        item->setHoverColour(tile.hoverColour);
        item->setServiceTitle(tile.filled ? std::optional<QString>(tile.title) : std::nullopt);
        item->setSubTitle(tile.filled ? std::optional<QString>(tile.subtitle) : std::nullopt);
        item->setIconName(tile.image);
        item->setFocusPolicy(tile.filled ? Qt::StrongFocus : Qt::NoFocus);
    }
}

void ServiceSelectController::didSelectItem(int n)
{
    SystemLog::write(QStringLiteral("selected ") + QString::number(n));
    const ServiceTiles::Tile tile = ServiceTiles::tile(n, m_services);
    // An unfilled tile cannot take the focus but still reports mouse clicks, so they are stopped
    // here.
    if (!tile.filled || !tile.type)
        return;
    if (ServicesTabViewController *tabs = tabController())
        tabs->addServiceTab(*tile.type);
}

void ServiceSelectController::resizeEvent(QResizeEvent *event)
{
    BaseServiceViewController::resizeEvent(event);
    layoutTiles();
}

namespace {

// Four tiles in a row when they fit, else two by two.
int tilesPerRow(int width)
{
    return width - 2 * margin >= 4 * ServiceCollectionViewItem::tileWidth + 3 * spacing ? 4 : 2;
}

} // namespace

int ServiceSelectController::minimumHeightForWidth(int width)
{
    const int rows = ServiceTiles::tileCount / tilesPerRow(width);
    return margin + 24 + 16 + rows * ServiceCollectionViewItem::tileHeight + (rows - 1) * spacing + margin;
}

int ServiceSelectController::minimumWidth()
{
    return 2 * ServiceCollectionViewItem::tileWidth + spacing + 2 * margin;
}

void ServiceSelectController::layoutTiles()
{
    const int w = width();
    m_infoTitle->setGeometry(margin, margin, std::max(0, w - 2 * margin), 24);
    const int tileW = ServiceCollectionViewItem::tileWidth;
    const int tileH = ServiceCollectionViewItem::tileHeight;
    const int perRow = tilesPerRow(w);
    const int rows = ServiceTiles::tileCount / perRow;
    const int gridW = perRow * tileW + (perRow - 1) * spacing;
    const int gridH = rows * tileH + (rows - 1) * spacing;
    m_servicesCollection->setGeometry(std::max(margin, (w - gridW) / 2), margin + 24 + 16, gridW, gridH);
    for (int n = 0; n < ServiceTiles::tileCount; ++n)
        m_items[size_t(n)]->setGeometry((n % perRow) * (tileW + spacing), (n / perRow) * (tileH + spacing), tileW,
                                        tileH);
}
