#include "model/ModelChangeReader.h"

#include "protocol/ProtocolNames.h"

#include <simdjson.h>

#include <algorithm>
#include <bitset>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

// A change nests five deep (message, details, record set, record, list of
// texts); anything deeper is not a plain change.
constexpr size_t maxDepth = 8;

// QJsonDocument keeps an escaped U+FEFF at the start of a text and drops a
// raw one; the parsed bytes no longer tell the two apart, so such a text is
// left to the general reading.
bool startsWithByteOrderMark(std::string_view utf8)
{
    return utf8.starts_with("\xEF\xBB\xBF");
}

QString textOf(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QByteArrayView viewOf(std::string_view utf8)
{
    return QByteArrayView(utf8.data(), qsizetype(utf8.size()));
}

// A text that a record may hold again (its id, which is also its key in its
// set): a field of the same text shares it rather than keeping a copy.
struct KnownText
{
    std::string_view utf8;
    const QString *text = nullptr;
};

bool isWord(std::string_view utf8, const QString &word)
{
    return qsizetype(utf8.size()) == word.size() && QLatin1String(utf8.data(), qsizetype(utf8.size())) == word;
}

bool isWord(std::string_view utf8, QLatin1String word)
{
    return std::string_view(word.data(), size_t(word.size())) == utf8;
}

bool readRecord(MappedObject &record, object json, KnownText known = {});

bool readTextList(QStringList &list, array json)
{
    list.reserve(qsizetype(json.size()));
    for (const element entry : json) {
        std::string_view text;
        if (entry.get_string().get(text) || startsWithByteOrderMark(text))
            return false;
        list.append(textOf(text));
    }
    return true;
}

// Stores one value into one field as the mapper's codecs would.
bool storeValue(MappedObject &record, const Mapper::PlainStore &store, element value, KnownText known)
{
    switch (store.kind) {
    case Mapper::PlainKind::Text: {
        std::string_view text;
        if (value.get_string().get(text) || startsWithByteOrderMark(text))
            return false;
        if (known.text && text == known.utf8)
            store.decodedText(record, *known.text);
        else
            store.text(record, viewOf(text));
        return true;
    }
    case Mapper::PlainKind::TextList: {
        array json;
        QStringList list;
        if (value.get_array().get(json) || !readTextList(list, json))
            return false;
        store.textList(record, std::move(list));
        return true;
    }
    case Mapper::PlainKind::Record: {
        object json;
        return !value.get_object().get(json) && readRecord(store.newRecord(record), json);
    }
    case Mapper::PlainKind::RecordList: {
        array json;
        if (value.get_array().get(json))
            return false;
        store.startList(record);
        for (const element entry : json) {
            object entryJson;
            if (entry.get_object().get(entryJson) || !readRecord(store.newRecord(record), entryJson))
                return false;
        }
        return true;
    }
    case Mapper::PlainKind::None:
        break;
    }
    return false;
}

// The field that a key names in a record's table, or -1.
int plainField(const MappedFields &table, std::string_view key)
{
    return table.plainFieldForKey(QByteArray::fromRawData(key.data(), qsizetype(key.size())));
}

// One field's value: false unless the field takes its value plainly and is
// given once. JSON null leaves the field as it is.
bool readField(MappedObject &record, const MappedFields &table, std::bitset<MappedFields::plainFieldLimit> &seen,
               int field, element value, KnownText known = {})
{
    if (field < 0 || seen.test(size_t(field)))
        return false;
    seen.set(size_t(field));
    return value.is_null() || storeValue(record, table.fields()[size_t(field)].plain, value, known);
}

bool readRecord(MappedObject &record, object json, KnownText known)
{
    const MappedFields &table = record.fieldTable();
    std::bitset<MappedFields::plainFieldLimit> seen;
    for (const auto [key, value] : json) {
        if (!readField(record, table, seen, plainField(table, key), value, known))
            return false;
    }
    return true;
}

// An object of records by id, kept in the order (and with the room) that
// the general reading gives, so that the change's sets iterate alike.
template <typename R>
bool readRecordSet(RecordMap<R> &records, object json)
{
    std::vector<std::pair<QString, std::shared_ptr<R>>> entries;
    entries.reserve(json.size());
    for (const auto [key, value] : json) {
        object recordJson;
        if (value.get_object().get(recordJson) || startsWithByteOrderMark(key))
            return false;
        QString id = textOf(key);
        auto record = std::make_shared<R>();
        if (!readRecord(*record, recordJson, KnownText{key, &id}))
            return false;
        entries.emplace_back(std::move(id), std::move(record));
    }
    // The set is filled in the one order of both readings; an id given
    // twice is for the general reading.
    const auto byId = [](const auto &a, const auto &b) { return precedesInFillOrder(a.first, b.first); };
    if (!std::is_sorted(entries.cbegin(), entries.cend(), byId))
        std::sort(entries.begin(), entries.end(), byId);
    const auto sameId = [](const auto &a, const auto &b) { return a.first == b.first; };
    if (std::adjacent_find(entries.cbegin(), entries.cend(), sameId) != entries.cend())
        return false;
    records.reserve(qsizetype(entries.size()));
    for (auto &entry : entries)
        records.insert(std::move(entry.first), std::move(entry.second));
    return true;
}

// A record set's value: an object of records, a text (which stands for an
// empty set) or null (which leaves the set as it is).
template <typename R>
bool readRecordSetValue(std::optional<RecordMap<R>> &records, element value)
{
    object json;
    switch (value.type()) {
    case element_type::NULL_VALUE:
        return true;
    case element_type::STRING:
        records.emplace();
        return true;
    case element_type::OBJECT:
        records.emplace();
        return !value.get_object().get(json) && readRecordSet(*records, json);
    default:
        return false;
    }
}

class ChangeReading
{
public:
    explicit ChangeReading(NetworkModel &model)
        : m_model(model)
        , m_table(model.fieldTable())
    {
    }

    bool read(object details)
    {
        for (const auto [key, value] : details) {
            if (!readKey(key, value))
                return false;
        }
        // The broker dictionary comes into being with its first broker.
        if (m_brokers && !m_brokers->isEmpty())
            m_model.brokers = std::move(*m_brokers);
        if (m_zans)
            m_model.zans = std::move(*m_zans);
        if (m_peers)
            m_model.peers = std::move(*m_peers);
        return true;
    }

private:
    bool readKey(std::string_view key, element value)
    {
        // The model's own fields come first, as in the mapper.
        if (const int field = plainField(m_table, key); field >= 0)
            return readField(m_model, m_table, m_seen, field, value);
        if (isWord(key, RecordSetKey::brokers))
            return once(m_brokersSeen) && readRecordSetValue(m_brokers, value);
        if (isWord(key, RecordSetKey::zans))
            return once(m_zansSeen) && readRecordSetValue(m_zans, value);
        if (isWord(key, RecordSetKey::peers))
            return once(m_peersSeen) && readRecordSetValue(m_peers, value);
        return false;
    }

    static bool once(bool &seen)
    {
        if (seen)
            return false;
        seen = true;
        return true;
    }

    NetworkModel &m_model;
    const MappedFields &m_table;
    std::bitset<MappedFields::plainFieldLimit> m_seen;
    std::optional<RecordMap<Broker>> m_brokers;
    std::optional<RecordMap<ZAN>> m_zans;
    std::optional<RecordMap<Peer>> m_peers;
    bool m_brokersSeen = false;
    bool m_zansSeen = false;
    bool m_peersSeen = false;
};

// A value that the envelope carries besides its type, name and details is
// not looked at; it still has to be one that the general parser reads alike
// (whole numbers are, fractions may not be: an underflow is an error there).
bool isPlainScalar(element value)
{
    switch (value.type()) {
    case element_type::STRING:
    case element_type::BOOL:
    case element_type::NULL_VALUE:
    case element_type::INT64:
    case element_type::UINT64:
        return true;
    default:
        return false;
    }
}

// The details of a "model-change" message, or false.
bool changeDetails(object message, object &details)
{
    bool typeSeen = false;
    bool nameSeen = false;
    bool detailsSeen = false;
    for (const auto [key, value] : message) {
        std::string_view text;
        if (isWord(key, MessageKey::type)) {
            if (typeSeen || value.get_string().get(text)
                || !(isWord(text, MessageType::response) || isWord(text, MessageType::event)))
                return false;
            typeSeen = true;
        } else if (isWord(key, MessageKey::name)) {
            if (nameSeen || value.get_string().get(text) || !isWord(text, CommandName::modelChange))
                return false;
            nameSeen = true;
        } else if (isWord(key, MessageKey::details)) {
            if (detailsSeen || value.get_object().get(details))
                return false;
            detailsSeen = true;
        } else if (!isPlainScalar(value)) {
            return false;
        }
    }
    return typeSeen && nameSeen && detailsSeen;
}

} // namespace

std::shared_ptr<NetworkModel> ModelChangeReader::read(const QByteArray &message)
{
    // Small changes share one parser, so its room is not taken and given
    // back per message; a larger one gets a parser of its own that goes with
    // it (the parser's room is many times the message), so a full model or
    // one very large change leaves no room of its size behind.
    constexpr size_t keptRoom = 256 * 1024;
    thread_local simdjson::dom::parser shared;
    simdjson::dom::parser large;
    const size_t size = size_t(message.size());
    simdjson::dom::parser &parser = size <= keptRoom ? shared : large;
    if (parser.capacity() < size || parser.max_depth() != maxDepth) {
        if (parser.allocate(std::max<size_t>(size, 1), maxDepth))
            return nullptr;
    }
    // The parser reads a little past the end: a message with room to spare
    // is read where it is, any other is copied first.
    const bool roomToSpare = message.capacity() - message.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    element root;
    if (parser.parse(message.constData(), size, !roomToSpare).get(root))
        return nullptr;
    object json;
    object details;
    if (root.get_object().get(json) || !changeDetails(json, details))
        return nullptr;
    auto change = std::make_shared<NetworkModel>();
    if (!ChangeReading(*change).read(details))
        return nullptr;
    return change;
}
