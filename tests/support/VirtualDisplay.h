#pragma once
// A virtual X display (Xvfb) of a test's own, with a window manager when
// asked, and what the end-to-end tests do there: run a tool on it (xdotool,
// xwininfo), look at its screen (zan-screen-grab) and find colours on it.

#include "E2ESupport.h"
#include "ProcessControl.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <QTest>

class VirtualDisplay
{
public:
    // Screenshots go into workDir.
    explicit VirtualDisplay(QString workDir)
        : m_workDir(std::move(workDir))
    {
    }
    ~VirtualDisplay()
    {
        stopProcess(m_windowManager);
        stopProcess(m_xvfb);
    }
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // Starts Xvfb on a free display number, which it names itself.
    bool start(const QString &screen = QStringLiteral("1280x900x24"))
    {
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_xvfb.waitForStarted())
            return false;
        if (!QTest::qWaitFor([this] { return m_xvfb.canReadLine() || m_xvfb.state() != QProcess::Running; }, 10000))
            return false;
        const QByteArray number = m_xvfb.readLine().trimmed();
        if (number.isEmpty())
            return false;
        m_name = u':' + QString::fromLatin1(number);
        return true;
    }

    QString name() const { return m_name; }

    // Starts a window manager (openbox or fluxbox) on the display and waits
    // until it manages the screen: windows then get frames and title bars as
    // on a desktop, and the manager places and focuses them. The manager's
    // own settings go into the work folder.
    bool startWindowManager(const QString &manager = QStringLiteral("openbox"))
    {
        QProcessEnvironment environment = this->environment();
        environment.insert(QStringLiteral("HOME"), m_workDir);
        m_windowManager.setProcessEnvironment(environment);
        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList arguments = manager == QLatin1StringView("openbox")
                                          ? QStringList{QStringLiteral("--sm-disable")}
                                          : QStringList{};
        m_windowManager.start(manager, arguments);
        if (!m_windowManager.waitForStarted())
            return false;
        // A loaded machine (the sanitizer build compiling beside the tests)
        // can take its time; a manager that has ended will not come.
        bool managing = false;
        (void)QTest::qWaitFor(
            [this, &managing] {
                managing = run({QStringLiteral("xprop"), QStringLiteral("-root"),
                                QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                               .contains(QStringLiteral("window id"));
                return managing || m_windowManager.state() != QProcess::Running;
            },
            30000);
        return managing;
    }

    // The test's environment with DISPLAY naming this display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_name);
        return environment;
    }

    // Starts a program of ours (zan-connect) on the display, in English, its
    // output passed on to the test's.
    // `extra` adds to or overrides that environment (QT_SCALE_FACTOR...).
    void startProgram(QProcess &program, const QString &name, const QStringList &arguments = {},
                      const QProcessEnvironment &extra = {}) const
    {
        QProcessEnvironment environment = this->environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        environment.insert(extra);
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(binary(name), arguments);
    }

    // Runs a tool on the display; gives its standard output, trimmed. ok:
    // whether it ended normally with code 0.
    QString run(const QStringList &arguments, bool *ok = nullptr) const
    {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(arguments.first(), arguments.mid(1));
        const bool done = tool.waitForFinished(15000) && tool.exitStatus() == QProcess::NormalExit
                          && tool.exitCode() == 0;
        if (ok)
            *ok = done;
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    // The mapped windows of zan-connect whose title is exactly `title`, from
    // the display's window tree.
    QStringList visibleWindows(const QString &title) const
    {
        const QString marker = QStringLiteral(" \"") + title + QStringLiteral("\": (\"zan-connect\"");
        QStringList ids;
        const QStringList tree = run({QStringLiteral("xwininfo"), QStringLiteral("-root"), QStringLiteral("-tree")})
                                     .split(QLatin1Char('\n'));
        for (const QString &line : tree) {
            if (!line.contains(marker))
                continue;
            const QString id = line.trimmed().section(QLatin1Char(' '), 0, 0);
            if (run({QStringLiteral("xwininfo"), QStringLiteral("-id"), id}).contains(QStringLiteral("IsViewable")))
                ids << id;
        }
        return ids;
    }

    // xdotool with these arguments.
    QString xdotool(const QStringList &arguments, bool *ok = nullptr) const
    {
        return run(QStringList{QStringLiteral("xdotool")} + arguments, ok);
    }

    // What the screen shows now.
    QImage grab() const
    {
        const QString path = m_workDir + QStringLiteral("/screen.png");
        QFile::remove(path);
        run({binary(QStringLiteral("zan-screen-grab")), path});
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    // A window's place on the screen (xdotool getwindowgeometry).
    QRect geometry(const QString &window) const
    {
        QRect rect;
        const QStringList lines =
            xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).split(u'\n');
        for (const QString &line : lines) {
            const QString key = line.section(u'=', 0, 0);
            const int value = line.section(u'=', 1).toInt();
            if (key == QLatin1StringView("X"))
                rect.moveLeft(value);
            else if (key == QLatin1StringView("Y"))
                rect.moveTop(value);
            else if (key == QLatin1StringView("WIDTH"))
                rect.setWidth(value);
            else if (key == QLatin1StringView("HEIGHT"))
                rect.setHeight(value);
        }
        return rect;
    }

    // A window's place on the screen as the X server has it (xwininfo).
    QRect absoluteGeometry(const QString &window) const
    {
        QRect rect;
        const QStringList lines = run({QStringLiteral("xwininfo"), QStringLiteral("-id"), window}).split(u'\n');
        for (const QString &line : lines) {
            const QString key = line.section(u':', 0, 0).trimmed();
            const int value = line.section(u':', 1).trimmed().toInt();
            if (key == QLatin1StringView("Absolute upper-left X"))
                rect.moveLeft(value);
            else if (key == QLatin1StringView("Absolute upper-left Y"))
                rect.moveTop(value);
            else if (key == QLatin1StringView("Width"))
                rect.setWidth(value);
            else if (key == QLatin1StringView("Height"))
                rect.setHeight(value);
        }
        return rect;
    }

    // A window with the frame the window manager drew around it: its
    // ancestor that is a child of the root window.
    QRect frameGeometry(const QString &window) const
    {
        QString top = window;
        for (int depth = 0; depth < 8; ++depth) {
            const QString tree = run(
                {QStringLiteral("xwininfo"), QStringLiteral("-children"), QStringLiteral("-id"), top});
            const qsizetype at = tree.indexOf(QLatin1StringView("Parent window id: "));
            if (at < 0)
                break;
            const QString parentLine = tree.mid(at).section(u'\n', 0, 0);
            if (parentLine.contains(QLatin1StringView("(the root window)")))
                break;
            top = parentLine.section(u' ', 3, 3);
        }
        return absoluteGeometry(top).united(absoluteGeometry(window));
    }

    // The screen less the window manager's panels (_NET_WORKAREA).
    QRect workArea() const
    {
        const QString line = run({QStringLiteral("xprop"), QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
        const QStringList numbers = line.section(u'=', 1).split(u',');
        if (numbers.size() < 4)
            return {};
        return QRect(numbers[0].trimmed().toInt(), numbers[1].trimmed().toInt(), numbers[2].trimmed().toInt(),
                     numbers[3].trimmed().toInt());
    }

    // Clicks the left button at a point of the screen.
    void click(const QPoint &at) const
    {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                 QStringLiteral("1")});
    }

private:
    QString m_workDir;
    QString m_name;
    QProcess m_xvfb;
    QProcess m_windowManager;
};

// The pixels of exactly this colour inside area (the whole image when area
// is empty): how many, and the smallest rectangle holding them.
struct ColourFound
{
    int count = 0;
    QRect bounds;
};

inline ColourFound findColour(const QImage &image, const QColor &colour, QRect area = {})
{
    area = area.isEmpty() ? image.rect() : area.intersected(image.rect());
    const QRgb wanted = colour.rgb() | 0xff000000;
    ColourFound found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((line[x] | 0xff000000) != wanted)
                continue;
            ++found.count;
            found.bounds = found.bounds.united(QRect(x, y, 1, 1));
        }
    }
    return found;
}

inline int pixelsOf(const QImage &image, const QColor &colour, const QRect &area = {})
{
    return findColour(image, colour, area).count;
}
