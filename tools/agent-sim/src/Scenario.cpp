/*
 * Turns scenario JSON into a Scenario whose broker and ZAN lists name only records that exist. A
 * wrong shape, such as a record map that is not an object, ends the load with nullopt and an error
 * text, while lesser faults are repaired, some of them with a warning. demo and fromFile both lead
 * into fromJson, which reads the timing and the record maps, prunes the lists against those maps,
 * and then splits each peer into the record to report and a PeerProfile of its behaviour.
 */
#include "Scenario.h"

#include "SimWire.h"

#include "protocol/Enumerations.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

using namespace Qt::StringLiterals;

namespace sim {

extern const char demoScenarioJson[];

bool PeerProfile::offers(const QString &serviceType) const
{
    for (const QJsonValue &service : services) {
        if (service.toObject().value(u"st"_s).toString() == serviceType)
            return true;
    }
    return false;
}

namespace {

// Makes the camera that serviceList puts into a camera service without a "cameras" key. Index 0
// gives port 554 and a name without a number; index 2 would give port 8556 and a name ending in
// "camera 3". The port is text, not a number.
QJsonObject defaultCamera(const QString &peerName, int index)
{
    const QString port = index == 0 ? u"554"_s : QString::number(8554 + index);
    return QJsonObject{
        {u"name"_s, index == 0 ? u"%1 camera"_s.arg(peerName) : u"%1 camera %2"_s.arg(peerName).arg(index + 1)},
        {u"desc"_s, u"Live view and snapshots"_s},
        {u"port"_s, port},
        {u"loc"_s, u"Entrance"_s},
        {u"links"_s,
         QJsonArray{QJsonObject{{u"type"_s, u"rtsp"_s}, {u"link"_s, u"rtsp://<endpoint>/live/main"_s}},
                    QJsonObject{{u"type"_s, u"http"_s}, {u"link"_s, u"http://<endpoint>/snapshot.jpg"_s}}}}};
}

// Copies the object under key into out, one map entry for each id; a missing or null key leaves
// out as it is. The first member that is not an object stops the copy with false, when earlier
// members are already in out, so the caller must then discard it. An "id" inside a record loses to
// its key: "p1": {"id": "x"} is stored with the id "p1".
bool readObjectOfObjects(const QJsonObject &root, const QString &key, QMap<QString, QJsonObject> *out, QString *error)
{
    const QJsonValue value = root.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isObject()) {
        *error = u"\"%1\" must be an object keyed by id"_s.arg(key);
        return false;
    }
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isObject()) {
            *error = u"\"%1\" → \"%2\" must be an object"_s.arg(key, it.key());
            return false;
        }
        QJsonObject record = it.value().toObject();
        record.insert(u"id"_s, it.key()); // the key is the record's id
        out->insert(it.key(), record);
    }
    return true;
}

// Overwrites only the delays the scenario names, so the others keep the defaults of Timing. An
// unknown key is an error, so a misspelt delay does not silently run with its default. A null
// "timing" is refused too, unlike a null record map.
bool readTiming(const QJsonObject &root, Timing *timing, QString *error)
{
    const QJsonValue value = root.value(u"timing"_s);
    if (value.isUndefined())
        return true;
    if (!value.isObject()) {
        *error = u"\"timing\" must be an object"_s;
        return false;
    }
    const QJsonObject object = value.toObject();
    struct Field {
        const char16_t *key;
        int *target;
    };
    const Field fields[] = {
        {u"joinPendingMs", &timing->joinPendingMs},
        {u"powerStepMs", &timing->powerStepMs},
        {u"serviceConnectMs", &timing->serviceConnectMs},
        {u"callAnswerMs", &timing->callAnswerMs},
        {u"callGiveUpMs", &timing->callGiveUpMs},
        {u"replyDelayMs", &timing->replyDelayMs},
        {u"typingMs", &timing->typingMs},
        {u"fileDecisionMs", &timing->fileDecisionMs},
        {u"transferTickMs", &timing->transferTickMs},
        {u"keepAliveTimeoutMs", &timing->keepAliveTimeoutMs},
    };
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isDouble() || it.value().toDouble() < 0) {
            *error = u"\"timing\" → \"%1\" must be a number of 0 or more"_s.arg(it.key());
            return false;
        }
        const double number = it.value().toDouble();
        // Handled apart from the table, whose targets are int while this one is qint64. The rate
        // is at least 1: both 0 and 0.5 end up as 1.
        if (it.key() == u"transferBytesPerSecond"_s) {
            timing->transferBytesPerSecond = std::max<qint64>(1, qint64(number));
            continue;
        }
        bool known = false;
        // A delay is cut to 24 hours, 86400000 ms, before the cast, since converting a double
        // beyond the range of int is undefined. Fractions are dropped, so 0.9 becomes 0.
        for (const Field &field : fields) {
            if (it.key() == QStringView(field.key)) {
                *field.target = int(std::min(number, 24.0 * 3600 * 1000));
                known = true;
            }
        }
        if (!known) {
            *error = u"\"timing\" has an unknown key \"%1\""_s.arg(it.key());
            return false;
        }
    }
    // 0 passes the check above, but the progress interval must be at least 1 ms.
    if (timing->transferTickMs < 1)
        timing->transferTickMs = 1;
    return true;
}

