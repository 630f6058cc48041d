// zan-agent-sim: a stand-in for the local ZAN agent, for running, showing
// and testing the client without a real overlay network.

#include "AgentSim.h"
#include "Scenario.h"
#include "StdinReader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Carries signals from the handler into the event loop: onSignal() writes to [1], and the notifier
// in main() watches [0].
int signalPipe[2] = {-1, -1};

// A handler may interrupt any code, so it makes just one write(), a call permitted there, and
// leaves the real work to the event loop. If the pipe is full the byte is lost, which does no
// harm: the bytes already waiting cause the same quit.
void onSignal(int number)
{
    const char byte = char(number);
    [[maybe_unused]] const ssize_t ignored = ::write(signalPipe[1], &byte, 1);
}

bool installSignalHandlers()
{
    // Both ends are non-blocking: the handler can never hang on a full pipe, and the loop in
    // main() that empties it ends when nothing is left. The pipe must exist before the handlers
    // are installed, as they write to it.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Lets interrupted system calls resume where the system allows it, rather than fail with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // Writing to a connection the other side has closed then fails with an error instead of ending
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Started in the background of a terminal, reading it must not stop us:
    // the read fails instead and the control channel ends.
    std::signal(SIGTTIN, SIG_IGN);
    return true;
}

void printError(const QString &text)
{
    std::fprintf(stderr, "zan-agent-sim: %s\n", text.toLocal8Bit().constData());
}

} // namespace

