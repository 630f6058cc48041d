#pragma once
// What the screens use of the application, handed to each screen when it is
// made: the app fills one ScreenServices, gives it to the SceneRegistry, and
// every screen the registry makes reads it through ViewController::services().
//
// The members are not owned; the app keeps them alive for as long as the
// screens live. Any of them may be unset (tests set only what they use):
// the reading functions below then answer nullptr, false or "" and do
// nothing, as a screen expects when the service is not there.

#include <QString>

#include <functional>

class LogSink;
class PeerClient;
class PeerDataManager;
class ServicesManager;
class UpdateChecker;

struct ScreenServices
{
    PeerDataManager *dataManager = nullptr;
    UpdateChecker *updateChecker = nullptr;
    // The log file's writer.
    LogSink *logger = nullptr;
    // The agent link and the services hub are made when the application
    // has launched, which may be after its first screens; a screen asks for
    // them each time it uses them.
    std::function<PeerClient *()> findLink;
    std::function<ServicesManager *()> findHub;
    // The hidden debug switch as it stands.
    std::function<bool()> readDebugSwitch;
    // The installation identifier.
    std::function<QString()> readAppID;
    // The delegate's togglePeer(): switches the agent's power, off while it
    // is on, on otherwise.
    std::function<void()> runTogglePeer;

    PeerClient *link() const { return findLink ? findLink() : nullptr; }
    ServicesManager *hub() const { return findHub ? findHub() : nullptr; }
    bool debugSwitch() const { return readDebugSwitch && readDebugSwitch(); }
    QString appID() const { return readAppID ? readAppID() : QString(); }
    void togglePeer() const
    {
        if (runTogglePeer)
            runTogglePeer();
    }
    // Writes one line to the log file, when there is one.
    void log(const QString &line) const;
};
