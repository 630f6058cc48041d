#pragma once
// The application delegate: owns the shared services for the whole run,
// wires the agent link's inbound data to its consumers, keeps the link
// connected, keeps the tray item and the join permission in step with the
// link and the agent's power, and answers the application's menus and the
// quit check.
//
// It is the one holder of the run's shared services (logger, link, data
// manager, services hub, update checker) and of the hidden debug switch and
// the installation identifier. Nothing below the shell reaches it: the
// screens get what they use through the scene registry it makes
// (scenes()), and the services windows through AppServicesUi.

#include "platform/UserNotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct Notification;
class AppServicesUi;
class Logger;
class PeerClient;
class PeerDataManager;
class SceneRegistry;
class ServicesManager;
class StatusItem;
class UpdateChecker;

class AppDelegate : public QObject, public UserNotificationCenterDelegate
{
    Q_OBJECT
public:
    // How the application presents itself: a regular application with its
    // windows, or a tray-only one whose windows are hidden.
    enum class ActivationPolicy { Regular, Accessory };

    static constexpr int reconnectDelayMs = 2000;
    static constexpr int versionCheckDelayMs = 3000;
    // How long the confirmed quit waits for "set-power" to leave.
    static constexpr int powerOffFlushTimeoutMs = 1000;

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // --- The shared services of the run ------------------------------------
    Logger *logger() const { return m_logger; }
    // Made at launch; nullptr before.
    PeerClient *peerClient() const { return m_peerClient; }
    void setPeerClient(PeerClient *client) { m_peerClient = client; }
    PeerDataManager *dataManager() const { return m_dataManager; }
    // Made at launch; nullptr before.
    ServicesManager *servicesManager() const { return m_servicesManager; }
    UpdateChecker *updateCheck() const { return m_updateCheck; }
    bool debugSwitch() const { return m_debugSwitch; }
    QString appID() const { return m_appID; }
    // The scenes of the main window, made with what the screens use of the
    // run; it lives as long as the delegate.
    const SceneRegistry &scenes() const { return *m_scenes; }

    // Writes one line to the log file of this run's delegate, when there is one.
    static void log(const QString &text);

    // --- Application life ---------------------------------------------
    // The launch wiring: version header, observers, installation
    // identifier, the link and its handlers, the first connect, the tray.
    void applicationDidFinishLaunching();
    // Nothing to do: the link closes itself on aboutToQuit.
    void applicationWillTerminate() { }
    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
    // A later launch of the program: brings the first window back.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    // Four lines: the application's version and the operating system.
    void logInfoHeader();
    // ~/.local/share/ZAN Connect/ZAN Connect.log by default.
    static QString logFile();

    // --- Menu actions ----------------------------------------------------
    void showLogFile();
    void joinZAN();
    void secretDebug();
    void logPrintModel();
    void getModel();
    void refresh();
    void tryConnect();
    void quitCheck();

    // --- Actions of other components ------------------------------------
    // Switches the agent's power: off while it is on, on otherwise.
    void togglePeer();
    void activateApp();
    void statusItemClick();
    // A two-button warning alert, shown after the caller has returned; the
    // action learns whether the first button was chosen.
    void showAlert(const QString &title, const std::optional<QString> &info, const QString &defaultButtonTitle,
                   const std::optional<QString> &alternateButtonTitle, std::function<void(bool)> action);

    // --- Notification clicks (AppDelegateServices.cpp) -------------------
    // A click on a delivered notification that carries a transfer record's
    // JSON text accepts that transfer, without prompt or window.
    void userNotificationCenterDidActivate(UserNotificationCenter &center,
                                           const UserNotification &notification) override;

    // --- Observers ---------------------------------------------------------
    void gotClientConnected(const Notification &notification);
    void gotClientDisconnected(const Notification &notification);
    void gotSideMenuEvent(const Notification &notification);
    void gotMainWindowWillClose();
    void gotAppErrorNotification(const Notification &notification);
    void gotNotifyErrorAlertNotification(const Notification &notification);
    void gotNewVersion(const Notification &notification);
    void gotGlobalErrorResolved();
    void powerStatusChanged(const Notification &notification);

    // --- State ---------------------------------------------------------------
    bool canPeerError() const { return m_canPeerError; }
    bool newZANAllowed() const { return m_newZANAllowed; }
    ActivationPolicy activationPolicy() const { return m_activationPolicy; }
    void setActivationPolicy(ActivationPolicy policy);
    StatusItem *statusItem() const { return m_statusItem; }
    // The tray image's name; empty before launching has finished.
    QString statusImageName() const;

    // How the application ends (QCoreApplication::quit by default).
    std::function<void()> terminate;
    // How a file is shown to the user (in the file manager by default).
    std::function<void(const QString &filePath)> revealFile;

protected:
    // The agent link of this run; tests make one to another address.
    virtual PeerClient *createPeerClient();
    // The peer-services hub is made here, before the link, and is connected
    // to the link's serviceModelChangeReceived and serviceEventReceived in
    // installServicesHandlers().
    virtual void createServicesManager();
    virtual void installServicesHandlers(PeerClient &link);
    // The user-notification centre takes the delegate here.
    virtual void becomeUserNotificationCenterDelegate();

private:
    void createSharedServices();
    void createScenes();
    void registerObservers();
    void loadOrCreateAppID();
    void installLinkHandlers(PeerClient &link);
    void createStatusItem();
    // Shows the main window (also from the tray), raised and active.
    void bringMainWindowForward();

    bool isOwnLink(const Notification &notification) const;
    void scheduleReconnect();
    void setStatusImage(const QString &name);
    void terminateApplication();

    std::unique_ptr<Logger> m_ownedLogger;
    Logger *m_logger = nullptr;
    PeerClient *m_peerClient = nullptr;
    PeerDataManager *m_dataManager = nullptr;
    ServicesManager *m_servicesManager = nullptr;
    UpdateChecker *m_updateCheck = nullptr;
    bool m_debugSwitch = false;
    QString m_appID;
    std::unique_ptr<SceneRegistry> m_scenes;
    std::unique_ptr<AppServicesUi> m_servicesUi;
    StatusItem *m_statusItem = nullptr;
    bool m_canPeerError = true;
    bool m_newZANAllowed = true;
    ActivationPolicy m_activationPolicy = ActivationPolicy::Regular;
    // Windows hidden by the accessory policy, shown again by the regular one.
    QList<QPointer<QWidget>> m_hiddenByPolicy;
    // Numbers the reconnects; only the latest one may connect.
    quint64 m_reconnectGeneration = 0;
};
