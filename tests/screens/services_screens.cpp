// Renders the services window (its bar, strip and tabs) for a macOS peer and
// the file-offer prompt, for a person to look at.
// Usage: services_screens <folder>   (under xvfb-run -a; LANG chooses the language)

#include "model/NetworkRecords.h"
#include "link/PeerClient.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "core/texts/Translations.h"
#include "services/ServicesManager.h"
#include "screens/services/ServicesWindowController.h"
#include "app/AppDelegate.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QTimer>
#include <QWidget>

namespace {

// A delegate whose link goes nowhere: the pictures need no agent, and must
// not talk to one that a test runs on the agent's port.
class OfflineDelegate : public AppDelegate
{
protected:
    PeerClient *createPeerClient() override { return new PeerClient(QStringLiteral("127.0.0.1"), 1, logger(), this); }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZAN Connect"));
    LocalisedStrings::installTranslator(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString language = LocalisedStrings::catalogueLanguage();

    OfflineDelegate delegate;
    delegate.applicationDidFinishLaunching();
    delegate.dataManager()->clientModelChange(QJsonDocument::fromJson(R"({"zans":{"z":{"id":"z","status":"connected",
        "peers":["p-anna"]}},"peers":{"p-anna":{"id":"p-anna","name":"Anna's <b>iMac</b>","ip":"10.20.0.11"}}})")
                                                  .object());
    ServicesManager *hub = delegate.servicesManager();
    hub->handleServiceModelChange(QJsonDocument::fromJson(R"({"peers":["p-anna"],"active":true,
        "info":{"p-anna":{"os":"1","osv":"10.14.6","s":[{"st":"2"},{"st":"5"},{"st":"10"}]}}})")
                                      .object());

    const auto peer = delegate.dataManager()->getPeerWithID(QStringLiteral("p-anna"));
    hub->openServicesForPeer(peer, ServiceType::FileTransfer);
    hub->openServicesForPeer(peer, ServiceType::Chat);
    auto *window = qobject_cast<ServicesWindowController *>(hub->windowForPeer(QStringLiteral("p-anna")));
    QTimer::singleShot(800, [&] {
        window->window()->grab().save(folder + QStringLiteral("/services-window-%1.png").arg(language));
        // The prompt for a file that the peer offers, taken while it is up.
        QTimer::singleShot(800, [&] {
            if (QWidget *prompt = QApplication::activeModalWidget()) {
                prompt->grab().save(folder + QStringLiteral("/file-prompt-%1.png").arg(language));
                prompt->close();
            }
            QTimer::singleShot(300, &app, &QCoreApplication::quit);
        });
        hub->handleServiceModelChange(QJsonDocument::fromJson(R"({"peers":["p-anna"],"active":true,"status":{"p-anna":{
            "ip":"10.20.0.11","peer_id":"p-anna","services":{"5":{"transfers":[{"file_id":"f1","status":"0",
            "sending":false,"filename":"../Quarterly report <final>.pdf","size_total":2480000}]}}}}})")
                                          .object());
    });
    return app.exec();
}
