/*
 * Keeps the tab widget and the list of opened services in step. The table tabScenes decides which
 * services can have a tab and how its content is made, titled and sized; addServiceTab() looks a
 * service up there, wraps the new controller in a TabScroller and selects it. A service from
 * outside arrives through setServiceTrigger() and is opened by the next viewWillAppear(). Because
 * the grid is added in the constructor and no tab is removed here, a service at position i of the
 * list is at tab i + 1.
 */
#include "screens/services/ServicesTabViewController.h"

#include "platform/SystemLog.h"
#include "core/texts/LocalisedStrings.h"
#include "services/ServicesManager.h"
#include "screens/services/BaseServiceViewController.h"
#include "screens/services/ChatServiceViewController.h"
#include "screens/services/FileTransferServiceViewController.h"
#include "screens/services/IOTCameraServiceViewController.h"
#include "screens/services/ServiceSelectController.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The tab scenes: one row per service that has a tab. Until a service's
// own screen exists, its tab is the base screen with the service's title.
struct TabScene
{
    // The key sceneFor() searches by; one row per type, since the first match is returned.
    ServiceType type;
    const char *scene;
    // A function, not a string, so the title is fetched when the tab is added and not when the
    // table is initialised.
    const QString &(*title)();
    BaseServiceViewController *(*make)(ServicesManager *, std::shared_ptr<Peer>);
    // The tab's content is whole from this size on; a smaller tab scrolls.
    int minimumWidth;
    // Called with the content's width, at creation and on each resize of the scroll area.
    int (*minimumHeight)(int width);
};

// The width is ignored here and in the next two functions; they take it to fit the table's common
// signature.
int chatHeight(int)
{
    return 240;
}

int transferHeight(int)
{
    return FileTransferServiceViewController::minimumHeight();
}

// Also serves the file-sharing row of the table.
int cameraHeight(int)
{
    return 200;
}

// A tab's content in a frameless scroll area: at the area's size, or at the
// content's minimum where the area is smaller.
class TabScroller : public QScrollArea
{
public:
    TabScroller(QWidget *content, int contentWidth, int (*heightAt)(int))
        : m_minimumHeight(heightAt)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        // Lets the content grow with the area, while its minimum size still holds and brings up
        // the scroll bars.
        setWidgetResizable(true);
        content->setMinimumSize(contentWidth, heightAt(contentWidth));
        // The scroll area takes ownership of the content from here on.
        setWidget(content);
        setWindowTitle(content->windowTitle());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The content's height can depend on its width (the grid's rows).
        const int width = std::max(widget()->minimumWidth(), event->size().width());
        // The minimum follows the width the content will really have. With a minimum width of 300,
        // an area 250 wide asks for the height at 300, because the content then scrolls sideways;
        // an area 500 wide asks for the height at 500.
        widget()->setMinimumHeight(m_minimumHeight(width));
        QScrollArea::resizeEvent(event);
    }

private:
    int (*m_minimumHeight)(int);
};

// Undoes the wrapping done when a tab is added. TabScroller has no Q_OBJECT, hence dynamic_cast. A
// null tab comes back as null.
QWidget *contentOf(QWidget *tab)
{
    auto *scroller = dynamic_cast<TabScroller *>(tab);
    return scroller ? scroller->widget() : tab;
}

// Gives the table a plain function pointer for each controller class. The controller is made
// without a parent; the TabScroller it is put in becomes its owner.
template <typename Controller>
BaseServiceViewController *make(ServicesManager *hub, std::shared_ptr<Peer> peer)
{
    return new Controller(hub, std::move(peer));
}

const TabScene tabScenes[] = {
    {ServiceType::Chat, "ChatServiceVC", &LocalisedStrings::serviceNameChat, &make<ChatServiceViewController>, 0,
     &chatHeight},
    {ServiceType::FileSharing, "FileSharingVC", &LocalisedStrings::serviceNameFileSharing,
     &make<FileSharingServiceViewController>, 0, &cameraHeight},
    {ServiceType::FileTransfer, "FileTransferVC", &LocalisedStrings::serviceNameFileTransfer,
     &make<FileTransferServiceViewController>, 300, &transferHeight},
    {ServiceType::IoTCamera, "IOTServiceVC", &LocalisedStrings::serviceNameIoTCamera,
     &make<IOTCameraServiceViewController>, 300, &cameraHeight},
};

