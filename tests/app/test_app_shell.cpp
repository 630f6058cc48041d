// The pieces of the shell around the delegate: the alert box, the
// single-instance guard, the tray item and the images, the window list, the
// main window and its menus.

#include "AlertAnswers.h"
#include "NotificationRecorder.h"
#include "TsCatalogue.h"

#include "platform/NotificationCenter.h"
#include "core/AppNotifications.h"
#include "core/Logger.h"
#include "core/texts/Translations.h"
#include "widgets/Alert.h"
#include "widgets/AppImages.h"
#include "screens/SceneRegistry.h"
#include "app/AppDelegate.h"
#include "app/AppMenuBar.h"
#include "app/AppWindows.h"
#include "app/MainWindowController.h"
#include "app/SingleInstance.h"
#include "app/StatusItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Runs what a person would do once the alert is up.
void whenAlertIsUp(std::function<void(QMessageBox &)> act)
{
    // The timer can only fire from a running event loop, so callers arm this first and then open
    // the box, whose own loop delivers the timeouts. The timer has no parent and deletes itself
    // once it has found the box.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        // The cast gives null both while nothing modal is up and when the modal widget is not a
        // message box. Either way the next tick, 10 ms later, looks again.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before act runs, so that act runs once even if it processes events for longer
        // than one interval. deleteLater is needed because this lambda belongs to a connection of
        // the timer that is still emitting.
        poll->stop();
        poll->deleteLater();
        act(*box);
    });
    poll->start();
}

// Leaves a socket file with nobody listening behind, as a crashed instance
// does.
bool leaveStaleSocket(const QString &path)
{
    // Plain POSIX calls are used because closing a bound AF_UNIX socket leaves its file in place,
    // whereas QLocalServer removes the file when it closes.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // Zeroed as a whole, so the path copied in below stays null-terminated.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // At most one byte less than the field holds is copied. A longer path would be cut and bound
    // under the shorter name; the exists check at the end then fails for the path that was asked
    // for.
    std::memcpy(address.sun_path, native.constData(), std::min(size_t(native.size()), sizeof address.sun_path - 1));
    // There is no listen after the bind, so a later connect to this file is refused, which is what
    // makes the socket stale rather than live.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase once before the
// others. A slot whose name ends in _data fills the table for the slot of the same name, which
// then runs once for each row.
class TestAppShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void alertBox_data();
    void alertBox();
    void alertResponderAnswersInstead();
    void alertFindsTheLinesBeforeItInTheLogFile();

    void singleInstanceRoles_data();
    void singleInstanceRoles();
    void secondLaunchAsksForReopen();
    void onlyTheReopenLineCounts_data();
    void onlyTheReopenLineCounts();
    void guardSocketIsTheUsers();

    void imagesRenderAtTraySizes_data();
    void imagesRenderAtTraySizes();
    void statusItemWithoutTray();

    void windowListInOrderOfMaking();
    void mainWindowKeepsItsMinimumSize();
    void mainWindowAtItsMinimumScrollsNothing();
    void mainWindowClosesIntoTheTray();
    void menusAreBoundToTheDelegate();
    void shortcutsWorkFromEveryWindow();
    void joinFromAnotherWindowBringsTheMainWindowForward_data();
    void joinFromAnotherWindowBringsTheMainWindowForward();
    void altInAnotherWindowLeavesTheMenuBarAlone();
    void menusSpeakChinese();
};

void TestAppShell::initTestCase()
{
    // These names are process-wide, and QSettings and QStandardPaths build their locations from
    // them, so they are set before the first delegate or window is made.
    QCoreApplication::setApplicationName(u"ZAN Connect"_s);
    QCoreApplication::setOrganizationName(u"ZAN Connect"_s);
}

