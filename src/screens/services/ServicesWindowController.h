#pragma once
// One remote peer's services window. While it is open it tells the agent
// every 15 s that this side's services for the peer are active; closing it
// has the hub send "service-active" false, forget the window and the chat
// history, and let the controller go, whose teardown asks the hub once more
// (the hub acts on that only while no other window of the peer is open).

#include "services/ServicesUi.h"

#include <QPointer>

#include <memory>
#include <optional>

class Peer;
class QWidget;
class ServicesContentViewController;
class ServicesManager;

class ServicesWindowController : public ServicesWindow
{
    Q_OBJECT
public:
    static constexpr int keepAliveIntervalMs = 15000;
    static constexpr int defaultWidth = 760;
    static constexpr int defaultHeight = 560;
    // Every tab is whole at this size (the grid's four tiles in a row, the
    // file-transfer tab's zone and a row of its lists); less only on a
    // screen without room, where the tabs scroll.
    static constexpr int minimumWidth = 680;
    static constexpr int minimumHeight = 400;

    ServicesWindowController(ServicesManager *hub, std::shared_ptr<Peer> peer, std::optional<ServiceType> trigger,
                             QObject *parent = nullptr);
    ~ServicesWindowController() override;

    std::shared_ptr<Peer> peer() const { return m_peer; }
    QWidget *window() const;
    ServicesContentViewController *contentViewController() const { return m_content; }
    bool isKeepAliveRunning() const { return m_keepAliveRunning; }

    // "service-active" true for the peer, through the hub.
    void keepAlive();
    bool windowShouldClose();
    void windowWillClose();

    void openServiceTab(ServiceType type) override;
    void bringForward() override;
    void showWindow() override;

private:
    void windowDidLoad();
    void scheduleKeepAlive();
    void stopKeepAlive();

    QPointer<ServicesManager> m_hub;
    std::shared_ptr<Peer> m_peer;
    std::unique_ptr<QWidget> m_window;
    ServicesContentViewController *m_content = nullptr;
    bool m_keepAliveRunning = false;
    quint64 m_keepAliveGeneration = 0;
};