// Must run while the peer still has its "sim" object, which fromJson removes afterwards. Without
// one the peer offers no service, answers calls and accepts files.
PeerProfile readProfile(const QJsonObject &peer, QStringList *warnings)
{
    PeerProfile profile;
    const QString name = textOf(peer, u"name"_s, peer.value(u"id"_s).toString());
    const QJsonObject simulated = peer.value(u"sim"_s).toObject();
    profile.os = textOf(simulated, u"os"_s, profile.os);
    profile.osv = textOf(simulated, u"osv"_s);
    profile.user = textOf(simulated, u"user"_s);
    // Falls back to the first word of the peer's name: "Anna's laptop" is cut to "Anna's", then
    // "Anna", and ends as "anna".
    if (profile.user.isEmpty())
        profile.user = name.section(u' ', 0, 0).remove(u"'s"_s).toLower();
    const QJsonValue services = simulated.value(u"services"_s);
    if (!services.isUndefined() && !services.isArray())
        warnings->append(u"peer %1: \"services\" is not a list; it offers none"_s.arg(name));
    profile.services = serviceList(services.toArray(), name);
    profile.serviceError = textOf(simulated, u"serviceError"_s);
    profile.answersCalls = boolOf(simulated, u"answersCalls"_s).value_or(true);
    profile.acceptsFiles = boolOf(simulated, u"acceptsFiles"_s).value_or(true);
    return profile;
}

} // namespace

// Brings both spellings to one form: the text "x" becomes {"st": "x", "sd": {}}, and an object
// keeps its other fields. Items of other kinds are skipped without a warning; order and duplicates
// stay.
QJsonArray serviceList(const QJsonArray &given, const QString &peerName)
{
    const QString iotCamera = ServiceTypeText.text(ServiceType::IoTCamera);
    QJsonArray list;
    for (const QJsonValue &item : given) {
        QJsonObject service;
        if (item.isString())
            service.insert(u"st"_s, item.toString());
        else if (item.isObject())
            service = item.toObject();
        else
            continue;
        if (!service.value(u"sd"_s).isObject())
            service.insert(u"sd"_s, QJsonObject());
        // Only a missing "cameras" key is filled in; an empty list given by the scenario stays
        // empty.
        if (service.value(u"st"_s).toString() == iotCamera
            && !service.value(u"sd"_s).toObject().contains(u"cameras"_s)) {
            service.insert(u"sd"_s, QJsonObject{{u"cameras"_s, QJsonArray{defaultCamera(peerName, 0)}}});
        }
        list.append(service);
    }
    return list;
}

