// The services window against the hub and a fake agent: its title, the
// keep-alive on the test clock, the tabs, the bar's peer texts and
// operating system, and the close with its teardown.

#include "HubFixture.h"

#include "core/texts/LocalisedStrings.h"
#include "widgets/TopBar.h"
#include "screens/services/BaseServiceViewController.h"
#include "screens/services/ServicesContentViewController.h"
#include "screens/services/ServicesTabViewController.h"
#include "screens/services/ServicesWindowController.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTextDocument>

// Each test opens a real window through the hub and reads back what the hub sent to the fake
// agent. Time moves only when a test advances the fixture's clock, so the keep-alive can be
// checked to the millisecond.
class TestServicesWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void titleAndKeepAlive();
    void tabsTable_data();
    void tabsTable();
    void barShowsPeerAndSystem_data();
    void barShowsPeerAndSystem();
    void longSystemTextsAreCutWithTheirWholeTextInTheTip();
    void narrowBarKeepsTheNameAndAddressFirst();
    void windowIsAWindowToScreenReaders();
    void closeSendsFalseTwiceAndStopsTheKeepAlive();

private:
    std::unique_ptr<HubFixture> m_f;
    ServicesWindowController *open(std::optional<ServiceType> type = std::nullopt);
    QStringList activeCommands();
};

// Runs before every test and before every row of a table, so no window, tab or sent command
// carries over from one row to the next.
void TestServicesWindow::init()
{
    m_f = std::make_unique<HubFixture>();
    HubFixture &f = *m_f;
    // The hub makes its windows through this factory, so it has to be set before the first
    // openServicesForPeer. It holds a reference to the fixture, which stays valid because the
    // fixture lives on the heap behind m_f.
    f.ui.makeWindow = [&f](const std::shared_ptr<Peer> &peer, std::optional<ServiceType> trigger) {
        return new ServicesWindowController(f.hub.get(), peer, trigger);
    };
}

// Goes through the hub, as the application does, and then looks the window up by peer id. The
// result is null if the hub has no window for the peer or the window is of another class.
ServicesWindowController *TestServicesWindow::open(std::optional<ServiceType> type)
{
    m_f->hub->openServicesForPeer(m_f->peer("p-a"), type);
    return qobject_cast<ServicesWindowController *>(m_f->hub->windowForPeer(QStringLiteral("p-a")));
}

// "true"/"false" for each "service-active" sent.
QStringList TestServicesWindow::activeCommands()
{
    QStringList states;
    // sent() hands over only what came since the last call, so each call of activeCommands reports
    // the news since the one before. Calling it and ignoring the result discards earlier commands.
    for (const QJsonObject &command : m_f->sent()) {
        if (command.value(QStringLiteral("name")) == QStringLiteral("service-active")) {
            const QJsonObject details = command.value(QStringLiteral("details")).toObject();
            // Commands for any other address are left out, so a wrong address shows up as a
            // missing entry.
            if (details.value(QStringLiteral("address")) == QStringLiteral("10.0.0.1"))
                states << (details.value(QStringLiteral("active")).toBool() ? QStringLiteral("true")
                                                                            : QStringLiteral("false"));
        }
    }
    return states;
}