void TestAppShell::alertBox_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("answer");

    // Both titles are given in the order the answers count them: "Quit" is the first button and
    // "Cancel" the second.
    const QStringList two{u"Quit"_s, u"Cancel"_s};
    QTest::newRow("first button") << two << u"click first"_s << Alert::firstButton;
    QTest::newRow("second button") << two << u"click second"_s << Alert::secondButton;
    QTest::newRow("return takes the default") << two << u"return"_s << Alert::firstButton;
    QTest::newRow("escape takes the second") << two << u"escape"_s << Alert::secondButton;
    // With a single button there is no second one for Escape to take, so the key has to give the
    // first answer instead of leaving the box open.
    QTest::newRow("escape with one button") << QStringList{u"Join"_s} << u"escape"_s << Alert::firstButton;
    // An empty list of titles still has to give a box with one button, and Return on it answers as
    // the first button.
    QTest::newRow("no titles: OK") << QStringList{} << u"return"_s << Alert::firstButton;
    // Here the box is ended with done(0) and no button is pressed, so there is no answer to report
    // and the result must be its own value, neither first nor second.
    QTest::newRow("dismissed unanswered") << two << u"dismiss"_s << Alert::noAnswer;
}

void TestAppShell::alertBox()
{
    QFETCH(QStringList, titles);
    QFETCH(QString, gesture);
    AlertRequest request;
    // Both texts carry markup on purpose. A label left on Qt's automatic text format would take
    // such a string for rich text and hide the tags; the user must see the characters as they were
    // sent.
    request.messageText = u"<b>Bob</b> wants <a href='x'>this</a>"_s;
    request.informativeText = u"<i>file.txt</i> & more"_s;
    request.buttonTitles = titles;

    // Checks are noted, not asserted, so that the box is always answered.
    QStringList problems;
    // Stays false if no box ever came up. Without it, an alert that returned at once would leave
    // the list of problems empty and look like a success.
    bool inspected = false;
    // Armed before Alert::run, because that call blocks until the box is answered and the answer
    // comes from this lambda.
    whenAlertIsUp([&](QMessageBox &box) {
        inspected = true;
        const auto note = [&problems](bool ok, const QString &what) {
            if (!ok)
                problems << what;
        };
        note(box.icon() == QMessageBox::Warning, u"warning icon"_s);
        // The box's texts are checked through the labels it really shows, so a text that was
        // handed over but not displayed is noticed.
        const auto labels = box.findChildren<QLabel *>();
        QStringList texts;
        for (const QLabel *label : labels) {
            // Labels without text, such as the one that holds the icon, have no text whose format
            // could matter.
            if (label->text().isEmpty())
                continue;
            texts << label->text();
            note(label->textFormat() == Qt::PlainText, u"plain text: "_s + label->text());
        }
        note(texts.contains(request.messageText), u"message text"_s);
        note(texts.contains(request.informativeText), u"informative text"_s);
        const QList<QAbstractButton *> buttons = box.buttons();
        // With no titles the expected count is max(0, 1) = 1, with two titles it is 2.
        note(buttons.size() == std::max<qsizetype>(titles.size(), 1), u"button count"_s);
        QAbstractButton *first = nullptr;
        QAbstractButton *second = nullptr;
        for (QAbstractButton *button : buttons) {
            // Buttons are matched by their text and not by their place in the list, so the check
            // does not rest on the order buttons() gives. With no titles, the one button present
            // counts as the first whatever it says.
            if (titles.isEmpty() || button->text() == titles.first())
                first = button;
            else if (titles.size() > 1 && button->text() == titles.at(1))
                second = button;
        }
        // The null test matters: with no matching button and no default button, both sides would
        // be null and would compare equal.
        note(first && box.defaultButton() == first, u"first button is the default"_s);
        // Each branch ends the box. If the button to click was not found, the chain falls through
        // to done(0), so Alert::run still returns and the problems noted above are reported
        // instead of the test hanging.
        if (gesture == u"click first" && first)
            first->click();
        else if (gesture == u"click second" && second)
            second->click();
        else if (gesture == u"return")
            QTest::keyClick(&box, Qt::Key_Return);
        else if (gesture == u"escape")
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            box.done(0);
    });
    // Blocks in the box's own event loop, where the polling timer finds the box and the lambda
    // above checks and answers it.
    const int answer = Alert::run(request);
    // Comes before the list of problems, since that list is also empty when the lambda never ran.
    QVERIFY(inspected);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u", "_s)));
    QTEST(answer, "answer");
}

