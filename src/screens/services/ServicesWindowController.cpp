/*
 * Owns one peer's window, its content and the repeating keep-alive. The constructor builds the
 * window and starts the timer, but the first service is opened only when showWindow() lets the
 * content appear. A close from the window or its shortcut runs through closeEvent() to
 * windowShouldClose() and windowWillClose(), which stops the timer before telling the hub. The
 * destructor tells the hub too, so a controller destroyed without a close is also reported.
 */
#include "screens/services/ServicesWindowController.h"

#include "platform/MainQueue.h"
#include "platform/SystemLog.h"
#include "model/NetworkRecords.h"
#include "core/texts/LocalisedStrings.h"
#include "services/ServicesManager.h"
#include "widgets/TopLevelWindow.h"
#include "widgets/WindowPlacement.h"
#include "screens/services/ServicesContentViewController.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The window itself: its close goes through the controller.
class ServicesWindowWidget : public TopLevelWindow
{
public:
    explicit ServicesWindowWidget(ServicesWindowController *controller)
        : m_controller(controller)
    {
        setObjectName(QStringLiteral("PeerServicesWindowController"));
        // The usual key to close a window.
        auto *close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
        // Goes through QWidget::close(), so the key takes the same path through closeEvent() as
        // the window's own close button.
        QObject::connect(close, &QShortcut::activated, this, &QWidget::close);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (!m_controller || !m_controller->windowShouldClose()) {
            event->ignore();
            return;
        }
        event->accept();
        // Kept last: the hub may let the controller go as a result, and the controller owns this
        // window.
        m_controller->windowWillClose();
    }

private:
    QPointer<ServicesWindowController> m_controller;
};

} // namespace

ServicesWindowController::ServicesWindowController(ServicesManager *hub, std::shared_ptr<Peer> peer,
                                                   std::optional<ServiceType> trigger, QObject *parent)
    : ServicesWindow(parent)
    , m_hub(hub)
    , m_peer(std::move(peer))
    , m_window(std::make_unique<ServicesWindowWidget>(this))
{
    // A child of the window, so it is deleted with m_window and needs no cleanup of its own.
    m_content = new ServicesContentViewController(hub, m_peer, m_window.get());
    m_content->setServiceTrigger(trigger);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    WindowPlacement::placeOnScreen(m_window.get(), QSize(defaultWidth, defaultHeight),
                                   QSize(minimumWidth, minimumHeight));
    windowDidLoad();
}

ServicesWindowController::~ServicesWindowController()
{
    SystemLog::write(QStringLiteral("window deinit"));
    // The hub is held by a QPointer, which turns null if the hub is destroyed first.
    if (m_hub)
        m_hub->closeServicesForPeer(m_peer, this);
    stopKeepAlive();
}

QWidget *ServicesWindowController::window() const
{
    return m_window.get();
}

void ServicesWindowController::windowDidLoad()
{
    m_window->setWindowTitle(LocalisedStrings::appName() + QStringLiteral(" - ") + LocalisedStrings::services());
    SystemLog::write(QStringLiteral("window delegate : ") + QString::fromLatin1(metaObject()->className()));
    m_keepAliveRunning = true;
    scheduleKeepAlive();
}

// Each run of the callback schedules the next, so the first message goes out one interval after
// loading, not at once. The generation is captured by value: if stopKeepAlive() raises it from 0
// to 1, the pending callback still holds 0, sees the difference and returns, which ends the chain.
void ServicesWindowController::scheduleKeepAlive()
{
    const quint64 generation = m_keepAliveGeneration;
    MainQueue::after(
        keepAliveIntervalMs,
        [this, generation] {
            if (generation != m_keepAliveGeneration)
                return;
            keepAlive();
            scheduleKeepAlive();
        },
        this);
}

// Raising the generation is what ends the timer; the flag only reports the state through
// isKeepAliveRunning(). Calling it twice, on close and again in the destructor, does no harm.
void ServicesWindowController::stopKeepAlive()
{
    m_keepAliveRunning = false;
    ++m_keepAliveGeneration;
}

void ServicesWindowController::keepAlive()
{
    if (m_peer && m_hub)
        m_hub->keepServicesActive(*m_peer);
}

bool ServicesWindowController::windowShouldClose()
{
    SystemLog::write(QStringLiteral("Services window should close"));
    return true;
}

void ServicesWindowController::windowWillClose()
{
    SystemLog::write(QStringLiteral("Services window will close"));
    // Stopped before the hub is told, so no later tick reports the services as active again.
    stopKeepAlive();
    if (m_hub)
        m_hub->closeServicesForPeer(m_peer, this);
}

// Uses the same trigger path as the first showing, so the header is refreshed as well.
void ServicesWindowController::openServiceTab(ServiceType type)
{
    m_content->setServiceTrigger(type);
    m_content->viewWillAppear();
}

void ServicesWindowController::bringForward()
{
    // showNormal() would also undo a maximised state, so it is used only to bring back a minimised
    // window.
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// The content is filled before the window is shown, and a service given to the constructor gets
// its tab here.
void ServicesWindowController::showWindow()
{
    m_content->viewWillAppear();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
