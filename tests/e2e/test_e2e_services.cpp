// The real zan-connect under a virtual X display against the real stand-in
// agent on port 7719: offered files accepted into Downloads (under a free
// name, whatever the peer calls them) or refused, offers of the same file
// id from two peers, a call answered, a call from an unknown address, a
// services window's keep-alive and close, and typing after answering. Alerts are answered with Return
// and Escape as a person would.

#include "E2ESupport.h"
#include "ProcessControl.h"
#include "VirtualDisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The titles of the file prompt and of the call alert, in English.
const QString offerTitle = u"Incoming file"_s;
const QString callTitle = u"Incoming Chat Call"_s;

// A command without "details" gives an empty object, so the lookups chained onto the result read
// as empty strings or false and fail a comparison instead of crashing.
QJsonObject detailsOf(const QJsonObject &command)
{
    return command.value(u"details"_s).toObject();
}

} // namespace

// The tests share one agent, one client, one record and one Downloads folder, and Qt Test runs the
// slots in the order declared here. Nothing is reset in between, so a test first notes the
// record's length (its mark) and, where it waits for a window, the windows already open. It then
// triggers something through control() and judges only what came after.
class TestE2EServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void acceptedOfferLandsUnderAFreeName();
    void refusedOfferSendsOnlyTheRefusal();
    void hostileNamesStayInDownloads();
    void sameFileIdFromTwoPeersIsAskedTwice();
    void callFromAnUnknownAddressRingsNothing();
    void answeredCallOpensTheWindowThatKeepsItsServicesActive();
    void typingAfterAnsweringThenJoinFromTheWindow();

private:
    // Sends one command line to the agent's standard input, where the tests make peers offer files
    // or ring.
    void control(const QByteArray &line);
    void pressKey(const QString &window, const char *key);
    // Waits for a window of that name that is not among before and answers
    // it with a key.
    void answerNewWindow(const QString &name, const QStringList &before, const char *key);
    // The services window shown that was not among `before`, once it shows
    // (waiting up to 10 s); empty when none came.
    QString newServicesWindow(const QStringList &before);
    // A mark is an index into the list that recordedCommands() returns. It stays valid because the
    // agent keeps adding to the same record for the whole run.
    QList<QJsonObject> commandsSince(qsizetype mark, const QString &command);
    QList<QJsonObject> serviceCommandsSince(qsizetype mark, const QString &command);
    QStringList filesOutsideDownloads() const;

    // Has to stay above m_screen, whose initialiser reads its path. Members are destroyed in
    // reverse order, so the directory is removed only after the display and both processes are
    // gone.
    QTemporaryDir m_dir;
    VirtualDisplay m_screen{m_dir.path()};
    QString m_record;
    QString m_downloads;
    QProcess m_agent;
    QProcess m_app;
};

void TestE2EServices::initTestCase()
{
    QCoreApplication::setApplicationName(u"ZAN Connect"_s);
    const QString missing = missingForDisplayTest({u"Xvfb"_s, u"xdotool"_s});
    QVERIFY2(missing.isEmpty(), qPrintable(missing + u" is needed"_s));
    // The port is fixed: with another program already on it, the client could talk to that one and
    // m_record would tell nothing about the test.
    QVERIFY2(!agentListening(), "port 7719 is taken");

    QVERIFY(m_screen.start());

    // Worked out in the test's own process and later compared with the paths the client sends, so
    // both processes must resolve the same folder. It has no trailing slash; the tests add one.
    m_downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QVERIFY(QDir().mkpath(m_downloads));
    m_record = m_dir.filePath(u"client.jsonl"_s);
    // Unlike the other end-to-end tests, this one leaves out "--no-control", because control()
    // needs the agent to take commands while it runs.
    QVERIFY(startStandInAgent(m_agent, {u"--speed"_s, u"20"_s, u"--record"_s, m_record}));

    m_screen.startProgram(m_app, u"zan-connect"_s);
    QVERIFY(m_app.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen.visibleWindows(u"ZAN Connect"_s).isEmpty(), 15000);
    // The services model has arrived once the client has had time to connect.
    QTRY_VERIFY_WITH_TIMEOUT(!recordedCommands(m_record).isEmpty(), 10000);
    QTest::qWait(500);
}

