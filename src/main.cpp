// ZAN Connect: the desktop face of the local ZAN agent.

#include "platform/SystemLog.h"
#include "core/Logger.h"
#include "core/texts/Translations.h"
#include "widgets/AppImages.h"
#include "widgets/style/AppFonts.h"
#include "app/AppDelegate.h"
#include "app/AppMenuBar.h"
#include "app/AppWindows.h"
#include "app/MainWindowController.h"
#include "app/SingleInstance.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto ignored = ::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the run through the normal quit path, so that the
// link closes its connection as on any other quit.
void quitOnTerminationSignals(QApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const auto ignored = ::read(g_signalPipe[0], &byte, 1);
        Logger::flushAll();
        QCoreApplication::quit();
    });
    struct sigaction action
    { };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("ZAN Connect"));
    QApplication::setOrganizationName(QStringLiteral("ZAN Connect"));
    QApplication::setApplicationVersion(QStringLiteral(ZAN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zan-connect"));
    QApplication app(argc, argv);
    // Before any text is read: each text is looked up once.
    LocalisedStrings::installTranslator(app);
    // Latin text in a Latin face, also under a Chinese desktop font.
    AppFonts::installApplicationFont();
    QApplication::setWindowIcon(AppImages::icon(AppImages::applicationIcon));

    // A second launch hands over to the running instance and ends.
    SingleInstance instance;
    switch (instance.claim()) {
    case SingleInstance::Role::Secondary:
        return 0;
    case SingleInstance::Role::Blocked:
        // A second instance must never run unseen: say why and end.
        SystemLog::write(QStringLiteral("App:: not started: the single-instance socket ") + instance.socketPath()
                         + QStringLiteral(" is taken by something else; remove it and start again"));
        return 1;
    case SingleInstance::Role::Primary:
    case SingleInstance::Role::Alone:
        break;
    }
    quitOnTerminationSignals(app);

    AppDelegate delegate;
    // A crash still leaves the lines that waited in memory in the log file.
    delegate.logger()->installFatalSignalHandler();
    // Closing the last window leaves the application in the tray.
    app.setQuitOnLastWindowClosed(delegate.applicationShouldTerminateAfterLastWindowClosed());
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate,
                     [&delegate] { delegate.applicationShouldHandleReopen(AppWindows::anyVisible()); });

    MainWindowController window(delegate.scenes());
    new AppMenuBar(delegate, window);
    window.show();

    delegate.applicationDidFinishLaunching();
    return app.exec();
}
