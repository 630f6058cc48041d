#pragma once
// A screen for developers, reached from Home only while the hidden debug
// switch is on: an agent link of its own (no handlers installed, so what
// the agent sends on it is parsed and dropped), with buttons to connect it
// and to disconnect it (which also closes the screen).
//
// Its link posts the same connection notifications as the application's,
// so the frame follows it while the screen is up; when the screen goes, the
// frame shows the application link's own state again.

#include "link/PeerClient.h"
#include "screens/BaseContentViewController.h"

#include <QPointer>
class QPushButton;

class DeveloperTestViewController : public BaseContentViewController
{
    Q_OBJECT
public:
    explicit DeveloperTestViewController(const SceneRegistry &scenes, QWidget *parent = nullptr);
    ~DeveloperTestViewController() override;

    PeerClient *client() const { return m_client; }

    void viewDidLoad() override;
    void viewWillDisappear() override;

    void connectClient();
    void disconnectClient();
    void getPeers();

private:
    QPointer<PeerClient> m_client;
};