void TestE2EServices::cleanupTestCase()
{
    stopProcess(m_app);
    stopProcess(m_agent);
}

void TestE2EServices::control(const QByteArray &line)
{
    // The newline ends the command; without it the agent could not tell that the line is complete.
    m_agent.write(line + '\n');
    QVERIFY(m_agent.waitForBytesWritten(2000));
}

// Focus and key go in one xdotool call: "--sync" holds the key back until the window has the
// focus, otherwise it could reach another window. The key is an xdotool name such as "Return" or
// "ctrl+w".
void TestE2EServices::pressKey(const QString &window, const char *key)
{
    bool ok = false;
    m_screen.xdotool({u"windowfocus"_s, u"--sync"_s, window, u"key"_s, QString::fromLatin1(key)}, &ok);
    QVERIFY(ok);
}

// Take `before` ahead of the command that raises the alert. If the alert is already in that list
// it never counts as new, and the wait runs out after 10 s. A check that fails in here marks the
// test as failed but returns only from this helper, not from the test that called it.
void TestE2EServices::answerNewWindow(const QString &name, const QStringList &before, const char *key)
{
    QString window;
    const auto appeared = [&] {
        for (const QString &id : m_screen.visibleWindows(name)) {
            if (!before.contains(id))
                window = id;
        }
        return !window.isEmpty();
    };
    QVERIFY2(QTest::qWaitFor(appeared, 10000), "no alert came");
    pressKey(window, key);
    // Waiting until the alert is gone keeps it out of the window list that the next offer or call
    // starts from.
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen.visibleWindows(name).contains(window), 10000);
}

// The result of the wait is dropped on purpose: a timeout shows as an empty id, which the callers
// check with a message of their own.
QString TestE2EServices::newServicesWindow(const QStringList &before)
{
    QString opened;
    (void)QTest::qWaitFor(
        [&] {
            for (const QString &id : m_screen.visibleWindows(u"ZAN Connect - Services"_s)) {
                if (!before.contains(id))
                    opened = id;
            }
            return !opened.isEmpty();
        },
        10000);
    return opened;
}

// Reads the record anew on each call, so it can be polled inside a QTRY macro. A mark equal to the
// record's length gives an empty list until something new is written.
QList<QJsonObject> TestE2EServices::commandsSince(qsizetype mark, const QString &command)
{
    QList<QJsonObject> found;
    const QList<QJsonObject> all = recordedCommands(m_record);
    for (qsizetype i = mark; i < all.size(); ++i) {
        if (all[i].value(u"name"_s).toString() == command)
            found << all[i];
    }
    return found;
}

// Service commands are nested: the outer name is "service-command", while the actual one, such as
// "file-receive" or "answer", is in details.command with its arguments in details.params.
QList<QJsonObject> TestE2EServices::serviceCommandsSince(qsizetype mark, const QString &command)
{
    QList<QJsonObject> found;
    for (const QJsonObject &c : commandsSince(mark, u"service-command"_s)) {
        if (detailsOf(c).value(u"command"_s).toString() == command)
            found << c;
    }
    return found;
}

QStringList TestE2EServices::filesOutsideDownloads() const
{
    QStringList files;
    // Hidden files are included so that a stray dotfile counts too. Only paths are collected, so a
    // change to the content of an existing file does not show.
    QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The added slash matters: without it a sibling folder whose name merely starts like the
        // Downloads folder would be taken for it.
        if (!path.startsWith(m_downloads + u'/'))
            files << path;
    }
    // Directory iteration has no fixed order; sorting lets two lists be compared directly.
    files.sort();
    return files;
}