// Null for a type without a row, such as Ping or SSH. The pointer stays valid, as the table has
// static storage.
const TabScene *sceneFor(ServiceType type)
{
    for (const TabScene &scene : tabScenes) {
        if (scene.type == type)
            return &scene;
    }
    return nullptr;
}

} // namespace

ServicesTabViewController::ServicesTabViewController(ServicesManager *serviceManager, std::shared_ptr<Peer> peer,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_serviceManager(serviceManager)
    , m_peer(std::move(peer))
    , m_tabWidget(new QTabWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabWidget);
    m_tabWidget->setDocumentMode(true);
    m_tabWidget->tabBar()->setDrawBase(false);
    // The grid of the peer's services.
    m_tabWidget->addTab(new TabScroller(new ServiceSelectController(m_serviceManager, m_peer),
                                        ServiceSelectController::minimumWidth(),
                                        &ServiceSelectController::minimumHeightForWidth),
                        LocalisedStrings::services());
    SystemLog::write(QStringLiteral("ServicesTabViewController:: ViewDidLoad"));
}

ServicesTabViewController::~ServicesTabViewController() = default;

// The trigger is cleared before the tab is opened, so each one is used once, even when its service
// has no tab.
void ServicesTabViewController::viewWillAppear()
{
    if (const auto trigger = std::exchange(m_serviceTrigger, std::nullopt))
        addServiceTab(*trigger);
}

void ServicesTabViewController::addServiceTab(ServiceType type)
{
    SystemLog::write(QStringLiteral("ServicesTabViewController::  add service tab ") + caseName(type));
    // With Chat and FileTransfer open, FileTransfer is found at 1 and tab 2 is selected; the one
    // extra is the grid. No second controller is made for a service already open.
    if (const qsizetype at = m_tabs.indexOf(type); at >= 0) {
        m_tabWidget->setCurrentIndex(int(at) + 1);
        return;
    }
    // Must be looked up before the list grows: an entry without a tab would shift the index of
    // each service opened later.
    const TabScene *scene = sceneFor(type);
    if (!scene) {
        SystemLog::write(QStringLiteral("ServicesTabViewController:: no tab for ") + caseName(type));
        return;
    }
    m_tabs.append(type);
    BaseServiceViewController *controller = scene->make(m_serviceManager, m_peer);
    controller->setObjectName(QString::fromLatin1(scene->scene));
    m_tabWidget->addTab(new TabScroller(controller, scene->minimumWidth, scene->minimumHeight), scene->title());
    // The list already holds the new type, so its size is the new tab's index: the first service
    // makes the size 1 and sits at tab 1.
    m_tabWidget->setCurrentIndex(int(m_tabs.size()));
}

int ServicesTabViewController::selectedIndex() const
{
    return m_tabWidget->currentIndex();
}

int ServicesTabViewController::tabCount() const
{
    return m_tabWidget->count();
}

QString ServicesTabViewController::tabTitle(int index) const
{
    return m_tabWidget->tabText(index);
}

// Null for an index out of range, since QTabWidget gives no widget there and both casts pass null
// on, and for a tab whose content is not a BaseServiceViewController.
BaseServiceViewController *ServicesTabViewController::tabController(int index) const
{
    return qobject_cast<BaseServiceViewController *>(contentOf(m_tabWidget->widget(index)));
}

// The switch has no default, so a compiler can warn about an enumerator left out. A value without
// a case reads "None".
QString ServicesTabViewController::caseName(ServiceType type)
{
    switch (type) {
    case ServiceType::Chat:
        return QStringLiteral("Chat");
    case ServiceType::Ping:
        return QStringLiteral("Ping");
    case ServiceType::SpeedTest:
        return QStringLiteral("SpeedTest");
    case ServiceType::FileTransfer:
        return QStringLiteral("FileTransfer");
    case ServiceType::FileSharing:
        return QStringLiteral("FileSharing");
    case ServiceType::RemoteDesktop:
        return QStringLiteral("RemoteDesktop");
    case ServiceType::ScreenSharing:
        return QStringLiteral("ScreenSharing");
    case ServiceType::SSH:
        return QStringLiteral("SSH");
    case ServiceType::IoTCamera:
        return QStringLiteral("IoTCamera");
    case ServiceType::None:
        break;
    }
    return QStringLiteral("None");
}