void TestAppShell::alertResponderAnswersInstead()
{
    // Declared outside the block because the responder, and its record of requests with it, is
    // gone when the block ends.
    QList<AlertRequest> seen;
    {
        // While this object lives, alerts are answered by it with the given button and no box
        // appears. Its scope is kept narrow so that later tests get real boxes again.
        AlertAnswers answers(Alert::secondButton);
        AlertRequest request;
        request.messageText = u"Sure?"_s;
        request.buttonTitles = {u"Yes"_s, u"No"_s};
        QCOMPARE(Alert::run(request), Alert::secondButton);
        seen = answers.requests;
    }
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().messageText, u"Sure?"_s);
    // Nothing modal may be left after the answer, or it would block the windows of the tests that
    // follow.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestAppShell::alertFindsTheLinesBeforeItInTheLogFile()
{
    // The delegate hands the alerts the flush of its log.
    AppDelegate delegate;
    const QString path = AppDelegate::logFile();
    Logger &logger = *delegate.logger();
    // The batch lives to the end of the function, after the file was read. So the line cannot have
    // reached the file through the batch ending; it must have been flushed for the alert.
    const Logger::Batch batch(&logger); // as while an agent message is handled
    logger.log(u"what led to the alert"_s);
    QByteArray inFileAtAlert;
    {
        AlertAnswers answers;
        // Reads the file at the moment the alert is being answered. Reading after Alert::run
        // returned would not show that the line was there before the user saw the alert.
        answers.whileUp = [&](const AlertRequest &) {
            QFile file(path);
            // If the file cannot be opened the bytes stay empty, and the check at the end fails on
            // them.
            if (file.open(QIODevice::ReadOnly))
                inFileAtAlert = file.readAll();
        };
        AlertRequest request;
        request.messageText = u"Something happened"_s;
        Alert::run(request);
    }
    // The line must be the last one in the file. The match starts at the "]" that closes what the
    // logger puts in front, so that prefix is not pinned here.
    QVERIFY2(inFileAtAlert.endsWith("] what led to the alert\n"), inFileAtAlert.constData());
}

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // write gives the number of bytes taken, or -1 on failure, so a short write is reported as
    // false just like a failed open. The file is closed when it goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

void TestAppShell::singleInstanceRoles_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("role");
    // The table covers four outcomes: Primary when the path is free or holds a leftover that can
    // be cleared, Secondary when a live instance answers there, Alone when no socket can be made
    // at all, and Blocked when what is there cannot be removed.
    QTest::newRow("nothing there") << u"nothing"_s << int(SingleInstance::Role::Primary);
    QTest::newRow("a stale socket") << u"stale"_s << int(SingleInstance::Role::Primary);
    QTest::newRow("a running instance") << u"running"_s << int(SingleInstance::Role::Secondary);
    QTest::newRow("no place for the socket") << u"no folder"_s << int(SingleInstance::Role::Alone);
    // An empty folder can be removed without losing anything, so it counts as a leftover. The full
    // folder in the last row is the counterpart that must be kept.
    QTest::newRow("an empty folder") << u"empty folder"_s << int(SingleInstance::Role::Primary);
    QTest::newRow("a stale file") << u"file"_s << int(SingleInstance::Role::Primary);
    QTest::newRow("a link to nowhere") << u"link"_s << int(SingleInstance::Role::Primary);
    QTest::newRow("a folder with something in it") << u"full folder"_s << int(SingleInstance::Role::Blocked);
}

