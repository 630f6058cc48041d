#include "model/ServiceRecords.h"

#include "platform/SystemLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

// Compact JSON text for the log lines. QJsonDocument holds only an object or an array, so other
// values fall through to toString(), which gives "" for anything but a string.
QString jsonText(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return value.toString();
}

// Reads {"<peer id>": {...}, ...} into records keyed by peer id; entries that
// are not objects are skipped and reported.
template <typename R>
void readPeerTable(const QJsonValue &value, const char *key, QHash<QString, std::shared_ptr<R>> &table)
{
    if (value.isNull() || value.isUndefined())
        return;
    if (!value.isObject()) {
        MappedObject::reportDiagnostic(
            QStringLiteral("Mapper:: ServicesModel skipped \"%1\": not an object").arg(QString::fromLatin1(key)));
        return;
    }
    const QJsonObject object = value.toObject();
    int skipped = 0;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isObject()) {
            ++skipped;
            continue;
        }
        table.insert(it.key(), MappedObject::make<R>(it.value().toObject()));
    }
    if (skipped > 0) {
        MappedObject::reportDiagnostic(
            QStringLiteral("Mapper:: ServicesModel skipped %1 entries of the wrong type under \"%2\"")
                .arg(skipped)
                .arg(QString::fromLatin1(key)));
    }
}

template <typename R>
QJsonObject peerTableJson(const QHash<QString, std::shared_ptr<R>> &table)
{
    QJsonObject json;
    // A null record is written as JSON null, which readPeerTable would skip and count as an entry
    // of the wrong type.
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        json.insert(it.key(), it.value() ? QJsonValue(it.value()->toJson()) : QJsonValue());
    return json;
}

