#pragma once
// The base of every tab of a services window: it knows the hub and the
// remote peer, and paints the view background.

#include <QPointer>
#include <QWidget>

#include <memory>

class Peer;
class ServicesManager;

class BaseServiceViewController : public QWidget
{
    Q_OBJECT
public:
    BaseServiceViewController(ServicesManager *serviceManager, std::shared_ptr<Peer> peer, QWidget *parent = nullptr);
    ~BaseServiceViewController() override;

    ServicesManager *serviceManager() const;
    std::shared_ptr<Peer> peer() const { return m_peer; }

private:
    QPointer<ServicesManager> m_serviceManager;
    std::shared_ptr<Peer> m_peer;
};

// The file-sharing tab: a placeholder with its title.
class FileSharingServiceViewController : public BaseServiceViewController
{
    Q_OBJECT
public:
    using BaseServiceViewController::BaseServiceViewController;
};