void TestE2EServices::acceptedOfferLandsUnderAFreeName()
{
    // An empty file occupies the offered name. Its size must still be 0 at the end, which shows
    // that the 3000 offered bytes went to the other file.
    QFile taken(m_downloads + u"/notes.txt"_s);
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    const qsizetype mark = recordedCommands(m_record).size();
    const QStringList windows = m_screen.visibleWindows(offerTitle);
    control(R"({"cmd":"offer","peer":"p-anna","name":"notes.txt","size":3000})");
    answerNewWindow(offerTitle, windows, "Return");

    QTRY_COMPARE_WITH_TIMEOUT(serviceCommandsSince(mark, u"file-receive"_s).size(), 1, 10000);
    const QString target = m_downloads + u"/(1) notes.txt"_s;
    const QJsonObject params =
        detailsOf(serviceCommandsSince(mark, u"file-receive"_s).first()).value(u"params"_s).toObject();
    QCOMPARE(params.value(u"file"_s).toString(), target);
    // The flag travels as the string "true", not as a JSON boolean; toString() on a boolean would
    // give an empty string and fail here.
    QCOMPARE(params.value(u"accept"_s).toString(), u"true"_s);
    QVERIFY(params.contains(u"user"_s));

    // "service-active" true for that peer came before the acceptance.
    const QList<QJsonObject> all = recordedCommands(m_record);
    // Both keep the index of the first match, with -1 for none. The one check below also covers a
    // missing "file-receive": with active 5 and receive -1, 5 < -1 is false.
    qsizetype active = -1;
    qsizetype receive = -1;
    for (qsizetype i = mark; i < all.size(); ++i) {
        const QJsonObject details = detailsOf(all[i]);
        if (active < 0 && all[i].value(u"name"_s) == u"service-active"_s && details.value(u"active"_s).toBool()
            && details.value(u"address"_s) == u"10.20.0.11"_s)
            active = i;
        if (receive < 0 && details.value(u"command"_s) == u"file-receive"_s)
            receive = i;
    }
    QVERIFY(active >= 0 && active < receive);
    // The agent fills the file the client made.
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(target).size(), 3000, 15000);
    QCOMPARE(QFileInfo(m_downloads + u"/notes.txt"_s).size(), 0);
}

void TestE2EServices::refusedOfferSendsOnlyTheRefusal()
{
    const qsizetype mark = recordedCommands(m_record).size();
    const QStringList before = QDir(m_downloads).entryList(QDir::Files);
    const QStringList windows = m_screen.visibleWindows(offerTitle);
    control(R"({"cmd":"offer","peer":"p-ben","name":"plans.pdf","size":250000,"id":"refused-1"})");
    answerNewWindow(offerTitle, windows, "Escape");
    QTRY_COMPARE_WITH_TIMEOUT(serviceCommandsSince(mark, u"file-receive"_s).size(), 1, 10000);
    const QJsonObject params =
        detailsOf(serviceCommandsSince(mark, u"file-receive"_s).first()).value(u"params"_s).toObject();
    // Compares the whole object, so a refusal that also carried "file" or "user", as an acceptance
    // does, would fail.
    QCOMPARE(params, (QJsonObject{{u"file-id"_s, u"refused-1"_s}, {u"accept"_s, u"false"_s}}));
    QCOMPARE(QDir(m_downloads).entryList(QDir::Files), before);
}

void TestE2EServices::hostileNamesStayInDownloads()
{
    const QStringList outside = filesOutsideDownloads();
    struct Case
    {
        const char *name;
        const char *lands;
    };
    const Case cases[] = {{"../../.bashrc", "bashrc"},
                          {"/etc/cron.d/evil", "evil"},
                          {"a\\u0007b\\nc.txt", "abc.txt"},
                          {"..", "download"}};
    int n = 0;
    for (const Case &c : cases) {
        const qsizetype mark = recordedCommands(m_record).size();
        const QStringList windows = m_screen.visibleWindows(offerTitle);
        // "name" is a harmless "x" and the name under test goes in "filename". The ids run from
        // hostile-1 to hostile-4, so no offer repeats an earlier one.
        control(QByteArray(R"({"cmd":"offer","peer":"p-kim","name":"x","size":0,"id":"hostile-)")
                + QByteArray::number(++n) + R"(","filename":")" + c.name + R"("})");
        answerNewWindow(offerTitle, windows, "Return");
        QTRY_COMPARE_WITH_TIMEOUT(serviceCommandsSince(mark, u"file-receive"_s).size(), 1, 10000);
        const QJsonObject params =
            detailsOf(serviceCommandsSince(mark, u"file-receive"_s).first()).value(u"params"_s).toObject();
        QCOMPARE(params.value(u"file"_s).toString(), m_downloads + u'/' + QString::fromUtf8(c.lands));
        QVERIFY(QFileInfo(params.value(u"file"_s).toString()).isFile());
    }
    QCOMPARE(filesOutsideDownloads(), outside);
}

