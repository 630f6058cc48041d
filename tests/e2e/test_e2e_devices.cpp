// End to end, under Xvfb: the application's delegate and its main window in
// this process, against the real stand-in agent on port 7719, clicked as a
// person would: from Home a ZAN opens its devices; a device's services
// button starts a service connect, and the services window opens once the
// agent lists the peer; the grid's chat tile opens the chat tab; the call is
// answered by the agent's peer; a sent text comes back after the peer's
// typing phase; the call is hung up.

#include "E2ESupport.h"
#include "ProcessControl.h"

#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "services/ServicesManager.h"
#include "widgets/Alert.h"
#include "screens/HomeListView.h"
#include "screens/HomeViewController.h"
#include "screens/PeerRowDelegate.h"
#include "screens/PresentationStack.h"
#include "screens/ZanDetailController.h"
#include "screens/models/ChatHistoryModel.h"
#include "screens/models/ZanPeerListModel.h"
#include "screens/services/ChatServiceViewController.h"
#include "screens/services/ServiceCollectionViewItem.h"
#include "screens/services/ServiceSelectController.h"
#include "app/AppDelegate.h"
#include "app/MainWindowController.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The names of the commands, and the words of the service commands, that
// the agent recorded of the client, in order.
QStringList recordedWords(const QString &path)
{
    QStringList words;
    for (const QJsonObject &command : recordedCommands(path)) {
        const QString name = command.value(u"name"_s).toString();
        if (name == u"service-command"_s)
            words << command.value(u"details"_s).toObject().value(u"command"_s).toString();
        else if (!name.isEmpty())
            words << name;
    }
    return words;
}

// The demo network with one ZAN, so that Home shows it alone.
QJsonObject oneZanScenario()
{
    QJsonObject scenario = demoScenario();
    QJsonObject zans = scenario.value(u"zans"_s).toObject();
    const QJsonObject studio = zans.value(u"z-studio"_s).toObject();
    scenario.insert(u"zans"_s, QJsonObject{{u"z-studio"_s, studio}});
    QJsonObject brokers = scenario.value(u"brokers"_s).toObject();
    for (auto it = brokers.begin(); it != brokers.end(); ++it) {
        QJsonObject broker = it.value().toObject();
        QJsonArray kept;
        for (const QJsonValue &id : broker.value(u"zans"_s).toArray()) {
            if (id.toString() == u"z-studio"_s)
                kept.append(id);
        }
        broker.insert(u"zans"_s, kept);
        it.value() = broker;
    }
    scenario.insert(u"brokers"_s, brokers);
    return scenario;
}

template <class T>
T *findInWindows()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto *found = window->findChild<T *>())
            return found;
    }
    return nullptr;
}

void clickRow(QAbstractItemView *view, int row, int xFromLeft)
{
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + xFromLeft, rect.center().y()));
}

} // namespace

class TestE2EDevices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fromHomeToAChatAndBack();

private:
    QStringList words() const { return recordedWords(m_record); }

    QTemporaryDir m_dir;
    QString m_record;
    QProcess m_agent;
    std::unique_ptr<AppDelegate> m_app;
    std::unique_ptr<MainWindowController> m_window;
};