void TestServicesWindow::titleAndKeepAlive()
{
    ServicesWindowController *controller = open();
    QVERIFY(controller);
    QCOMPARE(controller->window()->windowTitle(),
             LocalisedStrings::appName() + QStringLiteral(" - ") + LocalisedStrings::services());
    QVERIFY(controller->window()->isVisible());
    // Opened without a service, the window shows tab 0, the grid of services.
    QCOMPARE(controller->contentViewController()->tabViewController()->selectedIndex(), 0);
    // Opening sends the first "true" at once, before the clock has moved.
    QCOMPARE(activeCommands(), QStringList{QStringLiteral("true")});

    // Together with the next step this pins the interval at 15,000 ms: nothing at 14,999 and one
    // command a millisecond later.
    m_f->clock.queue.advance(14'999);
    QCOMPARE(activeCommands(), QStringList());
    m_f->clock.queue.advance(1);
    QCOMPARE(activeCommands(), QStringList{QStringLiteral("true")});
    // Two whole intervals in one step give two commands, at 30,000 and 45,000 ms after the
    // opening.
    m_f->clock.queue.advance(30'000);
    QCOMPARE(activeCommands(), (QStringList{QStringLiteral("true"), QStringLiteral("true")}));
}

// "selected" counts the grid at index 0, while "tabs" lists only the services. For file transfer
// then chat, chat is at position 1 in the list and so is tab 2.
void TestServicesWindow::tabsTable_data()
{
    QTest::addColumn<QList<int>>("asked"); // ServiceType values, in order
    QTest::addColumn<QList<int>>("tabs");
    QTest::addColumn<int>("selected");

    const int ft = int(ServiceType::FileTransfer);
    const int chat = int(ServiceType::Chat);
    const int iot = int(ServiceType::IoTCamera);
    const int sharing = int(ServiceType::FileSharing);
    QTest::newRow("file transfer then chat") << QList<int>{ft, chat} << QList<int>{ft, chat} << 2;
    // Asking for a service that already has a tab selects that tab and adds no second one.
    QTest::newRow("file transfer again selects it") << QList<int>{ft, chat, ft} << QList<int>{ft, chat} << 1;
    QTest::newRow("all four") << QList<int>{iot, sharing, chat, ft} << QList<int>{iot, sharing, chat, ft} << 4;
    // Ping and None are asked for after chat, and neither may add a tab or move the selection away
    // from chat at index 1.
    QTest::newRow("a service without a tab changes nothing")
        << QList<int>{chat, int(ServiceType::Ping), int(ServiceType::None)} << QList<int>{chat} << 1;
}

void TestServicesWindow::tabsTable()
{
    QFETCH(QList<int>, asked);
    QFETCH(QList<int>, tabs);
    QFETCH(int, selected);

    // The first service comes in with the opening of the window; the rest are asked of the hub for
    // the same peer and have to arrive in this same controller as tabs.
    ServicesWindowController *controller = open(ServiceType(asked.first()));
    for (qsizetype i = 1; i < asked.size(); ++i)
        m_f->hub->openServicesForPeer(m_f->peer("p-a"), ServiceType(asked[i]));
    ServicesTabViewController *tabView = controller->contentViewController()->tabViewController();
    QList<int> have;
    for (const ServiceType type : tabView->tabs())
        have << int(type);
    QCOMPARE(have, tabs);
    // One more than the services, for the grid in front of them.
    QCOMPARE(tabView->tabCount(), int(tabs.size()) + 1);
    QCOMPARE(tabView->selectedIndex(), selected);
    // Every tab, the grid included, has a controller and shares the hub's peer object.
    for (int i = 0; i < tabView->tabCount(); ++i) {
        QVERIFY(tabView->tabController(i));
        QCOMPARE(tabView->tabController(i)->peer(), m_f->peer("p-a"));
    }
    // Only rows that include file sharing check its controller class and title; the + 1 steps over
    // the grid's tab.
    if (const qsizetype sharingAt = tabs.indexOf(int(ServiceType::FileSharing)); sharingAt >= 0) {
        QVERIFY(qobject_cast<FileSharingServiceViewController *>(tabView->tabController(int(sharingAt) + 1)));
        QCOMPARE(tabView->tabTitle(int(sharingAt) + 1), LocalisedStrings::serviceNameFileSharing());
    }
    // Opening another tab sends no "service-active" of its own.
    QCOMPARE(activeCommands(), QStringList{QStringLiteral("true")});
}

// An empty osName or osVersion means that the label is not there at all. The text in "info" is put
// into the agent's change as it stands.
void TestServicesWindow::barShowsPeerAndSystem_data()
{
    QTest::addColumn<QString>("info");
    QTest::addColumn<bool>("image");
    QTest::addColumn<QString>("osName");
    QTest::addColumn<QString>("osVersion");

    QTest::newRow("Mojave") << "{'os':'1','osv':'10.14.2'}" << true << "macOS Mojave"
                            << LocalisedStrings::version() + QStringLiteral(" 10.14.2");
    QTest::newRow("Linux") << "{'os':'2','osv':'Debian 12'}" << true << "Linux Linux"
                           << LocalisedStrings::version() + QStringLiteral(" Debian 12");
    // A system the bar has no picture for gives no labels either, but the right view itself still
    // exists.
    QTest::newRow("iOS: no image, empty view") << "{'os':'3','osv':'17'}" << false << ""
                                               << "";
    QTest::newRow("no info") << "" << false << ""
                             << "";
}

void TestServicesWindow::barShowsPeerAndSystem()
{
    QFETCH(QString, info);
    QFETCH(bool, image);
    QFETCH(QString, osName);
    QFETCH(QString, osVersion);

    // The information arrives before the window opens, so the bar is checked as first built and
    // not after an update.
    if (!info.isEmpty())
        m_f->change((QStringLiteral("{'info':{'p-a':") + info + QStringLiteral("}}")).toUtf8().constData());
    ServicesWindowController *controller = open();
    TopBar *bar = controller->contentViewController()->topBar();
    // The peer's name holds markup on purpose: it comes from outside the program and must appear
    // with its tags, not in bold.
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("<b>Ann</b>"));
    QCOMPARE(bar->titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(bar->detailLabel()->text(), QStringLiteral("10.0.0.1"));
    QWidget *right = controller->contentViewController()->rightView();
    QVERIFY(right);
    // The bar centres the view on whole pixels: 145 wide, give or take one.
    QVERIFY(qAbs(right->width() - 145) <= 1);
    // findChild gives null when no such label was made, which is how a missing picture is told
    // from one that is shown.
    QCOMPARE(right->findChild<QLabel *>(QStringLiteral("osImage")) != nullptr, image);
    const auto *name = right->findChild<QLabel *>(QStringLiteral("osName"));
    const auto *version = right->findChild<QLabel *>(QStringLiteral("osVersion"));
    // The whole texts; the labels show them cut with "…" where they do not fit.
    QCOMPARE(name ? name->accessibleName() : QString(), osName);
    // The accessible name holds the whole text even where the visible one is cut, so the check
    // does not depend on the width of the font.
    QCOMPARE(version ? version->accessibleName() : QString(), osVersion);
    for (const QLabel *label : {name, version}) {
        if (label && label->text() != label->accessibleName()) {
            QVERIFY(label->text().endsWith(QChar(0x2026)));
            // chopped(1) takes off the "…", and what is left must be the start of the whole text:
            // the cut is made at the end only.
            QVERIFY(label->accessibleName().startsWith(label->text().chopped(1)));
        }
    }
    if (name && version) {
        QCOMPARE(version->y() - name->y(), 14);
        QCOMPARE(name->textFormat(), Qt::PlainText);
    }
    // The strip: from 89 to 105 points below the top.
    const QWidget *strip = controller->contentViewController()->strip();
    QCOMPARE(strip->y(), 89);
    QCOMPARE(strip->height(), 16);
}

// The text is too long for the right view and ends in markup, so one string checks the cut, the
// tip and the escaping.
void TestServicesWindow::longSystemTextsAreCutWithTheirWholeTextInTheTip()
{
    m_f->change("{'info':{'p-a':{'os':'2','osv':'Linux 5.10 (camera firmware) <b>x</b>'}}}");
    ServicesWindowController *controller = open();
    QWidget *right = controller->contentViewController()->rightView();
    const auto *version = right->findChild<QLabel *>(QStringLiteral("osVersion"));
    QVERIFY(version);
    const QString whole = LocalisedStrings::version() + QStringLiteral(" Linux 5.10 (camera firmware) <b>x</b>");
    const QString shown = version->text();
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(whole.startsWith(shown.chopped(1)));
    // The shown text, with its "…", has to fit the label's inner width, or the label would clip it
    // a second time.
    QVERIFY(version->fontMetrics().horizontalAdvance(shown) <= version->contentsRect().width());
    QCOMPARE(version->textFormat(), Qt::PlainText);
    QCOMPARE(version->accessibleName(), whole);
    // A tool tip may be read as rich text, so the test reads it the same way. If the markup were
    // not escaped, toPlainText would drop the tags and the comparison would fail.
    QTextDocument tip;
    tip.setHtml(version->toolTip());
    QCOMPARE(tip.toPlainText(), whole);
    // A text that fits is shown whole, with no tip.
    const auto *name = right->findChild<QLabel *>(QStringLiteral("osName"));
    QCOMPARE(name->text(), QStringLiteral("Linux Linux"));
    QVERIFY(name->toolTip().isEmpty());
}

// In a narrowing window the system texts give way first: the peer's name
// and address stay whole while the bar has room for them beside a right view
// of its side width; only then are they cut with "…".
void TestServicesWindow::narrowBarKeepsTheNameAndAddressFirst()
{
    // Gives the peer a name and an address long enough to compete with the system texts for the
    // bar's width.
    m_f->data.clientModelChange(TestSupport::json(
        "{'peers':{'p-a':{'id':'p-a','name':'Anna’s MacBook Pro','ip':'10.147.120.199','status':'connected'}}}"));
    m_f->change("{'info':{'p-a':{'os':'2','osv':'Linux 5.10 (camera firmware)'}}}");
    ServicesWindowController *controller = open();
    ServicesContentViewController *content = controller->contentViewController();
    TopBar *bar = content->topBar();
    const QString name = QStringLiteral("Anna’s MacBook Pro");
    const QString address = QStringLiteral("10.147.120.199");
    // Measured with the label's own font, so the expected point of cutting follows the platform's
    // font and is not a fixed width.
    const int nameWidth = bar->titleLabel()->fontMetrics().horizontalAdvance(name);
    const int side = int(bar->sideWidth());
    // From wide to narrow in one window, so each width is reached by a resize and not by a new
    // layout.
    for (int width : {760, 480, 400, 360, 320, 300, 260, 200}) {
        content->resize(width, 560);
        // Lets the posted layout and resize events run, so that the sizes read below belong to the
        // new width.
        QCoreApplication::processEvents();
        QWidget *right = content->rightView();
        const QString title = bar->titleLabel()->text();
        const QString detail = bar->detailLabel()->text();
        const QString where =
            QStringLiteral("at %1: '%2' '%3', right view %4").arg(width).arg(title, detail).arg(right->width());
        QVERIFY2(bar->width() == width, qPrintable(where));
        // The right view lies inside the bar, clear of the labels.
        const QRect rightInBar(right->mapTo(bar, QPoint(0, 0)), right->size());
        const QRect titleInBar(bar->titleLabel()->mapTo(bar, QPoint(0, 0)), bar->titleLabel()->size());
        // QRect::right() is the last pixel inside the rectangle, hence < and not <= against the
        // bar's width.
        QVERIFY2(rightInBar.right() < width && titleInBar.right() < rightInBar.left(), qPrintable(where));
        // The name is centred, so the side width is taken off on both sides. If the side were 70,
        // the name 130 and the padding 10, the bar would need 140 + 150 = 290: 300 would keep the
        // name whole and 260 would cut it.
        if (width - 2 * side >= nameWidth + 2 * ServicesContentViewController::peerTextPadding) {
            QVERIFY2(title == name, qPrintable(where));
            QVERIFY2(detail == address, qPrintable(where));
        } else {
            // Cut only once the system texts have given all they can.
            QVERIFY2(right->width() == side, qPrintable(where));
            // Only the name has to be cut here. The address may be shorter and still fit, so it is
            // not checked.
            QVERIFY2(title.endsWith(QChar(0x2026)), qPrintable(where));
        }
        QVERIFY(right->width() <= ServicesContentViewController::rightViewWidth);
        for (const char *objectName : {"osName", "osVersion"}) {
            const auto *label = right->findChild<QLabel *>(QLatin1String(objectName));
            QVERIFY(label);
            QVERIFY2(label->geometry().right() < right->width(), qPrintable(where));
            // At a small width a system label may be hidden altogether; only one that is visible
            // and shortened has to end in "…".
            if (label->isVisible() && label->text() != label->accessibleName())
                QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(where + u' ' + label->text()));
        }
    }
    // Wide again: the system texts take their width back.
    content->resize(760, 560);
    QCoreApplication::processEvents();
    // The width given up has to come back, so the narrow layout must not leave a smaller limit
    // behind.
    QCOMPARE(content->rightView()->width(), ServicesContentViewController::rightViewWidth);
    QCOMPARE(content->rightView()->findChild<QLabel *>(QStringLiteral("osName"))->text(),
             QStringLiteral("Linux Linux"));
}

void TestServicesWindow::windowIsAWindowToScreenReaders()
{
    ServicesWindowController *controller = open();
    // This is the interface a screen reader gets for the window; its role and name have to come
    // from the window itself and not from a widget inside it.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(controller->window());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), controller->window()->windowTitle());
    QCOMPARE(window->text(QAccessible::Name),
             LocalisedStrings::appName() + QStringLiteral(" - ") + LocalisedStrings::services());
}

void TestServicesWindow::closeSendsFalseTwiceAndStopsTheKeepAlive()
{
    // A QPointer, because the controller is deleted during the test and the pointer then turns
    // null by itself.
    QPointer<ServicesWindowController> controller = open();
    // Discards the "true" sent on opening, so the list read after the close holds only what
    // closing sent.
    activeCommands();
    QVERIFY(controller->window()->close());
    // The timer stops with the close itself, before the deferred deletion has run.
    QVERIFY(!controller->isKeepAliveRunning());
    // The hub forgets the window at once, so a request that arrives before the deletion gets a new
    // one.
    QCOMPARE(m_f->hub->windowForPeer(QStringLiteral("p-a")), nullptr);
    // Objects given to deleteLater go only when the event loop handles the event. No loop runs
    // here, so the deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!controller);
    QCOMPARE(activeCommands(), (QStringList{QStringLiteral("false"), QStringLiteral("false")}));
    // Four intervals of 15,000 ms: a timer that outlived the window would have sent four more
    // commands.
    m_f->clock.queue.advance(60'000);
    QCOMPARE(activeCommands(), QStringList());

    // The next request makes a new window with a fresh set of tabs.
    ServicesWindowController *again = open(ServiceType::Chat);
    QVERIFY(again);
    // Only chat has a tab, so nothing of the closed window's tabs is kept.
    QCOMPARE(again->contentViewController()->tabViewController()->tabs().size(), 1);
}

QTEST_MAIN(TestServicesWindow)
#include "test_services_window.moc"