// Reads the options, loads the scenario, sets up signal handling, starts the agent and then runs
// the event loop. Exit code 2 means a bad option value or scenario, 1 a failed start; otherwise
// the event loop's code is returned, which is 0 after a plain quit.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"zan-agent-sim"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Stand-in for the local ZAN agent: serves a simulated network to one client at a time.\n"
        "Control commands are read from standard input; type \"help\" there for the list."_s);
    parser.addHelpOption();
    const QCommandLineOption hostOption(u"host"_s, u"Address to listen on (default 127.0.0.1)."_s, u"address"_s);
    const QCommandLineOption portOption(u"port"_s, u"Port to listen on (default 7719; 0 picks a free one)."_s,
                                        u"port"_s);
    const QCommandLineOption scenarioOption(u"scenario"_s, u"Load the network from a scenario file."_s, u"file"_s);
    const QCommandLineOption speedOption(u"speed"_s, u"Divide every demo delay by this factor (default 1)."_s,
                                         u"factor"_s);
    const QCommandLineOption recordOption(u"record"_s, u"Append every line the client sends to this file."_s,
                                          u"file"_s);
    const QCommandLineOption maxLineOption(u"max-line"_s,
                                           u"Longest command line accepted, in bytes (default 16 MiB)."_s, u"bytes"_s);
    const QCommandLineOption dumpOption(
        u"dump-scenario"_s, u"Print the built-in demo scenario (a starting point for your own) and exit."_s);
    const QCommandLineOption notesPortOption(
        u"notes-port"_s,
        u"Serve the release notes over HTTP on 127.0.0.1:port (0 picks a free one); off when absent."_s, u"port"_s);
    const QCommandLineOption upgradeOption(u"upgrade"_s, u"Ask the client for an upgrade from the start."_s);
    const QCommandLineOption noStdinOption(u"no-control"_s, u"Do not read control commands from standard input."_s);
    parser.addOptions({hostOption, portOption, scenarioOption, speedOption, recordOption, maxLineOption, dumpOption,
                       notesPortOption, upgradeOption, noStdinOption});
    // Handles --help and unknown options itself and ends the process, so the code below sees only
    // options that parsed.
    parser.process(app);

    // Comes before the other values are checked, so "--dump-scenario --port x" still prints and
    // returns 0. Only the JSON goes to standard output, which keeps it fit for redirecting into a
    // file.
    if (parser.isSet(dumpOption)) {
        const QByteArray json = sim::Scenario::demoJson();
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        return 0;
    }

    sim::SimOptions options;
    options.host = parser.value(hostOption);
    // Numeric options are copied only when given, so otherwise SimOptions keeps its own defaults.
    // toInt() gives 0 on failure, and 0 is a valid port here, so ok must be checked as well.
    if (parser.isSet(portOption)) {
        bool ok = false;
        const int port = parser.value(portOption).toInt(&ok);
        if (!ok || port < 0 || port > 65535) {
            printError(u"--port needs a number from 0 to 65535"_s);
            return 2;
        }
        options.port = port;
    }
    if (parser.isSet(speedOption)) {
        bool ok = false;
        const double speed = parser.value(speedOption).toDouble(&ok);
        // Written as !(speed > 0) because that also refuses NaN, for which speed < = 0 would be
        // false. The upper limit refuses infinity too.
        if (!ok || !(speed > 0) || speed > 1e6) {
            printError(u"--speed needs a positive number"_s);
            return 2;
        }
        options.speed = speed;
    }
    if (parser.isSet(maxLineOption)) {
        bool ok = false;
        const qlonglong bytes = parser.value(maxLineOption).toLongLong(&ok);
        if (!ok || bytes < 1) {
            printError(u"--max-line needs a positive number"_s);
            return 2;
        }
        options.maxLineBytes = bytes;
    }
    if (parser.isSet(notesPortOption)) {
        bool ok = false;
        const int port = parser.value(notesPortOption).toInt(&ok);
        if (!ok || port < 0 || port > 65535) {
            printError(u"--notes-port needs a number from 0 to 65535"_s);
            return 2;
        }
        options.notesPort = port;
    }
    options.offerUpgrade = parser.isSet(upgradeOption);
    options.recordPath = parser.value(recordOption);

    sim::Scenario scenario;
    if (parser.isSet(scenarioOption)) {
        QString error;
        // Loaded before any signal handler or agent exists, so a bad file ends the run with
        // nothing to undo.
        auto loaded = sim::Scenario::fromFile(parser.value(scenarioOption), &error);
        if (!loaded) {
            printError(error);
            return 2;
        }
        scenario = std::move(*loaded);
    } else {
        scenario = sim::Scenario::demo();
    }

    if (!installSignalHandlers()) {
        printError(u"cannot set up signal handling"_s);
        return 1;
    }
    // Created before the agent starts. A signal that comes before exec() leaves its byte in the
    // pipe, and the notifier fires once the loop runs, so the request to stop is not lost.
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        // Empties the pipe, so several signals in a row lead to one pass here. Which signal came
        // makes no difference.
        while (::read(signalPipe[0], &byte, 1) > 0) { }
        QCoreApplication::quit();
    });

    sim::AgentSim agent(std::move(scenario), options);
    QString error;
    if (!agent.start(&error)) {
        printError(error);
        return 1;
    }
    // Queued, so the quit happens back in the event loop, after the code that emitted the signal
    // has returned.
    QObject::connect(&agent, &sim::AgentSim::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // Declared after the agent and so destroyed before it, which means the agent outlives the
    // reader whose lines it handles.
    sim::StdinReader control;
    if (!parser.isSet(noStdinOption)) {
        QObject::connect(&control, &sim::StdinReader::lineRead, &agent, [&agent](const QString &line) {
            const QString answer = agent.control(line);
            Q_UNUSED(answer); // already logged
        });
        // The end of input is only reported. With input from /dev/null the simulator goes on
        // serving until a signal or quitRequested() stops it.
        QObject::connect(&control, &sim::StdinReader::finished, &agent,
                         [] { std::fputs("zan-agent-sim: control input ended; still serving\n", stderr); });
        // The result is not needed: with standard input closed, no notifier is created, no line
        // arrives and the agent serves all the same.
        control.start();
    }

    const int code = QCoreApplication::exec();
    // Reached after the loop ends by either route, a signal or quitRequested(), so both share the
    // same shutdown.
    agent.stop();
    std::fputs("zan-agent-sim: stopped\n", stderr);
    return code;
}
