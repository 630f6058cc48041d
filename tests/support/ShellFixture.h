#pragma once
// The application as the in-process shell tests stand it up: a scripted
// agent, a delegate whose link goes to that agent's port, optionally the
// manual main-queue clock, and a main window made when a test asks for it.

#include "FakeAgent.h"

#include "platform/MainQueue.h"
#include "link/PeerClient.h"
#include "core/Logger.h"
#include "app/AppDelegate.h"
#include "app/MainWindowController.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

// A delegate whose link goes to a port of the test's choosing.
class AgentPortDelegate : public AppDelegate
{
public:
    explicit AgentPortDelegate(quint16 port)
        : m_port(port)
    {
    }

protected:
    PeerClient *createPeerClient() override
    {
        return new PeerClient(QStringLiteral("127.0.0.1"), m_port, logger(), this);
    }

private:
    quint16 m_port;
};

class ShellFixture
{
public:
    enum class Clock { Manual, Real };

    // The agent listens before the delegate is made; check listening().
    explicit ShellFixture(Clock kind = Clock::Manual)
    {
        m_listening = agent.listen();
        if (kind == Clock::Manual)
            clock = std::make_unique<ScopedManualMainQueue>();
        delegate = makeDelegate();
    }
    ~ShellFixture()
    {
        window.reset();
        delegate.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock.reset();
    }
    ShellFixture(const ShellFixture &) = delete;
    ShellFixture &operator=(const ShellFixture &) = delete;

    bool listening() const { return m_listening; }

    // A fresh delegate for the same agent (a later launch).
    std::unique_ptr<AgentPortDelegate> makeDelegate() const
    {
        return std::make_unique<AgentPortDelegate>(agent.port());
    }

    // Launches the delegate and waits until its link is connected.
    bool launchConnected()
    {
        delegate->applicationDidFinishLaunching();
        return agent.waitForConnection()
               && QTest::qWaitFor([this] { return delegate->peerClient() && delegate->peerClient()->isConnected(); });
    }

    MainWindowController &mainWindow()
    {
        if (!window)
            window = std::make_unique<MainWindowController>(delegate->scenes());
        return *window;
    }

    FakeAgent agent;
    std::unique_ptr<ScopedManualMainQueue> clock;
    std::unique_ptr<AgentPortDelegate> delegate;
    std::unique_ptr<MainWindowController> window;

private:
    bool m_listening = false;
};