void TestAppShell::singleInstanceRoles()
{
    QFETCH(QString, before);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Not const, because the "no folder" row points it into a directory that does not exist.
    QString path = dir.filePath(u"guard.socket"_s);
    // Declared at function level so that the first instance keeps listening until the end. Inside
    // the if block it would be gone before the guard makes its claim.
    std::unique_ptr<SingleInstance> running;
    if (before == u"stale")
        QVERIFY(leaveStaleSocket(path));
    if (before == u"running") {
        running = std::make_unique<SingleInstance>(path);
        QCOMPARE(running->claim(), SingleInstance::Role::Primary);
    }
    if (before == u"no folder")
        path = dir.filePath(u"missing/guard.socket"_s);
    if (before == u"empty folder" || before == u"full folder")
        QVERIFY(QDir(dir.path()).mkdir(u"guard.socket"_s));
    // Built after the path has its final value. Only the "full folder" row creates this file, and
    // its survival is checked after the claim.
    const QString inside = path + u"/kept"_s;
    if (before == u"full folder")
        QVERIFY(writeFile(inside, "not ours"));
    if (before == u"file")
        QVERIFY(writeFile(path, "left behind"));
    // QFile::link makes the second argument a link to the first, and the first does not exist.
    // Such a link occupies the name although QFileInfo::exists, which follows links, says nothing
    // is there.
    if (before == u"link")
        QVERIFY(QFile::link(dir.filePath(u"nowhere"_s), path));

    SingleInstance guard(path);
    const SingleInstance::Role role = guard.claim();
    QTEST(int(role), "role");
    // What cannot safely go is left as it was.
    if (before == u"full folder")
        QVERIFY(QFile::exists(inside));
    // Two guards never both run: a later launch reaches this one or stops.
    SingleInstance later(path);
    // Claimed while the guard is still alive. In the "running" row both the guard and this one are
    // Secondary, since the first instance still holds the socket.
    const SingleInstance::Role laterRole = later.claim();
    // The Alone role is left out of both comparisons: its folder is missing, so there is no socket
    // through which a later launch could find it.
    if (role == SingleInstance::Role::Primary || role == SingleInstance::Role::Secondary)
        QCOMPARE(laterRole, SingleInstance::Role::Secondary);
    if (role == SingleInstance::Role::Blocked)
        QCOMPARE(laterRole, SingleInstance::Role::Blocked);
    if (role == SingleInstance::Role::Primary) {
        // A primary is reachable from now on.
        QLocalSocket probe;
        // A plain client is used here, so that it is the listening socket itself that is tried and
        // not the claim of another guard.
        probe.connectToServer(path);
        QVERIFY(probe.waitForConnected(1000));
    }
}

void TestAppShell::secondLaunchAsksForReopen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"guard.socket"_s);
    SingleInstance first(path);
    QCOMPARE(first.claim(), SingleInstance::Role::Primary);
    // Attached after the claim and before the second launch, so the count starts at zero and
    // covers just the later launches.
    QSignalSpy reopens(&first, &SingleInstance::reopenRequested);

    SingleInstance second(path);
    // The claim alone makes the request: a guard that finds itself Secondary asks the first one to
    // reopen, with no further call from here.
    QCOMPARE(second.claim(), SingleInstance::Role::Secondary);
    // Both ends live in this process, so the request arrives only once the event loop runs.
    // QTRY_COMPARE keeps it running until the signal came.
    QTRY_COMPARE(reopens.size(), 1);
    SingleInstance third(path);
    QCOMPARE(third.claim(), SingleInstance::Role::Secondary);
    // The spy keeps a running total: one request from the second launch and one from the third
    // make 2.
    QTRY_COMPARE(reopens.size(), 2);
}

void TestAppShell::onlyTheReopenLineCounts_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("reopens");
    QTest::newRow("the request") << SingleInstance::reopenRequest << 1;
    QTest::newRow("another line") << QByteArray("open /etc/passwd\n") << 0;
    // These 4096 bytes hold no newline, so they never complete a line. The receiver must give up
    // on them instead of collecting without end.
    QTest::newRow("a runaway line") << QByteArray(4096, 'x') << 0;
    // Two requests sent in one write count once, because the connection is closed after the first
    // line.
    QTest::newRow("the request, then more") << (SingleInstance::reopenRequest + "reopen\n") << 1;
}

void TestAppShell::onlyTheReopenLineCounts()
{
    QFETCH(QByteArray, sent);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"guard.socket"_s);
    SingleInstance first(path);
    QCOMPARE(first.claim(), SingleInstance::Role::Primary);
    QSignalSpy reopens(&first, &SingleInstance::reopenRequested);

    // A raw socket takes the place of a second guard, which would send the proper request and
    // nothing else.
    QLocalSocket client;
    client.connectToServer(path);
    QVERIFY(client.waitForConnected(1000));
    client.write(sent);
    // The instance hangs up after one request, or on a runaway one.
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    // Compared after the hang-up, so a count of 0 means the bytes were read and turned down, not
    // that they were still on their way.
    QTEST(int(reopens.size()), "reopens");
}

