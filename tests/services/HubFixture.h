#pragma once
// A services hub wired as the app wires it, with a fake agent on the other
// end of a real link, a network model that knows two peers, a temporary
// Downloads folder, and a stand-in for the user interface that records
// every window, alert and offer question and answers them as the test says.

#include "FakeAgent.h"
#include "ModelTestSupport.h"

#include "platform/MainQueue.h"
#include "model/NetworkRecords.h"
#include "link/PeerClient.h"
#include "services/ServicesManager.h"
#include "services/ServicesUi.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

class FakeWindow : public ServicesWindow
{
public:
    FakeWindow(ServicesManager *hub, std::shared_ptr<Peer> forPeer, std::optional<ServiceType> trigger,
               QStringList *calls)
        : m_hub(hub)
        , peer(std::move(forPeer))
        , m_calls(calls)
    {
        record(QStringLiteral("made"), trigger);
    }
    // The window's teardown, as the real window does it.
    ~FakeWindow() override
    {
        if (m_hub)
            m_hub->closeServicesForPeer(peer, this);
    }
    void openServiceTab(ServiceType type) override { record(QStringLiteral("tab"), type); }
    void bringForward() override { record(QStringLiteral("forward"), std::nullopt); }
    void showWindow() override { record(QStringLiteral("show"), std::nullopt); }
    // What the window does when the user closes it.
    void userCloses()
    {
        if (m_hub)
            m_hub->closeServicesForPeer(peer, this);
    }

    // Becomes null when the hub is destroyed, so a window that outlives the hub skips the call in
    // its teardown.
    QPointer<ServicesManager> m_hub;
    std::shared_ptr<Peer> peer;

private:
    // Writes one line a call, such as "p-a show", with the service type's text added where there
    // is one, so a test can compare the whole sequence as strings.
    void record(const QString &what, std::optional<ServiceType> type)
    {
        QString line = peer->id.value_or(QString()) + QLatin1Char(' ') + what;
        if (type)
            line += QLatin1Char(' ') + ServiceTypeText.text(*type);
        m_calls->append(line);
    }
    QStringList *m_calls;
};

class FakeUi : public ServicesUi
{
public:
    void activateApp() override { calls << QStringLiteral("activate"); }
    int runAlert(const ServicesAlertRequest &request) override
    {
        alerts.append(request);
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (duringAlert)
            duringAlert(request);
        --depth;
        if (answers.empty())
            return -1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    FileOfferAnswer askAboutFileOffer(const FileOfferQuestion &question) override
    {
        questions.append(question);
        prompts.append(question.offer);
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // Left unanswered by the test, the question is declined, as a
        // closed alert is.
        const FileOfferAnswer answer = onPrompt ? onPrompt(question.offer) : FileOfferAnswer::Decline;
        --depth;
        return answer;
    }
    ServicesWindow *makeServicesWindow(const std::shared_ptr<Peer> &peer, std::optional<ServiceType> trigger) override
    {
        if (makeWindow)
            return makeWindow(peer, trigger);
        auto *window = new FakeWindow(hub, peer, trigger, &calls);
        windows.append(window);
        return window;
    }

    ServicesManager *hub = nullptr;
    // Makes the real windows when set.
    std::function<ServicesWindow *(const std::shared_ptr<Peer> &, std::optional<ServiceType>)> makeWindow;
    QStringList calls;
    QList<ServicesAlertRequest> alerts;
    std::deque<int> answers;
    std::function<void(const ServicesAlertRequest &)> duringAlert;
    QList<FileOfferQuestion> questions;
    QList<std::shared_ptr<const TransferDetails>> prompts; // the offer of each question
    std::function<FileOfferAnswer(const std::shared_ptr<const TransferDetails> &)> onPrompt;
    QList<QPointer<FakeWindow>> windows;
    int depth = 0;
    int maxDepth = 0;
};

class HubFixture
{
public:
    HubFixture()
    {
        downloads = downloadsRoot.filePath(QStringLiteral("Downloads"));
        QDir().mkpath(downloads);
        data.clientModelChange(
            TestSupport::json("{'zans':{'z1':{'id':'z1','status':'connected','peers':['p-a','p-b']}},"
                              "'peers':{'p-a':{'id':'p-a','name':'<b>Ann</b>','ip':'10.0.0.1','status':'connected'},"
                              "'p-b':{'id':'p-b','name':'Ben','ip':'10.0.0.2','status':'connected'}}}"));
        ServicesManager::Environment environment;
        environment.logger = context.logger.get();
        environment.dataManager = &data;
        environment.ui = &ui;
        environment.debugSwitch = [this] { return debug; };
        environment.downloadsFolder = [this] { return downloads; };
        hub = std::make_unique<ServicesManager>(environment);
        ui.hub = hub.get();
        QVERIFY(agent.listen());
        link = std::make_unique<PeerClient>(QStringLiteral("127.0.0.1"), agent.port(), context.logger.get());
        hub->setPeerClient(link.get());
        QObject::connect(link.get(), &PeerClient::serviceModelChangeReceived, hub.get(),
                         &ServicesManager::handleServiceModelChange);
        QObject::connect(link.get(), &PeerClient::serviceEventReceived, hub.get(),
                         &ServicesManager::handleServiceEvent);
        link->connect();
        QVERIFY(agent.waitForConnection());
        QTRY_VERIFY(link->isConnected());
        QVERIFY(agent.waitForLines(1)); // the handshake
    }

