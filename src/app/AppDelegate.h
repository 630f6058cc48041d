#pragma once
// The application delegate: owns the shared services for the whole run and
// wires the agent link's inbound data to its consumers.

#include "core/AppContext.h"

#include <memory>

class AppDelegate : public AppContext
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    static AppDelegate *shared();

    // The launch wiring: version header, installation identifier, the link
    // and its handlers, the first connect.
    void applicationDidFinishLaunching();

    // Four lines: the application's version and the operating system.
    void logInfoHeader();
    // ~/.local/share/ZAN Connect/ZAN Connect.log by default.
    static QString logFile();

private:
    void loadOrCreateAppID();

    std::unique_ptr<Logger> m_ownedLogger;
};
