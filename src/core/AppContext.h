#pragma once
// The shared services of one run and the two values that several components
// read (the hidden debug switch and the installation identifier). The
// application delegate is the one AppContext of the application; every
// component reaches the shared services through AppContext::current().
//
// The context does not own the services: whoever sets them keeps them alive
// for as long as the context lives (the delegate makes them its children).

#include <QObject>
#include <QString>

class Logger;
class PeerClient;
class PeerDataManager;
class ServicesManager;
class UpdateChecker;

class AppContext : public QObject
{
    Q_OBJECT
public:
    explicit AppContext(QObject *parent = nullptr);
    ~AppContext() override;

    // The context of this run, or nullptr when none exists.
    static AppContext *current();

    Logger *logger() const { return m_logger; }
    PeerClient *peerClient() const { return m_peerClient; }
    PeerDataManager *dataManager() const { return m_dataManager; }
    ServicesManager *servicesManager() const { return m_servicesManager; }
    UpdateChecker *updateCheck() const { return m_updateCheck; }
    bool debugSwitch() const { return m_debugSwitch; }
    QString appID() const { return m_appID; }

    void setLogger(Logger *logger) { m_logger = logger; }
    void setPeerClient(PeerClient *client) { m_peerClient = client; }
    void setDataManager(PeerDataManager *manager) { m_dataManager = manager; }
    void setServicesManager(ServicesManager *manager) { m_servicesManager = manager; }
    void setUpdateCheck(UpdateChecker *checker) { m_updateCheck = checker; }
    void setDebugSwitch(bool on) { m_debugSwitch = on; }
    void setAppID(const QString &appID) { m_appID = appID; }

    // Writes one line to the log file, when there is one.
    static void log(const QString &text);

    // Switches the agent's power: off while it is on, on otherwise. The
    // application delegate does it; a context without one does nothing.
    virtual void togglePeer() {}

private:
    Logger *m_logger = nullptr;
    PeerClient *m_peerClient = nullptr;
    PeerDataManager *m_dataManager = nullptr;
    ServicesManager *m_servicesManager = nullptr;
    UpdateChecker *m_updateCheck = nullptr;
    bool m_debugSwitch = false;
    QString m_appID;
};