    ~HubFixture()
    {
        hub.reset();
        // Deleting the hub may leave objects waiting on deleteLater(). They are deleted here,
        // while the fixture's other members are still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::shared_ptr<Peer> peer(const char *id) const { return data.getPeerWithID(QString::fromLatin1(id)); }

    // The commands sent since the last call: a marker command is sent and
    // waited for, so that "nothing was sent" can be told from "not yet".
    QList<QJsonObject> sent()
    {
        // Commands travel in order over one connection, so once the marker has arrived everything
        // sent before it has too.
        link->refreshModel();
        const auto arrived = [this] {
            const QList<QJsonObject> commands = agent.commands();
            return !commands.isEmpty() && commands.last().value(QStringLiteral("name")) == QStringLiteral("refresh");
        };
        // Stops the whole run, since QVERIFY returns without a value and cannot be used in a
        // function that returns one.
        if (!QTest::qWaitFor(arrived, 5000))
            qFatal("the marker command never arrived");
        QList<QJsonObject> commands = agent.commands();
        // Takes the marker off the result and clears the agent's record, so the next call starts
        // from nothing.
        commands.removeLast();
        agent.clearReceived();
        return commands;
    }

    // The "details" of each "service-command" and "service-active" sent.
    QStringList sentSummary()
    {
        QStringList lines;
        // Goes through sent(), so reading the summary uses the commands up as well: a second call
        // returns only newer ones.
        for (const QJsonObject &command : sent()) {
            const QJsonObject details = command.value(QStringLiteral("details")).toObject();
            const QString name = command.value(QStringLiteral("name")).toString();
            QJsonObject shown = details;
            lines << name + QLatin1Char(' ') + QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact));
        }
        return lines;
    }

    void change(const char *json) { hub->handleServiceModelChange(TestSupport::json(json)); }
    void event(const char *json) { hub->handleServiceEvent(MappedObject::make<ServiceEvent>(TestSupport::json(json))); }
    void runQueue() { clock.queue.runDue(); }

    // Members are destroyed from the last to the first, so the order matters: the clock and the
    // logger come before what uses them, and the link goes before the agent it talks to.
    ScopedManualMainQueue clock;
    TestSupport::LoggedContext context;
    PeerDataManager data{context.logger.get()};
    QTemporaryDir downloadsRoot;
    QString downloads;
    FakeUi ui;
    FakeAgent agent;
    std::unique_ptr<ServicesManager> hub;
    std::unique_ptr<PeerClient> link;
    bool debug = false;
};
