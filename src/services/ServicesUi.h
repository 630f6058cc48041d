#pragma once
// What the services hub needs from the user interface, which it has no part
// of: the app hands an implementation to the hub when it makes it.
//
// The hub calls these only from main-queue blocks of its own, never inside
// the link's receive path, so that agent traffic goes on while an alert or a
// prompt runs modally.

#include "protocol/Enumerations.h"
#include "services/FileOfferQuestion.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Peer;

// One peer's services window, as the hub sees it. The hub keeps it in its
// window map while it is open and lets it go (deleteLater) on close.
class ServicesWindow : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~ServicesWindow() override;

    // Opens the service's tab, or selects it when the window has it.
    virtual void openServiceTab(ServiceType type) = 0;
    // Makes the window key and orders it front.
    virtual void bringForward() = 0;
    // Shows a new window for the first time.
    virtual void showWindow() = 0;
};

struct ServicesAlertRequest
{
    QString messageText;
    QString informativeText;
    QStringList buttonTitles; // first = default, second = escape
};

class ServicesUi
{
public:
    static constexpr int firstButton = 0;

    virtual ~ServicesUi();

    // Brings every window of the application forward and activates it.
    virtual void activateApp() = 0;
    // Runs a modal warning alert; the index of the chosen button, or -1.
    virtual int runAlert(const ServicesAlertRequest &request) = 0;
    // Shows the question about an offered file modally and returns the
    // user's answer; a closed alert declines.
    virtual FileOfferAnswer askAboutFileOffer(const FileOfferQuestion &question) = 0;
    // A new services window for the peer, opening the service's tab when one
    // is given. Not shown yet.
    virtual ServicesWindow *makeServicesWindow(const std::shared_ptr<Peer> &peer,
                                               std::optional<ServiceType> trigger) = 0;
};
