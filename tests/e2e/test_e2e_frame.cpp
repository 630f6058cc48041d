// The main window's frame of the real zan-connect in a real X display (Xvfb)
// against the stand-in agent on port 7719, clicked as a person would: the
// 60-point top bar across the window; the power button, clicked, sends one
// "set-power" (a second click while the answer is awaited sends nothing) and
// follows the agent's answer, off and on again, with the power-off view over
// the list meanwhile; the update banner the agent's upgrade brings, whose
// notes button opens the release notes that the agent serves over HTTP.

#include "E2ESupport.h"
#include "ProcessControl.h"
#include "VirtualDisplay.h"

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Colours of the frame, as the application paints them.
const QColor topDivider(127, 127, 127);      // the bar's top line
const QColor bottomDivider(190, 190, 190);   // the bar's bottom line
const QColor menuStrokes(0x5a, 0x5a, 0x5a);  // "main-menu"
const QColor powerOnGreen(0x3f, 0xc0, 0x2d); // "power-on"
const QColor powerOffGrey(0x8c, 0x8c, 0x8c); // "power-off"
const QColor connectedZan(0x2e, 0xaa, 0x4f); // a connected ZAN's status image in the list
const QColor bannerBackground(10, 31, 68);
const QColor buttonBlue(106, 162, 210);
const QColor notesHeading(0xe4, 0xf2, 0xe7); // the band behind the notes' heading

// The rows of the image that are this colour from one side of `area` to the other.
QList<int> fullRows(const QImage &image, const QColor &colour, const QRect &area)
{
    QList<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (pixelsOf(image, colour, QRect(area.left(), y, area.width(), 1)) == area.width())
            rows << y;
    }
    return rows;
}

// The first run of neighbouring columns holding the colour inside area.
QRect firstColumnRun(const QImage &image, const QColor &colour, const QRect &area)
{
    QRect run;
    for (int x = area.left(); x <= area.right(); ++x) {
        const ColourFound column = findColour(image, colour, QRect(x, area.top(), 1, area.height()));
        if (column.count == 0) {
            if (!run.isNull())
                break;
            continue;
        }
        run = run.united(column.bounds);
    }
    return run;
}

} // namespace

class TestE2EFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void topBarSpansTheWindow();
    void powerButtonFollowsTheAgentsAnswer();
    void releaseNotesComeFromTheAgent();

private:
    QList<QJsonObject> setPowerCommands() const;
    // Waits until the power button's place shows (or stops showing) the colour.
    bool waitForButtonColour(const QColor &colour, bool present, int timeoutMs);
    bool waitForColour(const QColor &colour, bool present, int timeoutMs);
    void readAgentLog();
    void moveMouseAway();

    QTemporaryDir m_dir;
    VirtualDisplay m_screen{m_dir.path()};
    QProcess m_agent;
    QProcess m_app;
    QString m_record;
    QString m_agentLog;
    QString m_window;
    QRect m_frame;  // the window on the screen
    QRect m_topBar; // the 60-point bar, found on the screen
    QRect m_powerButton;
};

void TestE2EFrame::initTestCase()
{
    const QString missing = missingForDisplayTest({u"Xvfb"_s, u"xdotool"_s});
    QVERIFY2(missing.isEmpty(), qPrintable(missing + u" is needed"_s));
    QVERIFY2(!agentListening(), "port 7719 is taken");
    QVERIFY(m_screen.start());

    m_record = m_dir.filePath(u"client.jsonl"_s);
    connect(&m_agent, &QProcess::readyReadStandardError, this, &TestE2EFrame::readAgentLog);
    m_agent.start(binary(u"zan-agent-sim"_s), {u"--speed"_s, u"2"_s, u"--no-control"_s, u"--record"_s, m_record,
                                               u"--notes-port"_s, u"0"_s, u"--upgrade"_s});
    QVERIFY(m_agent.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(agentListening(), 10000);

    m_screen.startProgram(m_app, u"zan-connect"_s);
    QVERIFY(m_app.waitForStarted());

    bool ok = false;
    m_window = m_screen.xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"^ZAN Connect$"_s}, &ok)
                   .section(u'\n', 0, 0);
    QVERIFY2(ok && !m_window.isEmpty(), "the main window did not show");
    m_frame = m_screen.geometry(m_window);
    QVERIFY(m_frame.width() > 300 && m_frame.height() > 300);
    // The model and the version reply have arrived: a connected ZAN is listed.
    QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(m_screen.grab(), connectedZan, m_frame) > 20, 15000);
}

void TestE2EFrame::cleanupTestCase()
{
    stopProcess(m_app);
    stopProcess(m_agent);
}

void TestE2EFrame::readAgentLog()
{
    const QByteArray bytes = m_agent.readAllStandardError();
    m_agentLog += QString::fromUtf8(bytes);
    fputs(bytes.constData(), stderr);
}

QList<QJsonObject> TestE2EFrame::setPowerCommands() const
{
    QList<QJsonObject> found;
    for (const QJsonObject &command : recordedCommands(m_record)) {
        if (command.value(u"name"_s).toString() == u"set-power"_s)
            found << command;
    }
    return found;
}

bool TestE2EFrame::waitForColour(const QColor &colour, bool present, int timeoutMs)
{
    return QTest::qWaitFor([&] { return (pixelsOf(m_screen.grab(), colour, m_frame) > 20) == present; }, timeoutMs);
}

bool TestE2EFrame::waitForButtonColour(const QColor &colour, bool present, int timeoutMs)
{
    return QTest::qWaitFor([&] { return (pixelsOf(m_screen.grab(), colour, m_powerButton) > 20) == present; },
                           timeoutMs);
}

