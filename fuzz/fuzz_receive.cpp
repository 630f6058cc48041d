// Feeds arbitrary bytes through the agent link's receive path (framing,
// parsing, dispatch) into the data manager and the version checker, as a
// read from the agent would, then asks every query of the merged model.
//
// The first byte chooses the circumstances: bit 0 the debug switch, bit 1 a
// Chinese language setting, bit 2 a join in progress; bits 3 to 7 where the
// rest is cut in two reads.

#include "core/AppNotifications.h"
#include "core/PeerDataManager.h"
#include "core/UpdateChecker.h"
#include "link/PeerClient.h"
#include "model/MappedObject.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstddef>
#include <cstdint>

namespace {

void askEveryQuery(const PeerDataManager &manager, const UpdateChecker &checker)
{
    for (const bool extras : {true, false}) {
        for (const auto &zan : manager.getZANs(extras)) {
            const QString id = zan->id.value_or(QString());
            manager.doesZANexist(id);
            for (const auto &peer : manager.getZanPeers(id)) {
                if (peer->id)
                    manager.getPeerWithID(*peer->id);
                if (peer->ip)
                    manager.getPeerWithAddress(*peer->ip);
            }
        }
    }
    manager.getZanPeers(QStringLiteral("10-0-0-1"));
    manager.getBrokers();
    manager.getModelStatus();
    manager.getPowerStatus();
    manager.getInvite();
    manager.isPowerOn();
    manager.logPrintModel();
    manager.logPrintStatus();
    checker.getReleaseNotesURL();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_receive";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    const auto quiet = [](const QString &) {};
    SystemLog::setSink(quiet);
    StandardOutput::setSink(quiet);
    MappedObject::setDiagnosticHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned flags = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype cut = bytes.size() * qsizetype(flags >> 3) / 32;

    ScopedManualMainQueue queue;
    QLocale::setDefault((flags & 2) ? QLocale(QLocale::Chinese, QLocale::China) : QLocale::c());
    {
        const bool debug = flags & 1;
        UpdateChecker checker;
        PeerDataManager manager(nullptr, [debug] { return debug; });
        QObject::connect(&manager, &PeerDataManager::versionCheckNeeded, &checker, &UpdateChecker::TQAVersionCheck);
        PeerClient client(QStringLiteral("127.0.0.1"), 1, nullptr);
        client.setAppID(QStringLiteral("00000000-0000-4000-8000-000000000000"));
        checker.setPeerClient(&client);
        QObject::connect(&client, &PeerClient::modelChangeReceived, &manager, &PeerDataManager::clientModelChange);
        QObject::connect(&client, &PeerClient::powerStatusReceived, &manager, &PeerDataManager::handlePowerResponse);
        QObject::connect(&client, &PeerClient::versionReceived, &checker, &UpdateChecker::handleTQAVersionResponse);

        if (flags & 4)
            NotificationCenter::defaultCenter().post(AppNotifications::PeerClientJoinZANStarted);
        client.processIncomingForTesting(bytes.left(cut));
        client.processIncomingForTesting(bytes.mid(cut));
        client.processIncomingForTesting(QByteArrayLiteral("\n\n"));
        queue.queue.advance(20'000);
        askEveryQuery(manager, checker);
    }
    QLocale::setDefault(QLocale::c());
    return 0;
}