// ["a", "b"], the form of the missing-peers log line.
QString quotedList(const QStringList &ids)
{
    // Ids are wrapped in quotes but not escaped, so the result is meant for reading, not for
    // parsing. An empty list gives [].
    QStringList quoted;
    quoted.reserve(ids.size());
    for (const QString &id : ids)
        quoted << QLatin1Char('"') + id + QLatin1Char('"');
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

// --- Service -------------------------------------------------------------------

const MappedFields &Service::mappedFields() const
{
    // The table is empty on purpose: both keys, "st" and "sd", are handled in
    // setValueForUndefinedKey under the member names type and details.
    static const MappedFields table({});
    return table;
}

void Service::setValueForUndefinedKey(const QJsonValue &value, const QString &key)
{
    if (key == QLatin1String("st")) {
        // A string that names no known service type leaves type empty, even if it was set before;
        // a value that is not a string leaves type as it was.
        if (value.isString())
            type = ServiceTypeText.fromText(value.toString());
    } else if (key == QLatin1String("sd")) {
        if (!value.isObject())
            return;
        SystemLog::write(QStringLiteral("sd: ") + jsonText(value));
        details = value.toObject();
    }
}

void Service::writeExtraJson(QJsonObject &json) const
{
    if (type)
        json.insert(QStringLiteral("st"), ServiceTypeText.text(*type));
    if (details)
        json.insert(QStringLiteral("sd"), *details);
}

// --- PeerServiceInfo -------------------------------------------------------------

const MappedFields &PeerServiceInfo::mappedFields() const
{
    static const MappedFields table({
        MappedFields::field("os", &PeerServiceInfo::os),
        MappedFields::field("osv", &PeerServiceInfo::osv),
    });
    return table;
}

void PeerServiceInfo::setValueForUndefinedKey(const QJsonValue &value, const QString &key)
{
    if (key != QLatin1String("s") || !value.isArray())
        return;
    // Elements are appended to what services already holds, in the order of the array, and
    // elements that are not objects are passed over. A second "s" read into the same record would
    // therefore add to the list, not replace it.
    const QJsonArray list = value.toArray();
    services.reserve(services.size() + list.size());
    for (const QJsonValue &element : list) {
        if (element.isObject())
            services.append(MappedObject::make<Service>(element.toObject()));
    }
}

void PeerServiceInfo::writeExtraJson(QJsonObject &json) const
{
    // "s" is written even when there are no services, as []. Each pointer in services is
    // dereferenced here, so the list must not hold a null.
    QJsonArray list;
    for (const auto &service : services)
        list.append(service->toJson());
    json.insert(QStringLiteral("s"), list);
}

std::optional<QString> PeerServiceInfo::imageForOS() const
{
    // An absent or unknown os leaves code empty, and an empty optional equals none of the values
    // compared below, so it ends at nullopt just as iOS and Android do.
    const auto code = os ? PeerOSText.fromText(*os) : std::nullopt;
    if (code == PeerOS::Windows)
        return QStringLiteral("device-icon-windows");
    if (code == PeerOS::MacOS)
        return QStringLiteral("device-icon-mac");
    if (code == PeerOS::Linux)
        return QStringLiteral("device-icon-linux");
    return std::nullopt;
}

QString PeerServiceInfo::OSName() const
{
    if (!os)
        return {};
    const auto code = PeerOSText.fromText(*os);
    if (!code)
        return {};
    switch (*code) {
    case PeerOS::Windows:
        return QStringLiteral("Windows");
    case PeerOS::MacOS:
        return QStringLiteral("macOS");
    case PeerOS::Linux:
        return QStringLiteral("Linux");
    case PeerOS::iOS:
        return QStringLiteral("iOS");
    case PeerOS::Android:
        return QStringLiteral("Android");
    }
    return {};
}

QString PeerServiceInfo::versionNumber() const
{
    if (!osv)
        return {};
    // The comparison uses the wire text of Linux because os holds the agent's text, not the enum
    // value. Linux versions are returned before the cleaning, since their letters are kept.
    if (os == PeerOSText.text(PeerOS::Linux))
        return *osv;
    // Digits, dots, dashes and spaces survive the filter. Removing a word can leave its space
    // behind, hence the final trim: "Version 10.14.6" becomes " 10.14.6" and then "10.14.6".
    QString cleaned;
    cleaned.reserve(osv->size());
    for (const QChar c : *osv) {
        if (!c.isLetter() && !c.isMark() && c != QLatin1Char('/'))
            cleaned += c;
    }
    return cleaned.trimmed();
}

QString PeerServiceInfo::versionName() const
{
    if (!os || !osv)
        return {};
    struct Row
    {
        PeerOS os;
        const char *prefix; // nullptr: any version
        const char *name;
    };
    static constexpr Row rows[] = {
        {PeerOS::Windows, "10", "10"},      {PeerOS::Windows, "5.1", "XP"},
        {PeerOS::Windows, "5.2", "XP"},     {PeerOS::Windows, "6.0", "Vista"},
        {PeerOS::Windows, "6.1", "7"},      {PeerOS::Windows, "6.2", "8"},
        {PeerOS::Windows, "6.3", "8"},      {PeerOS::MacOS, "10.11", "El Capitan"},
        {PeerOS::MacOS, "10.12", "Sierra"}, {PeerOS::MacOS, "10.13", "High Sierra"},
        {PeerOS::MacOS, "10.14", "Mojave"}, {PeerOS::Linux, nullptr, "Linux"},
    };
    const auto code = PeerOSText.fromText(*os);
    if (!code)
        return {};
    const QString version = versionNumber();
    for (const Row &row : rows) {
        if (row.os == *code && (!row.prefix || version.startsWith(QLatin1String(row.prefix))))
            return QString::fromLatin1(row.name);
    }
    return {};
}

// --- PeerServiceStatus -------------------------------------------------------------

const MappedFields &PeerServiceStatus::mappedFields() const
{
    static const MappedFields table({
        MappedFields::field("status", &PeerServiceStatus::status),
        MappedFields::field("services", &PeerServiceStatus::services),
        MappedFields::field("ip", &PeerServiceStatus::ip),
        MappedFields::field("peer_id", &PeerServiceStatus::peer_id),
    });
    return table;
}

std::optional<PeerServiceStatus::ReportedTransfers> PeerServiceStatus::reportedTransfers() const
{
    if (!services)
        return std::nullopt;
    const QJsonValue state = services->value(ServiceTypeText.text(ServiceType::FileTransfer));
    const QJsonValue transfers = state.isObject() ? state.toObject().value(QLatin1String("transfers")) : QJsonValue();
    if (!transfers.isArray())
        return std::nullopt;
    const QJsonArray elements = transfers.toArray();
    ReportedTransfers result;
    result.reports.reserve(elements.size());
    for (const QJsonValue &element : elements) {
        if (element.isObject())
            result.reports.append(MappedObject::make<FileTransferStatusInfo>(element.toObject()));
        else
            ++result.notObjects;
    }
    return result;
}

// A string clears the stored state and an object replaces it whole; a value of any other kind
// leaves the previous state in place. The prefix only tells the two callers apart in the log.
void PeerServiceStatus::takeServices(const QJsonValue &value, const QString &dictionaryLinePrefix)
{
    if (value.isString()) {
        SystemLog::write(QStringLiteral("vs as String ") + value.toString());
        services.reset();
    }
    if (value.isObject()) {
        SystemLog::write(dictionaryLinePrefix + jsonText(value));
        services = value.toObject();
    }
}

bool PeerServiceStatus::setValueForKey(const QJsonValue &value, const QString &fieldName)
{
    // Takes over "services" alone, so that a string can clear it. The result is true for that
    // field even when the value was of a kind that takeServices ignores; other fields get false.
    if (fieldName != QLatin1String("services"))
        return false;
    takeServices(value, QStringLiteral("vs as dictionary "));
    return true;
}

void PeerServiceStatus::setValueForUndefinedKey(const QJsonValue &value, const QString &key)
{
    if (key == QLatin1String("services"))
        takeServices(value, QStringLiteral("val as und: vs as dictionary "));
}

// --- ChatStatusInfo, cameras -----------------------------------------------------------

const MappedFields &ChatStatusInfo::mappedFields() const
{
    static const MappedFields table({
        MappedFields::enumField("status", &ChatStatusInfo::status, ChatStatusText),
        MappedFields::field("user_me", &ChatStatusInfo::user_me),
        MappedFields::field("user_them", &ChatStatusInfo::user_them),
        MappedFields::field("talking_me", &ChatStatusInfo::talking_me),
        MappedFields::field("talking_them", &ChatStatusInfo::talking_them),
    });
    return table;
}

const MappedFields &CameraLink::mappedFields() const
{
    static const MappedFields table({
        MappedFields::field("type", &CameraLink::type),
        MappedFields::field("link", &CameraLink::link),
    });
    return table;
}

const MappedFields &IOTCamera::mappedFields() const
{
    static const MappedFields table({
        MappedFields::field("name", &IOTCamera::name),
        MappedFields::field("desc", &IOTCamera::desc),
        MappedFields::field("port", &IOTCamera::port),
        MappedFields::field("loc", &IOTCamera::loc),
        MappedFields::field("links", &IOTCamera::links),
    });
    return table;
}

// --- ServicesModel ---------------------------------------------------------------------

const MappedFields &ServicesModel::mappedFields() const
{
    static const MappedFields table({
        MappedFields::field("peers", &ServicesModel::peers),
        MappedFields::field("myinfo", &ServicesModel::myinfo),
        MappedFields::field("active", &ServicesModel::active),
    });
    return table;
}

void ServicesModel::setValueForUndefinedKey(const QJsonValue &value, const QString &key)
{
    // The two per-peer tables are filled here because they are keyed by peer id, and each entry
    // becomes a record of its own type.
    if (key == QLatin1String("info"))
        readPeerTable(value, "info", info);
    else if (key == QLatin1String("status"))
        readPeerTable(value, "status", status);
}

void ServicesModel::writeExtraJson(QJsonObject &json) const
{
    json.insert(QStringLiteral("info"), peerTableJson(info));
    json.insert(QStringLiteral("status"), peerTableJson(status));
}

void ServicesModel::merge(const ServicesModel &change)
{
    StandardOutput::write(QStringLiteral("serviceModel merge change\n") + change.description() + QLatin1Char('\n'));

    QStringList missing;
    // The missing ids have to be worked out before peers is overwritten below, since they are the
    // difference between the old list and the new one. Without a kept list nothing counts as
    // missing.
    if (peers) {
        if (change.peers) {
            // Sets make the lookups cheap, while the loop over the old list keeps its order; seen
            // stops a repeated id from being listed twice. Old [a, b, a] against new [b, c] gives
            // [a].
            const QSet<QString> kept(change.peers->cbegin(), change.peers->cend());
            QSet<QString> seen;
            for (const QString &id : *peers) {
                if (!kept.contains(id) && !seen.contains(id)) {
                    seen.insert(id);
                    missing << id;
                }
            }
        } else {
            // A change without a peer list drops every peer that was listed, and peers itself
            // becomes absent.
            missing = *peers;
            missing.removeDuplicates();
        }
    }
    peers = change.peers;
    SystemLog::write(QStringLiteral("missing peers: ") + quotedList(missing));

    // Removal comes before the inserts, so a peer that is missing from the new list but has
    // records in the same change ends up with those records.
    for (const QString &id : std::as_const(missing)) {
        status.remove(id);
        info.remove(id);
    }
    // The pointers are copied, not the records, so this model and the change share them
    // afterwards. A peer's old record is replaced whole, with no merging of fields; peers the
    // change does not mention keep theirs.
    for (auto it = change.status.cbegin(); it != change.status.cend(); ++it)
        status.insert(it.key(), it.value());
    for (auto it = change.info.cbegin(); it != change.info.cend(); ++it)
        info.insert(it.key(), it.value());
    // Taken over as it stands: a change that did not carry "active" has the default false, which
    // switches this model to inactive.
    active = change.active;
}