void TestE2EDevices::initTestCase()
{
    QVERIFY(QFile::exists(binary(u"zan-agent-sim"_s)));
    QVERIFY2(!agentListening(), "port 7719 is taken");
    const QString scenario = m_dir.filePath(u"one-zan.json"_s);
    QVERIFY(writeScenario(scenario, oneZanScenario()));
    m_record = m_dir.filePath(u"client.jsonl"_s);
    QVERIFY(startStandInAgent(m_agent, {u"--scenario"_s, scenario, u"--speed"_s, u"5"_s, u"--no-control"_s,
                                        u"--record"_s, m_record}));

    Alert::setResponder([](const AlertRequest &) { return Alert::firstButton; });
    // As main() does: the delegate, the main window, then the launch.
    m_app = std::make_unique<AppDelegate>();
    m_window = std::make_unique<MainWindowController>(m_app->scenes());
    m_window->show();
    m_app->applicationDidFinishLaunching();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestE2EDevices::cleanupTestCase()
{
    m_window.reset();
    m_app.reset();
    Alert::setResponder({});
    stopProcess(m_agent);
}

void TestE2EDevices::fromHomeToAChatAndBack()
{
    PresentationStack *stack = m_window->contentStack();
    auto *home = qobject_cast<HomeViewController *>(stack->root());
    QVERIFY(home);
    QTRY_VERIFY_WITH_TIMEOUT(home->zanTableView()->model() && home->zanTableView()->model()->rowCount() == 1, 15000);

    // Home: the ZAN opens its devices.
    clickRow(home->zanTableView(), 0, 60);
    ZanDetailController *devices = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((devices = qobject_cast<ZanDetailController *>(stack->top())) != nullptr, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(devices->peerModel()->rowOfPeer(u"p-anna"_s) > 0, 5000);
    const int anna = devices->peerModel()->rowOfPeer(u"p-anna"_s);

    // The services button, once the agent's services are active.
    QTRY_VERIFY_WITH_TIMEOUT(m_app->servicesManager()->servicesActive(), 10000);
    HoverRowTableView *table = devices->peerTable();
    const QModelIndex index = devices->peerModel()->index(anna);
    QPoint button;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QRect row = table->visualRect(index);
            button = devices->rowDelegate()->geometryFor(index, row).control.translated(row.topLeft()).center();
            return devices->rowDelegate()->serviceButtonRowAt(button) == anna;
        }(),
        5000);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button);
    QTRY_VERIFY_WITH_TIMEOUT(words().contains(u"service-connect"_s), 5000);
    QCOMPARE(stack->top(), devices); // the row itself did not open

    // The services window opens once the agent lists the peer.
    ServiceSelectController *grid = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((grid = findInWindows<ServiceSelectController>()) != nullptr, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(grid->item(0)->serviceTitleField()->text(), LocalisedStrings::serviceNameChat(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(words().contains(u"service-active"_s), 5000);

    // Chat from the grid, then the call, which the peer answers.
    QTest::mouseClick(grid->item(0), Qt::LeftButton);
    ChatServiceViewController *chat = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((chat = findInWindows<ChatServiceViewController>()) && chat->isVisible(), 5000);
    QCOMPARE(chat->look(), ChatLookKind::Disconnected);
    QTest::mouseClick(chat->connectionButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(words().contains(u"call"_s), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(chat->look(), ChatLookKind::Connected, 10000);
    QVERIFY(chat->inputField()->isEnabled());

    // A text; the peer types, then answers.
    const int before = chat->messages()->rowCount();
    chat->inputField()->setFocus();
    QTest::keyClicks(chat->inputField(), u"Hello from the test"_s);
    QTest::keyClick(chat->inputField(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(words().contains(u"text"_s), 5000);
    QVERIFY(words().contains(u"talk"_s));
    QCOMPARE(chat->messages()->index(before).data(ChatHistoryModel::IsSentRole).toBool(), true);
    QTRY_VERIFY_WITH_TIMEOUT(!chat->talkStatusLabel()->text().isEmpty(), 10000);
    QVERIFY(chat->talkStatusLabel()->text().endsWith(LocalisedStrings::chatTalkingStatusActive()));
    QTRY_VERIFY_WITH_TIMEOUT(chat->messages()->rowCount() > before + 1, 10000);
    const QModelIndex answer = chat->messages()->index(chat->messages()->rowCount() - 1);
    QVERIFY(!answer.data(ChatHistoryModel::IsSentRole).toBool());
    QVERIFY(!answer.data(ChatHistoryModel::MessageRole).toString().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(chat->talkStatusLabel()->text().isEmpty(), 10000);

    // Hang up.
    QTest::mouseClick(chat->connectionButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(words().contains(u"hangup"_s), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(chat->look(), ChatLookKind::Disconnected, 10000);
    QCOMPARE(chat->messages()->index(chat->messages()->rowCount() - 1).data(ChatHistoryModel::KindRole).toInt(),
             int(ChatRow::Kind::Marker));
}

QTEST_MAIN(TestE2EDevices)
#include "test_e2e_devices.moc"
