/*
 * Builds a yellow screen with a row of three push buttons, each bound to a member function through
 * a small table. The client that they act on is made when the view loads, with the application's
 * own app id. As the screen is about to disappear, the root controller is asked to show the
 * application link's state again.
 */
#include "screens/DeveloperTestViewController.h"

#include "platform/SystemLog.h"
#include "link/PeerClient.h"
#include "core/Logger.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/HoverButton.h"
#include "screens/BaseTopBarViewController.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;
namespace LS = LocalisedStrings;

DeveloperTestViewController::DeveloperTestViewController(const SceneRegistry &scenes, QWidget *parent)
    : BaseContentViewController(scenes, parent)
{
}

DeveloperTestViewController::~DeveloperTestViewController() = default;

void DeveloperTestViewController::viewDidLoad()
{
    BaseContentViewController::viewDidLoad();
    setViewBackground(Qt::yellow);
    hideSearch();
    backButton()->hide();

    m_client = new PeerClient(services().logger, this);
    m_client->setAppID(services().appID());

    auto *buttons = new QWidget(this);
    buttons->setGeometry(20, 20, 400, 40);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    const std::pair<QString, void (DeveloperTestViewController::*)()> actions[] = {
        {LS::developerConnect(), &DeveloperTestViewController::connectClient},
        {LS::developerDisconnect(), &DeveloperTestViewController::disconnectClient},
        {LS::developerGetPeers(), &DeveloperTestViewController::getPeers},
    };
    for (const auto &[title, action] : actions) {
        auto *button = new QPushButton(title, buttons);
        // The init-capture copies the member pointer, since C++17 lambdas cannot capture a
        // structured binding by name. With the screen as context object, the connection ends when
        // the screen is destroyed.
        connect(button, &QPushButton::clicked, this, [this, action = action] { (this->*action)(); });
        row->addWidget(button);
    }
    row->addStretch();
}

void DeveloperTestViewController::viewWillDisappear()
{
    BaseContentViewController::viewWillDisappear();
    if (BaseTopBarViewController *root = baseTopBarViewController())
        root->showApplicationLinkState();
}

void DeveloperTestViewController::connectClient()
{
    SystemLog::write(u"connect"_s);
    // The client is null until viewDidLoad() has run; a call before that writes only the log line.
    if (m_client)
        m_client->connect();
}

void DeveloperTestViewController::disconnectClient()
{
    if (m_client)
        m_client->disconnect();
    // The screen closes whether or not there was a client to disconnect.
    dismiss();
}

void DeveloperTestViewController::getPeers() { }