std::optional<Scenario> Scenario::fromJson(const QByteArray &json, QString *error)
{
    // The helpers write to error without a null check, so from here on it must point somewhere.
    QString ignored;
    if (!error)
        error = &ignored;
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = u"not JSON: %1 at offset %2"_s.arg(parseError.errorString()).arg(parseError.offset);
        return std::nullopt;
    }
    if (!document.isObject()) {
        *error = u"the scenario must be a JSON object"_s;
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    Scenario scenario;
    scenario.name = textOf(root, u"name"_s, u"unnamed"_s);
    // Delays are divided by the speed, so 0 and negative numbers must not get in; speed then stays
    // unset.
    if (root.value(u"speed"_s).isDouble() && root.value(u"speed"_s).toDouble() > 0)
        scenario.speed = root.value(u"speed"_s).toDouble();
    if (!readTiming(root, &scenario.timing, error))
        return std::nullopt;
    if (root.contains(u"global"_s) && !root.value(u"global"_s).isObject()) {
        *error = u"\"global\" must be an object"_s;
        return std::nullopt;
    }
    scenario.global = root.value(u"global"_s).toObject();
    // All three maps must be filled before the lists below are pruned against them. The chain
    // stops at the first failure, so error keeps that message.
    if (!readObjectOfObjects(root, u"brokers"_s, &scenario.brokers, error)
        || !readObjectOfObjects(root, u"zans"_s, &scenario.zans, error)
        || !readObjectOfObjects(root, u"peers"_s, &scenario.peers, error)) {
        return std::nullopt;
    }
    if (root.contains(u"invites"_s) && !root.value(u"invites"_s).isArray()) {
        *error = u"\"invites\" must be a list"_s;
        return std::nullopt;
    }
    scenario.invites = root.value(u"invites"_s).toArray();

    // Lists that the client's merge relies on are always present and only
    // name records that exist.
    QSet<QString> peerInZan;
    for (auto it = scenario.zans.begin(); it != scenario.zans.end(); ++it) {
        QJsonArray kept;
        for (const QString &peerId : textList(it->value(u"peers"_s))) {
            if (!scenario.peers.contains(peerId)) {
                scenario.warnings.append(u"ZAN %1 lists unknown peer %2; dropped"_s.arg(it.key(), peerId));
                continue;
            }
            // The set spans the loop over all ZANs. A repeated peer is reported but stays in each
            // list.
            if (peerInZan.contains(peerId))
                scenario.warnings.append(u"peer %1 is in more than one ZAN"_s.arg(peerId));
            peerInZan.insert(peerId);
            kept.append(peerId);
        }
        it->insert(u"peers"_s, kept);
    }
    for (auto it = scenario.brokers.begin(); it != scenario.brokers.end(); ++it) {
        QJsonArray kept;
        for (const QString &zanId : textList(it->value(u"zans"_s))) {
            if (!scenario.zans.contains(zanId)) {
                scenario.warnings.append(u"broker %1 lists unknown ZAN %2; dropped"_s.arg(it.key(), zanId));
                continue;
            }
            kept.append(zanId);
        }
        it->insert(u"zans"_s, kept);
    }
    // QMap iterates by key, so the ids come out sorted. The comparison minds the order: a scenario
    // with brokers a and b that lists ["b", "a"] gets a warning and ends up with ["a", "b"].
    QJsonArray brokerIds;
    for (auto it = scenario.brokers.cbegin(); it != scenario.brokers.cend(); ++it)
        brokerIds.append(it.key());
    if (scenario.global.contains(u"brokers"_s) && scenario.global.value(u"brokers"_s).toArray() != brokerIds)
        scenario.warnings.append(u"global \"brokers\" is made from the broker records"_s);
    scenario.global.insert(u"brokers"_s, brokerIds);
    for (const auto &[key, fallback] :
         {std::pair{u"status"_s, GeneralStatus::connected}, std::pair{u"power_status"_s, GeneralStatus::on},
          std::pair{u"network_status"_s, GeneralStatus::on}, std::pair{u"machineName"_s, u"this-machine"_s}}) {
        if (!scenario.global.value(key).isString())
            scenario.global.insert(key, fallback);
    }

    // The profile must be read before "sim" goes, and "sim" must go because these records are what
    // the client is sent.
    for (auto it = scenario.peers.begin(); it != scenario.peers.end(); ++it) {
        scenario.profiles.insert(it.key(), readProfile(*it, &scenario.warnings));
        it->remove(u"sim"_s);
    }

    // A "myinfo" that is missing, empty or not an object gets the default; one with any field is
    // taken whole and not topped up.
    scenario.myinfo = root.value(u"myinfo"_s).toObject();
    if (scenario.myinfo.isEmpty()) {
        scenario.myinfo = QJsonObject{{u"os"_s, PeerOSText.text(PeerOS::Linux)},
                                      {u"osv"_s, u"6.1"_s},
                                      {u"s"_s, serviceList(QJsonArray{ServiceTypeText.text(ServiceType::Chat),
                                                                      ServiceTypeText.text(ServiceType::FileTransfer)},
                                                           u"this machine"_s)}};
    }
    scenario.version = root.value(u"version"_s).toObject();
    if (!scenario.version.contains(u"version"_s))
        scenario.version.insert(u"version"_s, u"1.0.0"_s);
    if (!scenario.version.contains(u"build"_s))
        scenario.version.insert(u"build"_s, u"1"_s);
    if (!scenario.version.value(u"needs_upgrade"_s).isBool())
        scenario.version.insert(u"needs_upgrade"_s, boolOf(scenario.version, u"needs_upgrade"_s).value_or(false));
    scenario.servicesActive = boolOf(root, u"servicesActive"_s).value_or(true);
    return scenario;
}

std::optional<Scenario> Scenario::fromFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"cannot read %1: %2"_s.arg(path, file.errorString());
        return std::nullopt;
    }
    auto scenario = fromJson(file.readAll(), error);
    if (!scenario && error)
        *error = u"%1: %2"_s.arg(path, *error);
    return scenario;
}

// QByteArray takes the text up to its first zero byte, so the array must be zero-terminated.
QByteArray Scenario::demoJson()
{
    return QByteArray(demoScenarioJson);
}

// Where asserts are compiled out, a built-in scenario that fails to load gives an empty Scenario
// with default timing.
Scenario Scenario::demo()
{
    QString error;
    auto scenario = fromJson(demoJson(), &error);
    Q_ASSERT_X(scenario, "Scenario::demo", "the built-in scenario must load");
    return scenario ? *scenario : Scenario{};
}

} // namespace sim
