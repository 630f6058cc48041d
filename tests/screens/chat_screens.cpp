// Renders the chat tab with a few messages (a long sent one, received ones,
// one with a direction override, a "Chat ended" marker) at its usual width
// and narrowed, for a person to look at.
// Usage: chat_screens <folder>   (under xvfb-run -a; LANG chooses the language)

#include "ChatPeerFixture.h"

#include "platform/NotificationCenter.h"
#include "model/NetworkRecords.h"
#include "core/AppNotifications.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "core/texts/Translations.h"
#include "services/ServicesManager.h"
#include "screens/services/ChatServiceViewController.h"

#include <QApplication>
#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Every event made here carries the peer's address, which is what marks a chat line as received.
// The empty default message serves the commands that have no text, "answer" and "hangup".
std::shared_ptr<ServiceEvent> received(const QString &command, const QString &message = QString())
{
    return chatEvent(chatPeerAddress, command, message);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LocalisedStrings::installTranslator(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Makes missing parent folders too and does nothing if the folder exists; saving a picture
    // would not create it.
    QDir().mkpath(folder);
    // Declared before the logger so that it is destroyed after it: the folder with the log file is
    // removed once the logger is gone.
    QTemporaryDir dir;
    Logger logger(dir.filePath(QStringLiteral("shots.log")));
    PeerDataManager data(&logger);
    data.clientModelChange(chatPeerModel());
    ServicesManager::Environment environment;
    environment.logger = &logger;
    environment.dataManager = &data;
    ServicesManager hub(environment);
    // Found only because the model was merged above; the hub and the tab both get this record.
    const auto bob = data.getPeerWithID(QStringLiteral("p1"));
    hub.handleServiceEvent(received(QStringLiteral("answer")));
    hub.handleServiceEvent(received(QStringLiteral("text"), QStringLiteral("Hi! Are the files for tomorrow ready?")));
    hub.sendChatMessage(bob, QStringLiteral("Yes, all of them. I will send them over in a minute, together with the "
                                            "notes from the last meeting."));
    // The text begins with U+202E, a right-to-left override. Drawn as sent, it would read as
    // "exe.png".
    hub.handleServiceEvent(received(QStringLiteral("text"), QStringLiteral("\u202Egnp.exe")));
    hub.sendChatMessage(bob, QStringLiteral("你好，今天的会议改到下午三点了，请准时参加。"));
    hub.sendChatMessage(bob, QStringLiteral("ok"));
    hub.handleServiceEvent(received(QStringLiteral("hangup")));

    ChatServiceViewController tab(&hub, bob);
    tab.resize(640, 560);
    tab.show();
    // The events were handled before the tab existed, so the notification is posted by hand for
    // it.
    NotificationCenter::defaultCenter().post(AppNotifications::ServiceReceivedChatTextEvent, &hub,
                                             QVariantMap{{QStringLiteral("address"), chatPeerAddress}});
    const QString language = QLocale().name().left(2);
    for (int width : {640, 300}) {
        tab.resize(width, 560);
        // Resizing can queue layout and paint work that queues more, so several rounds run before
        // the picture is taken.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        tab.grab().save(folder + QStringLiteral("/chat-%1-%2.png").arg(language).arg(width));
    }
    return 0;
}
