// Feeds arbitrary bytes through the agent link's receive path (framing,
// parsing, dispatch) into the data manager, the version checker and the
// services hub, as a read from the agent would, then asks every query of
// the merged models. The hub's questions (calls, offered files) are answered
// by a stand-in for the user, accepting and refusing in turn; accepted files
// go to a Downloads folder of the run's own, which must only ever hold plain
// files directly inside it.
//
// The first byte chooses the circumstances: bit 0 the debug switch, bit 1 a
// Chinese language setting, bit 2 a join in progress; bits 3 to 7 where the
// rest is cut in two reads.
//
// Every input also goes through two fresh links, one reading "model-change"
// directly and one the general way (QJsonDocument and the mapper): both must
// hand on the same changes and write the same lines.

#include "LinkTranscript.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "model/MappedObject.h"
#include "link/PeerClient.h"
#include "core/AppNotifications.h"
#include "core/PeerDataManager.h"
#include "core/UpdateChecker.h"
#include "services/ServicesManager.h"
#include "services/ServicesUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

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

class FuzzWindow : public ServicesWindow
{
public:
    void openServiceTab(ServiceType) override { }
    void bringForward() override { }
    void showWindow() override { }
};

// Answers every question, accepting and refusing in turn.
class FuzzUser : public ServicesUi
{
public:
    int questions = 0;

    void activateApp() override { }
    int runAlert(const ServicesAlertRequest &) override { return ++questions % 2; }
    FileOfferAnswer askAboutFileOffer(const FileOfferQuestion &) override
    {
        return ++questions % 2 ? FileOfferAnswer::Accept : FileOfferAnswer::Decline;
    }
    ServicesWindow *makeServicesWindow(const std::shared_ptr<Peer> &, std::optional<ServiceType>) override
    {
        return new FuzzWindow;
    }
};

void askTheHub(const ServicesManager &hub, const PeerDataManager &manager)
{
    const RemainingTimeWords words{QStringLiteral("<"), QStringLiteral("~"), QStringLiteral("s"), QStringLiteral("m"),
                                   QStringLiteral("ms")};
    const auto model = hub.model();
    if (!model)
        return;
    for (auto it = model->status.cbegin(); it != model->status.cend(); ++it) {
        hub.getInfoForPeer(it.key());
        hub.getService(it.key(), ServiceType::IoTCamera);
        if (const auto peer = manager.getPeerWithID(it.key())) {
            hub.getChatStatusInfo(*peer);
            hub.getMessageHistoryForPeer(*peer);
            hub.isConnectedToPeer(*peer);
        }
        for (const auto &record : hub.getFileTransferDetails(it.key())) {
            record->remainingString(words);
            record->info->sizeString(true);
            record->info->sizeString(false);
        }
    }
    for (const auto &info : model->info) {
        info->versionName();
        info->OSName();
        info->imageForOS();
    }
}

// Whatever the agent said, the Downloads folder holds plain files only.
void checkDownloads(const QString &folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (!entry.isFile() || entry.isSymLink() || entry.absolutePath() != QDir(folder).absolutePath())
            __builtin_trap();
        QFile::remove(entry.filePath());
    }
}

void quietOutlets()
{
    const auto quiet = [](const QString &) {};
    SystemLog::setSink(quiet);
    StandardOutput::setSink(quiet);
    MappedObject::setDiagnosticHandler(quiet);
}

void printDifference(const char *what, const QStringList &direct, const QStringList &general)
{
    const qsizetype common = std::min(direct.size(), general.size());
    qsizetype at = 0;
    while (at < common && direct.at(at) == general.at(at))
        ++at;
    std::fprintf(stderr, "%s differ at %lld:\n  direct:  %s\n  general: %s\n", what, static_cast<long long>(at),
                 at < direct.size() ? qPrintable(direct.at(at)) : "(none)",
                 at < general.size() ? qPrintable(general.at(at)) : "(none)");
}

QStringList texts(const QList<QJsonObject> &objects)
{
    QStringList list;
    for (const QJsonObject &object : objects)
        list << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return list;
}

// The two roads of a "model-change" agree on the input taken as it comes.
void compareReadings(const QByteArray &bytes)
{
    const QByteArray stream = bytes + "\n\n";
    const LinkTranscript direct = transcribe(stream, true);
    const LinkTranscript general = transcribe(stream, false);
    quietOutlets();
    if (direct == general)
        return;
    if (direct.lines != general.lines)
        printDifference("lines", direct.lines, general.lines);
    if (direct.received != general.received)
        printDifference("changes", texts(direct.received), texts(general.received));
    __builtin_trap();
}

QTemporaryDir &downloadsRoot()
{
    static QTemporaryDir root;
    return root;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_receive";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    quietOutlets();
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
    compareReadings(bytes);
    QLocale::setDefault((flags & 2) ? QLocale(QLocale::Chinese, QLocale::China) : QLocale::c());
    {
        const bool debug = flags & 1;
        UpdateChecker checker;
        PeerDataManager manager(nullptr, [debug] { return debug; });
        QObject::connect(&manager, &PeerDataManager::versionCheckNeeded, &checker, &UpdateChecker::TQAVersionCheck);
        PeerClient client(QStringLiteral("127.0.0.1"), 1, nullptr);
        client.setAppID(QStringLiteral("00000000-0000-4000-8000-000000000000"));
        checker.setPeerClient(&client);
        QObject::connect(&client, &PeerClient::modelChangeReceived, &manager, &PeerDataManager::clientModelChangeRead);
        QObject::connect(&client, &PeerClient::powerStatusReceived, &manager, &PeerDataManager::handlePowerResponse);
        QObject::connect(&client, &PeerClient::versionReceived, &checker, &UpdateChecker::handleTQAVersionResponse);

        const QString downloads = downloadsRoot().filePath(QStringLiteral("Downloads"));
        FuzzUser user;
        ServicesManager::Environment environment;
        environment.dataManager = &manager;
        environment.ui = &user;
        environment.debugSwitch = [debug] { return debug; };
        environment.downloadsFolder = [downloads] { return downloads; };
        ServicesManager hub(environment);
        hub.setPeerClient(&client);
        QObject::connect(&client, &PeerClient::serviceModelChangeReceived, &hub,
                         &ServicesManager::handleServiceModelChange);
        QObject::connect(&client, &PeerClient::serviceEventReceived, &hub, &ServicesManager::handleServiceEvent);

        if (flags & 4)
            NotificationCenter::defaultCenter().post(AppNotifications::PeerClientJoinZANStarted);
        client.processIncomingForTesting(bytes.left(cut));
        client.processIncomingForTesting(bytes.mid(cut));
        client.processIncomingForTesting(QByteArrayLiteral("\n\n"));
        queue.queue.advance(20'000);
        askEveryQuery(manager, checker);
        askTheHub(hub, manager);
        checkDownloads(downloads);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QLocale::setDefault(QLocale::c());
    return 0;
}