void TestE2EFrame::moveMouseAway()
{
    // Over the button the image is always "power-off": look at it from elsewhere.
    m_screen.xdotool({u"mousemove"_s, QString::number(m_frame.left() + m_frame.width() / 2),
                      QString::number(m_frame.bottom() - 150)});
}

void TestE2EFrame::topBarSpansTheWindow()
{
    const QImage screen = m_screen.grab();
    // The top divider and, 59 points below it, the bottom one, each across
    // the whole window: the bar is 60 high and as wide as the window.
    const QList<int> tops = fullRows(screen, topDivider, m_frame);
    const QList<int> bottoms = fullRows(screen, bottomDivider, m_frame);
    int barTop = -1;
    for (int top : tops) {
        if (bottoms.contains(top + 59)) {
            barTop = top;
            break;
        }
    }
    QVERIFY2(barTop >= m_frame.top(), "no 60-point bar across the window");
    QVERIFY2(barTop - m_frame.top() < 60, "the bar is not at the top of the window");
    m_topBar = QRect(m_frame.left(), barTop, m_frame.width(), 60);

    // The power button, in the bar's right 60 points, shows "power-on".
    const ColourFound green = findColour(screen, powerOnGreen, m_topBar);
    QVERIFY2(green.count > 200, "the power button does not show power-on");
    QVERIFY(green.bounds.left() >= m_topBar.right() - 60);
    QVERIFY(green.bounds.width() <= 40 && green.bounds.height() <= 40);
    m_powerButton = QRect(green.bounds.center() - QPoint(20, 20), QSize(40, 40));
    // The side-menu button, its three strokes centred in the bar's left 60 points.
    const ColourFound menu = findColour(screen, menuStrokes, QRect(m_topBar.topLeft(), QSize(60, 60)));
    QVERIFY2(menu.count > 60, "no side-menu button");
    QVERIFY(qAbs(menu.bounds.center().x() - (m_topBar.left() + 30)) <= 2);
    QVERIFY(qAbs(menu.bounds.center().y() - (m_topBar.top() + 30)) <= 2);
}

void TestE2EFrame::powerButtonFollowsTheAgentsAnswer()
{
    QVERIFY2(!m_powerButton.isNull(), "the top bar was not found");
    QCOMPARE(setPowerCommands().size(), 0);

    // Clicked: one "set-power" off; a second click while the agent's answer
    // is awaited finds the button disabled.
    m_screen.click(m_powerButton.center());
    QTest::qWait(150);
    m_screen.click(m_powerButton.center());
    moveMouseAway();
    QTRY_COMPARE_WITH_TIMEOUT(setPowerCommands().size(), 1, 5000);
    QCOMPARE(setPowerCommands().first().value(u"details"_s).toObject(), (QJsonObject{{u"power"_s, u"off"_s}}));

    // The agent switches off: the power-off view covers the list and the
    // button shows "power-off".
    QVERIFY2(waitForColour(connectedZan, false, 10000), "the list is not covered");
    QVERIFY2(waitForButtonColour(powerOnGreen, false, 10000), "the button still shows power-on");
    QVERIFY(waitForButtonColour(powerOffGrey, true, 5000));
    QCOMPARE(setPowerCommands().size(), 1);

    // Clicked again once the power is off: "set-power" on, and the button
    // and the list come back when the agent is on again.
    m_screen.click(m_powerButton.center());
    moveMouseAway();
    QTRY_COMPARE_WITH_TIMEOUT(setPowerCommands().size(), 2, 5000);
    QCOMPARE(setPowerCommands().last().value(u"details"_s).toObject(), (QJsonObject{{u"power"_s, u"on"_s}}));
    QVERIFY2(waitForButtonColour(powerOnGreen, true, 15000), "the button does not show power-on again");
    QVERIFY2(waitForColour(connectedZan, true, 10000), "the list did not come back");
    QCOMPARE(setPowerCommands().size(), 2);
}

void TestE2EFrame::releaseNotesComeFromTheAgent()
{
    // The banner of the offered upgrade, and in it the notes button: the
    // first blue button from the left.
    QImage screen;
    ColourFound banner;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     screen = m_screen.grab();
                     banner = findColour(screen, bannerBackground, m_frame);
                     return banner.count > 20000;
                 },
                 15000),
             "no update banner");
    const QRect notesButton = firstColumnRun(screen, buttonBlue, banner.bounds);
    QVERIFY2(notesButton.width() >= 20 && notesButton.width() <= 30, "no notes button in the banner");

    static const QRegularExpression served(u"release notes on (http://127\\.0\\.0\\.1:\\d+)/"_s);
    const QString base = served.match(m_agentLog).captured(1);
    QVERIFY2(!base.isEmpty(), "the agent does not serve its notes");
    QVERIFY(!m_agentLog.contains(u"notes: GET"_s));

    m_screen.click(notesButton.center());
    QTRY_VERIFY_WITH_TIMEOUT(m_agentLog.contains(u"notes: GET /release-notes/1.5.0/en HTTP/1.1 → 200"_s), 10000);
    // The popover shows the page, above the button.
    ColourFound heading;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     heading = findColour(m_screen.grab(), notesHeading);
                     return heading.count > 200;
                 },
                 10000),
             "the notes do not show");
    QVERIFY(heading.bounds.bottom() < notesButton.top());

    // Escape closes it.
    m_screen.xdotool({u"key"_s, u"Escape"_s});
    QTRY_COMPARE_WITH_TIMEOUT(pixelsOf(m_screen.grab(), notesHeading), 0, 5000);
}

QTEST_GUILESS_MAIN(TestE2EFrame)
#include "test_e2e_frame.moc"