// The first offer is fully answered before the second comes. That a second prompt appears at all
// shows that the id alone does not mark an offer as already handled; the addresses then show that
// each refusal went to its own peer.
void TestE2EServices::sameFileIdFromTwoPeersIsAskedTwice()
{
    const qsizetype mark = recordedCommands(m_record).size();
    QStringList windows = m_screen.visibleWindows(offerTitle);
    control(R"({"cmd":"offer","peer":"p-anna","name":"same.txt","size":10,"id":"shared-id"})");
    answerNewWindow(offerTitle, windows, "Escape");
    windows = m_screen.visibleWindows(offerTitle);
    control(R"({"cmd":"offer","peer":"p-ben","name":"same.txt","size":10,"id":"shared-id"})");
    answerNewWindow(offerTitle, windows, "Escape");
    QTRY_COMPARE_WITH_TIMEOUT(serviceCommandsSince(mark, u"file-receive"_s).size(), 2, 10000);
    const QList<QJsonObject> refusals = serviceCommandsSince(mark, u"file-receive"_s);
    QCOMPARE(detailsOf(refusals[0]).value(u"address"_s).toString(), u"10.20.0.11"_s);
    QCOMPARE(detailsOf(refusals[1]).value(u"address"_s).toString(), u"10.20.0.12"_s);
}

void TestE2EServices::callFromAnUnknownAddressRingsNothing()
{
    const qsizetype mark = recordedCommands(m_record).size();
    // In a raw string the \n\n stays as backslashes and letters, so the command is still a single
    // line, ended by the newline that control() adds.
    control(
        R"(raw {"type":"event","name":"service","details":{"address":"10.99.0.1","service":"2","command":"call"}}\n\n)");
    // Something the client answers, to know the event was handled.
    control("services");
    // Nothing is expected to happen, so there is nothing to poll for, and a fixed wait gives a
    // wrong alert time to show. No "hangup" may be sent either: the call is ignored, not declined.
    QTest::qWait(1500);
    QCOMPARE(m_screen.visibleWindows(callTitle), QStringList());
    QVERIFY(serviceCommandsSince(mark, u"answer"_s).isEmpty());
    QVERIFY(serviceCommandsSince(mark, u"hangup"_s).isEmpty());
}

void TestE2EServices::answeredCallOpensTheWindowThatKeepsItsServicesActive()
{
    const qsizetype mark = recordedCommands(m_record).size();
    const QStringList windows = m_screen.visibleWindows(callTitle);
    const QStringList servicesBefore = m_screen.visibleWindows(u"ZAN Connect - Services"_s);
    // A peer without a window yet.
    control("ring p-dee");
    answerNewWindow(callTitle, windows, "Return");
    QTRY_COMPARE_WITH_TIMEOUT(serviceCommandsSince(mark, u"answer"_s).size(), 1, 10000);
    QVERIFY(
        detailsOf(serviceCommandsSince(mark, u"answer"_s).first()).value(u"params"_s).toObject().contains(u"user"_s));
    const QString opened = newServicesWindow(servicesBefore);
    QVERIFY2(!opened.isEmpty(), "no services window opened");

    // Counts the "service-active" commands for p-dee's address with the given flag; each
    // comparison adds 1 or 0. A command without "active" counts as false.
    const auto activeFor = [this](qsizetype from, bool active) {
        int n = 0;
        for (const QJsonObject &c : commandsSince(from, u"service-active"_s)) {
            const QJsonObject details = detailsOf(c);
            n += details.value(u"address"_s) == u"10.20.0.14"_s && details.value(u"active"_s).toBool() == active;
        }
        return n;
    };
    QTRY_COMPARE_WITH_TIMEOUT(activeFor(mark, true), 1, 5000);
    // The keep-alive: one more every 15 s while the window is open.
    QTRY_COMPARE_WITH_TIMEOUT(activeFor(mark, true), 2, 17000);

    // Closed with the usual key: "service-active" false, twice.
    pressKey(opened, "ctrl+w");
    // The count starts at the same mark, so it also proves that no false was sent earlier, while
    // the window was open.
    QTRY_COMPARE_WITH_TIMEOUT(activeFor(mark, false), 2, 10000);
    QCOMPARE(m_screen.visibleWindows(u"ZAN Connect - Services"_s), servicesBefore);
}