void TestAppShell::guardSocketIsTheUsers()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString path = SingleInstance::defaultSocketPath();
    // The user id in the path keeps the sockets of two users on one machine apart.
    QVERIFY(path.contains(QString::number(::getuid())));
    // The prefix is checked only when the variable is set. The slash is part of it so that a
    // runtime folder /run/user/100 does not match a path under /run/user/1000.
    if (!runtime.isEmpty())
        QVERIFY(path.startsWith(runtime + u'/'));

    QTemporaryDir dir;
    // The claim is made in a temporary folder, not at the default path, so an instance the user
    // has running is left alone.
    const QString socket = dir.filePath(u"guard.socket"_s);
    SingleInstance guard(socket);
    QCOMPARE(guard.claim(), SingleInstance::Role::Primary);
    // Holds read and write for the group and for others. The owner's bits are not in the mask, so
    // they have no effect on the check.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // A mode of 0700 leaves nothing after the mask and passes, while 0755 would leave read for
    // group and others and fail.
    QCOMPARE(QFileInfo(socket).permissions() & others, QFile::Permissions());
}

void TestAppShell::imagesRenderAtTraySizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("connected") << StatusItem::connectedImage;
    QTest::newRow("disconnected") << StatusItem::disconnectedImage;
    QTest::newRow("application") << AppImages::applicationIcon;
}

