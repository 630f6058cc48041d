#pragma once
// A Home screen at the bottom of a presentation stack, on the manual clock,
// with a data manager fed by the test and a link to a scripted agent that
// records every command, both handed to the screens through the scene
// registry. Alerts and popovers are answered by the test.

#include "AlertAnswers.h"
#include "FakeAgent.h"
#include "ModelTestSupport.h"

#include "platform/NotificationCenter.h"
#include "link/PeerClient.h"
#include "core/PeerDataManager.h"
#include "widgets/Alert.h"
#include "widgets/Popover.h"
#include "screens/HomeViewController.h"
#include "screens/PresentationStack.h"
#include "screens/SceneRegistry.h"

#include <QJsonObject>
#include <QTest>
#include <QWidget>

#include <memory>

struct HomeScreenFixture
{
    HomeScreenFixture()
    {
        agent.listen();
        client = std::make_unique<PeerClient>(QStringLiteral("127.0.0.1"), agent.port(), data.log.logger.get());
        client->connect();
        agent.waitForConnection();
        connected = QTest::qWaitFor([this] { return client->isConnected(); }, 5000);

        Popover::setObserver([this](Popover *popover) { popovers.append(popover); });

        window.resize(480, 620);
        stack = new PresentationStack(&window, &window);
        home = new HomeViewController(scenes);
        stack->setRoot(home);
        window.show();
    }
    ~HomeScreenFixture() { Popover::setObserver({}); }

    // A model change from the agent, and the blocks it queues.
    void modelChange(const QJsonObject &change)
    {
        data.manager->clientModelChange(change);
        data.queue.queue.runDue();
    }
    void post(const QString &name, const QVariantMap &userInfo = {})
    {
        NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
        data.queue.queue.runDue();
    }
    QStringList commandNames() const
    {
        QStringList names;
        for (const QJsonObject &command : agent.commands())
            names << command.value(QStringLiteral("name")).toString();
        return names;
    }
    ViewController *top() const { return stack->top(); }

    TestSupport::DataManagerFixture data;
    FakeAgent agent;
    std::unique_ptr<PeerClient> client;
    SceneRegistry scenes{screenServices()};
    TestSupport::NotificationRecorder notes{{QStringLiteral("topbarinfo"), QStringLiteral("PowerButtonStatusChange")}};
    AlertAnswers answers;
    QList<AlertRequest> &alerts = answers.requests;
    int &alertAnswer = answers.standing;
    QList<QPointer<Popover>> popovers;
    QWidget window;
    PresentationStack *stack = nullptr;
    HomeViewController *home = nullptr;
    bool connected = false;

private:
    ScreenServices screenServices()
    {
        ScreenServices services;
        services.dataManager = data.manager.get();
        services.logger = data.log.logger.get();
        services.findLink = [this] { return client.get(); };
        services.readDebugSwitch = [this] { return data.log.debug; };
        return services;
    }
};