// Return answers the call; the chat's input, enabled once the call is on,
// has the focus, so what the user types next and sends with Return reaches
// the agent. Then Join from that window brings the main window forward.
void TestE2EServices::typingAfterAnsweringThenJoinFromTheWindow()
{
    const qsizetype mark = recordedCommands(m_record).size();
    const QStringList windows = m_screen.visibleWindows(callTitle);
    const QStringList servicesBefore = m_screen.visibleWindows(u"ZAN Connect - Services"_s);
    control("ring p-eli");
    answerNewWindow(callTitle, windows, "Return");
    QTRY_COMPARE_WITH_TIMEOUT(serviceCommandsSince(mark, u"answer"_s).size(), 1, 10000);
    const QString opened = newServicesWindow(servicesBefore);
    QVERIFY2(!opened.isEmpty(), "no services window opened");
    // The call is on once the peer has said hello.
    QTest::qWait(1000);

    bool ok = false;
    // The text has 5 + 1 + 5 = 11 characters, the length looked for in the record below. A lost
    // keystroke would give another number and the wait would time out.
    m_screen.xdotool({u"windowfocus"_s, u"--sync"_s, opened, u"type"_s, u"--delay"_s, u"20"_s, u"hello there"_s}, &ok);
    QVERIFY(ok);
    pressKey(opened, "Return");
    const auto sentText = [&] {
        for (const QJsonObject &c : serviceCommandsSince(mark, u"text"_s)) {
            // The record keeps a chat text's length only.
            if (detailsOf(c).value(u"params"_s).toObject().value(u"message"_s).toString() == u"<11 chars>"_s)
                return true;
        }
        return false;
    };
    QVERIFY2(QTest::qWaitFor(sentText, 10000), "the typed text was not sent");

    // Join from the services window brings the main window forward, where
    // the join screen opens.
    const QStringList main = m_screen.visibleWindows(u"ZAN Connect"_s);
    // The services window is still open here, so a count of 1 relies on visibleWindows() matching
    // the whole title and not just its beginning.
    QCOMPARE(main.size(), 1);
    pressKey(opened, "ctrl+n");
    const auto mainFocused = [&] {
        const QString focused = m_screen.xdotool({u"getwindowfocus"_s});
        // xdotool prints the focused window in decimal, while the listed ids are read as
        // hexadecimal, so the numbers are compared and not the strings: 4194311 and 0x400007 are
        // the same window.
        return focused.toULongLong() == main.first().toULongLong(nullptr, 16);
    };
    QVERIFY2(QTest::qWaitFor(mainFocused, 10000), "the main window did not come forward");
    pressKey(opened, "ctrl+w");
    QTRY_COMPARE_WITH_TIMEOUT(m_screen.visibleWindows(u"ZAN Connect - Services"_s), servicesBefore, 10000);
}

// No GUI application is needed in this process: the windows belong to the client, which runs as a
// process of its own.
QTEST_GUILESS_MAIN(TestE2EServices)
#include "test_e2e_services.moc"