void TestAppShell::imagesRenderAtTraySizes()
{
    QFETCH(QString, name);
    const QIcon icon = AppImages::icon(name);
    QVERIFY(!icon.isNull());
    for (const int size : {16, 22, 32, 64}) {
        // QIcon::pixmap may give a smaller pixmap than was asked for, so comparing the size shows
        // that the image really exists at each size.
        const QImage image = icon.pixmap(size, size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // Drawn in the middle, clear in the corners.
        QVERIFY(qAlpha(image.pixel(size / 2, size / 2)) > 200);
        // Alpha runs from 0 to 255. At size 16 the pixel (8, 8) must be above 200, but the corner
        // must be exactly 0, or a tray would show a faint box around the image.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }
    // An unknown name gives a null icon, so a misspelt image name can be told from an image that
    // is there.
    QVERIFY(AppImages::icon(u"no-such-image"_s).isNull());
}

void TestAppShell::statusItemWithoutTray()
{
    // The offscreen platform has no tray: the item says so.
    StatusItem item(StatusItem::connectedImage);
    QCOMPARE(item.isInTray(), false);
}

void TestAppShell::windowListInOrderOfMaking()
{
    // Constructed before the other window but shown after it. The expected list has the one shown
    // first in front, so the order cannot be that of the constructors.
    QWidget second;
    second.setWindowTitle(u"second"_s);
    QWidget first;
    first.setWindowTitle(u"first"_s);
    first.show();
    second.show();
    // The popup menu and the tooltip below are top-level widgets too, which Qt lists among the
    // application's. The window list must leave them out.
    QMenu popup;
    popup.addAction(u"item"_s);
    popup.popup(QPoint(10, 10));
    QWidget tip(nullptr, Qt::ToolTip);
    tip.show();

    QCOMPARE(AppWindows::list(), (QList<QWidget *>{&first, &second}));
    QVERIFY(AppWindows::anyVisible());
    const QString description = AppWindows::description(AppWindows::list());
    QVERIFY(description.indexOf(u"\"first\""_s) < description.indexOf(u"\"second\""_s));
    // The popup and the tooltip are not hidden here, so the last check also shows that they do not
    // count as visible windows.
    first.hide();
    second.hide();
    QVERIFY(!AppWindows::anyVisible());
}

void TestAppShell::mainWindowKeepsItsMinimumSize()
{
    const SceneRegistry scenes;
    MainWindowController window(scenes);
    QCOMPARE(window.minimumSize(), QSize(MainWindowController::minimumWidth, MainWindowController::minimumHeight));
    // Equal widths mean that the window can become wider than its default but never narrower; just
    // its height may shrink.
    QCOMPARE(MainWindowController::minimumWidth, MainWindowController::defaultWidth);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Both numbers lie below the minimum, so QWidget::resize raises them: 300 by 200 becomes 480
    // by 400.
    window.resize(300, 200);
    QCOMPARE(window.size(), QSize(480, 400));
    // The content follows: the root and its bar are as wide as the window.
    QCOMPARE(window.centralWidget()->width(), 480);
}

// At its minimum, with the File menu's bar on top, the window shows the
// whole root: nothing to scroll.
void TestAppShell::mainWindowAtItsMinimumScrollsNothing()
{
    // Declared before the window so that it outlives it: locals go in reverse order, and the
    // window's menu bar refers to the delegate.
    AppDelegate delegate;
    MainWindowController window(delegate.scenes());
    // No delete is needed, since the bar becomes the window's menu bar and QMainWindow owns that.
    new AppMenuBar(delegate, window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(300, 200);
    QTRY_COMPARE(window.size(), QSize(MainWindowController::minimumWidth, MainWindowController::minimumHeight));
    auto *scroller = qobject_cast<QScrollArea *>(window.centralWidget());
    QVERIFY(scroller);
    // Makes sure the bar really takes up height. Without it the content would have more room and
    // the checks below would prove less.
    QVERIFY(window.menuWidget() && window.menuWidget()->height() > 0);
    // Layouts settle through posted events, so the heights are polled until the content is exactly
    // as tall as the visible area.
    QTRY_COMPARE(scroller->widget()->height(), scroller->viewport()->height());
    // A scroll bar with a maximum of 0 has no range, whether or not it is drawn.
    QCOMPARE(scroller->verticalScrollBar()->maximum(), 0);
    QCOMPARE(scroller->horizontalScrollBar()->maximum(), 0);
}

void TestAppShell::mainWindowClosesIntoTheTray()
{
    // Listens from before the window exists, so the count of 1 also shows that neither making nor
    // showing the window posts the closing notification.
    NotificationRecorder closings({AppNotifications::MainWindowWillClose});
    const SceneRegistry scenes;
    MainWindowController window(scenes);
    QCOMPARE(window.windowTitle(), u"ZAN Connect"_s);
    QCOMPARE(window.size(), QSize(MainWindowController::defaultWidth, MainWindowController::defaultHeight));
    QVERIFY(window.centralWidget());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // close returns true only if the close event was accepted. A window that refused the event and
    // hid itself would fail here.
    QVERIFY(window.close());
    QCOMPARE(closings.posted().size(), 1);
    QVERIFY(!window.isVisible());
    // Only hidden: it comes back as it was.
    window.show();
    QVERIFY(window.isVisible());
    QVERIFY(window.centralWidget());
}

void TestAppShell::menusAreBoundToTheDelegate()
{
    AppDelegate delegate;
    int terminations = 0;
    // Takes the place of the real termination, so that quitting adds to a counter and the test
    // process lives on.
    delegate.terminate = [&terminations] { ++terminations; };
    MainWindowController window(delegate.scenes());
    auto *bar = new AppMenuBar(delegate, window);
    QCOMPARE(window.menuBar(), bar);

    // The menu's texts are those of the shell's catalogue, in its order: the
    // menu's title, then its entries.
    const TsCatalogue shellTexts = TsCatalogue::read(shellTsPath(u"zh_CN"_s));
    QVERIFY2(shellTexts.error.isEmpty(), qPrintable(shellTexts.error));
    // One item for each menu entry in order, with {} for an entry that has no shortcut. An entry
    // added to the menu needs its item here too.
    const QStringList shortcuts{u"Ctrl+N"_s, {}, {}, {}, {}, {}, u"Ctrl+Q"_s};
    // One title and seven entries make 8 texts. Checked first because the loop below indexes the
    // sources by i + 1.
    QCOMPARE(shellTexts.sources.size(), 1 + shortcuts.size());
    QCOMPARE(bar->applicationMenu()->title(), shellTexts.sources.first());
    QStringList expected;
    for (qsizetype i = 0; i < shortcuts.size(); ++i)
        expected << shellTexts.sources[i + 1] + u'|' + shortcuts[i];

    QStringList entries;
    const auto actions = bar->applicationMenu()->actions();
    for (const QAction *action : actions) {
        // Text and shortcut are joined so that one comparison covers both; an entry without a
        // shortcut ends in a bare "|". PortableText keeps the key names the same on each platform.
        if (!action->isSeparator())
            entries << action->text() + u'|' + action->shortcut().toString(QKeySequence::PortableText);
    }
    QCOMPARE(entries, expected);
    // The expected list comes from the catalogue, so this literal guards against the catalogue and
    // the menu changing together.
    QCOMPARE(entries.constFirst(), u"&Join a ZAN…|Ctrl+N"_s);
    QStringList names;
    for (const QAction *action : actions) {
        if (!action->isSeparator())
            names << action->objectName();
    }
    // The object names do not change with the language, which makes them the handle for finding an
    // entry in code.
    QCOMPARE(names, (QStringList{u"joinZAN"_s, u"showLogFile"_s, u"logPrintModel"_s, u"getModel"_s, u"refresh"_s,
                                 u"tryConnect"_s, u"quitCheck"_s}));

    // The debug switch is in no menu, only on the window.
    QAction *secret = bar->secretDebugAction();
    QVERIFY(!actions.contains(secret));
    // findChildren searches the whole tree below the bar, so submenus are covered as well as the
    // top menu.
    const auto menus = bar->findChildren<QMenu *>();
    for (const QMenu *menu : menus)
        QVERIFY(!menu->actions().contains(secret));
    // A shortcut works only if its action belongs to some widget. As this one is in no menu,
    // adding it to the window is what keeps the keys alive.
    QVERIFY(window.actions().contains(secret));
    QCOMPARE(secret->shortcut(), AppMenuBar::secretDebugShortcut());
    window.show();
    // Qt matches shortcuts against the active window, so the keys would go nowhere before the
    // window is activated.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keySequence(&window, AppMenuBar::secretDebugShortcut());
    QVERIFY(delegate.debugSwitch());

    NotificationRecorder joins({AppNotifications::SideMenuOptionClick});
    QTest::keySequence(&window, QKeySequence(u"Ctrl+N"_s));
    QCOMPARE(joins.posted().size(), 1);
    // No link yet: the quit check ends the application at once.
    QTest::keySequence(&window, QKeySequence(u"Ctrl+Q"_s));
    QCOMPARE(terminations, 1);
}

void TestAppShell::shortcutsWorkFromEveryWindow()
{
    AppDelegate delegate;
    int terminations = 0;
    delegate.terminate = [&terminations] { ++terminations; };
    MainWindowController window(delegate.scenes());
    new AppMenuBar(delegate, window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Another window of the application in front (a services window),
    // with the main window shown and then closed into the tray.
    QWidget other;
    other.setWindowTitle(u"ZAN Connect - Services"_s);
    // The second pass repeats the checks with the main window hidden, where actions tied to that
    // window alone would no longer answer.
    for (const bool mainShown : {true, false}) {
        window.setVisible(mainShown);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Made anew in each pass, so its count starts at 0 again. The termination counter runs on
        // (0, 1, 2) and is therefore compared with its value before the keys.
        NotificationRecorder joins({AppNotifications::SideMenuOptionClick});
        const int before = terminations;
        const bool debugBefore = delegate.debugSwitch();
        QTest::keySequence(&other, QKeySequence(u"Ctrl+N"_s));
        QCOMPARE(joins.posted().size(), 1);
        QTest::keySequence(&other, AppMenuBar::secretDebugShortcut());
        // Compared with the state before the keys, since the shortcut toggles: the second pass
        // turns back what the first one switched.
        QCOMPARE(delegate.debugSwitch(), !debugBefore);
        // The one quit check: no link yet, so it ends the application at once.
        QTest::keySequence(&other, QKeySequence(u"Ctrl+Q"_s));
        QCOMPARE(terminations, before + 1);
    }
}

void TestAppShell::joinFromAnotherWindowBringsTheMainWindowForward_data()
{
    QTest::addColumn<bool>("mainClosed");
    QTest::newRow("main window behind") << false;
    QTest::newRow("main window closed into the tray") << true;
}

// Join from a services window opens the join screen in the main window:
// that window comes forward, shown again when it was closed, and the
// screen's link field has the focus, so a link can be pasted at once.
void TestAppShell::joinFromAnotherWindowBringsTheMainWindowForward()
{
    QFETCH(bool, mainClosed);
    AppDelegate delegate;
    MainWindowController window(delegate.scenes());
    new AppMenuBar(delegate, window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (mainClosed)
        QVERIFY(window.close());

    QWidget other;
    other.setWindowTitle(u"ZAN Connect - Services"_s);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Confirms the starting state of the row. If the window were already visible in the closed
    // case, the check after the shortcut would prove nothing.
    QCOMPARE(window.isVisible(), !mainClosed);

    QTest::keySequence(&other, QKeySequence(u"Ctrl+N"_s));
    QVERIFY(window.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Waits until some widget has the focus, because the next line calls through this pointer.
    QTRY_VERIFY(QApplication::focusWidget());
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), u"linkField"_s);
    // An object name need not be unique, so the field is also checked to be in this very window.
    QCOMPARE(QApplication::focusWidget()->window(), &window);
}

void TestAppShell::altInAnotherWindowLeavesTheMenuBarAlone()
{
    AppDelegate delegate;
    MainWindowController window(delegate.scenes());
    auto *bar = new AppMenuBar(delegate, window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Alt pressed and let go, then a click, in another window: the main
    // window's menu bar takes no part in that window's keys and clicks.
    QWidget other;
    other.setWindowTitle(u"ZAN Connect - Services"_s);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // A lone press and release of Alt is the gesture with which, in some styles, Qt moves the
    // keyboard into a menu bar.
    QTest::keyPress(&other, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&other, Qt::Key_Alt);
    // activeAction is the highlighted entry of the bar, and null means that the bar has not
    // entered keyboard navigation.
    QCOMPARE(bar->activeAction(), nullptr);
    // This time Alt is still down when the click arrives, which is a different path from the
    // completed tap above.
    QTest::keyPress(&other, Qt::Key_Alt, Qt::AltModifier);
    QTest::mouseClick(&other, Qt::LeftButton);
    QCOMPARE(bar->activeAction(), nullptr);

    // A window shown after that still carries the shortcuts, when it is the
    // only one shown (the main window closed into the tray).
    other.hide();
    window.hide();
    // Constructed only now, after the menu bar, so the shortcuts cannot depend on a list of
    // windows taken when the bar was made.
    QWidget later;
    later.setWindowTitle(u"ZAN Connect - Services"_s);
    later.show();
    later.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&later));
    NotificationRecorder joins({AppNotifications::SideMenuOptionClick});
    QTest::keySequence(&later, QKeySequence(u"Ctrl+N"_s));
    QCOMPARE(joins.posted().size(), 1);
}

void TestAppShell::menusSpeakChinese()
{
    // Installed before the delegate and the menu bar are built, so their texts are looked up in
    // Chinese from the start. The result is checked so that a missing catalogue fails here and not
    // as a wrong title.
    QVERIFY(
        LocalisedStrings::installTranslator(*QCoreApplication::instance(), QLocale(QLocale::Chinese, QLocale::China)));
    AppDelegate delegate;
    MainWindowController window(delegate.scenes());
    auto *bar = new AppMenuBar(delegate, window);
    // The "&" marks the mnemonic. The Chinese texts carry a Latin letter in brackets for it, as
    // their own characters cannot be typed with Alt.
    QCOMPARE(bar->applicationMenu()->title(), u"文件(&F)"_s);
    QCOMPARE(bar->applicationMenu()->actions().constFirst()->text(), u"加入 ZAN(&J)…"_s);
    QCOMPARE(bar->applicationMenu()->actions().constLast()->text(), u"退出(&Q)"_s);
    // Back to English for whatever runs next.
    LocalisedStrings::installTranslator(*QCoreApplication::instance(), QLocale(QLocale::English));
}

// This macro builds a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestAppShell)
#include "test_app_shell.moc"
