/*
 * Fills records from JSON objects and writes them back, driven by a table of fields that each
 * record class supplies. The table works out beforehand which key spellings a field answers to,
 * and filling picks the best ranked key for each field before any value is stored. A value is
 * offered first to the record's own hook, then to the field's reader; the codecs here answer
 * Absent, Stored or WrongType. Keys that fill no field and values of the wrong type end in the
 * hook for undefined keys. The table of shared words and the diagnostic handler serve the whole
 * process.
 */
#include "model/MappedObject.h"

#include "platform/SystemLog.h"
#include "protocol/AgentText.h"
#include "protocol/Enumerations.h"

#include <QJsonDocument>
#include <QSet>
#include <QVarLengthArray>

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace Mapper {

namespace {

// Bounds the stack buffer in sharedText as well as the words in the table. A longer word in the
// list would never be found, because both lookups pass over longer texts.
constexpr qsizetype longestWord = 16;

// The words that thousands of records repeat (status words, connection
// types, error codes), kept once whatever record holds them, by their UTF-8
// bytes.
const QHash<QByteArray, QString> &sharedWords()
{
    // Built at the first call and constant from then on, so the iterators that the lookups
    // compare, taken from separate calls, belong to the same unchanged hash.
    static const QHash<QByteArray, QString> words = [] {
        QStringList list{GeneralStatus::on,          GeneralStatus::off,           GeneralStatus::connected,
                         GeneralStatus::pending,     GeneralStatus::fail,          GeneralStatus::shuttingDown,
                         PeerConnectionType::direct, PeerConnectionType::indirect, PeerConnectionType::local,
                         QStringLiteral("true"),     QStringLiteral("false")};
        for (int code = 0; code <= 20; ++code)
            list << QString::number(code);
        QHash<QByteArray, QString> hash;
        for (const QString &word : std::as_const(list)) {
            Q_ASSERT(word.size() <= longestWord);
            hash.insert(word.toUtf8(), word);
        }
        return hash;
    }();
    return words;
}

} // namespace

// Swaps a repeated word for the table's copy. QString shares its buffer between copies, so
// thousands of records holding "true" refer to one text and the received buffer is released. A
// text that is not in the table comes back unchanged.
QString sharedText(QString &&text)
{
    if (text.size() > longestWord)
        return std::move(text);
    // Only ASCII words are shared: a text of other characters is no word.
    char bytes[longestWord];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x80)
            return std::move(text);
        bytes[i] = char(c);
    }
    // ASCII units equal their UTF-8 bytes, so the buffer matches the table's keys as it stands.
    // fromRawData does not copy: the key is good for this lookup and must not be kept beyond
    // `bytes`.
    const auto found = sharedWords().constFind(QByteArray::fromRawData(bytes, text.size()));
    return found != sharedWords().cend() ? *found : std::move(text);
}

// Looks the bytes up before decoding, so a shared word costs no new QString. No ASCII test is
// needed, as a hit requires exactly the bytes of a listed word.
QString sharedText(QByteArrayView utf8)
{
    if (utf8.size() <= longestWord) {
        const auto found = sharedWords().constFind(QByteArray::fromRawData(utf8.data(), utf8.size()));
        if (found != sharedWords().cend())
            return *found;
    }
    return QString::fromUtf8(utf8);
}

// As in the other codecs here, `out` is written only together with Stored: null, a missing value
// or a wrong type leaves what the field held.
ReadResult Codec<QString>::read(const QJsonValue &v, QString &out, int &)
{
    if (v.isNull() || v.isUndefined())
        return ReadResult::Absent;
    if (!v.isString())
        return ReadResult::WrongType;
    out = sharedText(v.toString());
    return ReadResult::Stored;
}

// Takes JSON booleans alone: the text "true" and the number 1 are both WrongType.
ReadResult Codec<bool>::read(const QJsonValue &v, bool &out, int &)
{
    if (v.isNull() || v.isUndefined())
        return ReadResult::Absent;
    if (!v.isBool())
        return ReadResult::WrongType;
    out = v.toBool();
    return ReadResult::Stored;
}

ReadResult Codec<qint64>::read(const QJsonValue &v, qint64 &out, int &)
{
    if (v.isNull() || v.isUndefined())
        return ReadResult::Absent;
    if (!v.isDouble())
        return ReadResult::WrongType;
    // Whole numbers that fit 64 bits come out of the parser exactly.
    const QVariant variant = v.toVariant();
    if (variant.typeId() == QMetaType::LongLong) {
        out = variant.toLongLong();
        return ReadResult::Stored;
    }
    const double d = v.toDouble();
    constexpr double lowest = -9223372036854775808.0; // -2^63
    // The limits are uneven because -2^63 fits 64 bits and 2^63 does not; 2^63 - 1 has no exact
    // double, hence the ">=" against 2^63. The test must precede the cast, which is undefined for
    // values out of range. 1.5 fails because trunc gives 1.
    if (!std::isfinite(d) || std::trunc(d) != d || d < lowest || d >= -lowest)
        return ReadResult::WrongType;
    out = static_cast<qint64>(d);
    return ReadResult::Stored;
}

ReadResult Codec<double>::read(const QJsonValue &v, double &out, int &)
{
    if (v.isNull() || v.isUndefined())
        return ReadResult::Absent;
    if (!v.isDouble())
        return ReadResult::WrongType;
    out = v.toDouble();
    return ReadResult::Stored;
}

ReadResult Codec<QJsonObject>::read(const QJsonValue &v, QJsonObject &out, int &)
{
    if (v.isNull() || v.isUndefined())
        return ReadResult::Absent;
    if (!v.isObject())
        return ReadResult::WrongType;
    out = v.toObject();
    return ReadResult::Stored;
}

ReadResult Codec<QStringList>::read(const QJsonValue &v, QStringList &out, int &skipped)
{
    if (v.isNull() || v.isUndefined())
        return ReadResult::Absent;
    if (!v.isArray())
        return ReadResult::WrongType;
    const QJsonArray array = v.toArray();
    // Collected aside and moved at the end, so the received list replaces the old one instead of
    // extending it. ["a", 1, null, "b"] stores "a" and "b", adds 2 to `skipped` and still counts
    // as Stored; the caller sets the counter to zero beforehand.
    QStringList list;
    list.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (element.isString())
            list.append(element.toString());
        else
            ++skipped;
    }
    out = std::move(list);
    return ReadResult::Stored;
}

} // namespace Mapper

namespace {

// A field named "_" plus one of these words also answers to the bare word: "_class" is filled from
// "class". A field "_count" gets no such key, since "count" is not listed. The comparison respects
// case.
const QSet<QString> &reservedWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *w :
             {"default",   "class",    "struct",   "enum",      "case",      "switch",         "if",      "else",
              "for",       "while",    "do",       "return",    "break",     "continue",       "private", "public",
              "protected", "internal", "static",   "operator",  "protocol",  "extension",      "import",  "in",
              "is",        "as",       "self",     "super",     "true",      "false",          "nil",     "null",
              "new",       "delete",   "template", "typename",  "namespace", "union",          "var",     "let",
              "func",      "init",     "deinit",   "where",     "repeat",    "throw",          "throws",  "try",
              "catch",     "guard",    "defer",    "typealias", "subscript", "associatedtype", "inout",   "fallthrough",
              "const",     "volatile", "virtual",  "explicit",  "friend",    "goto",           "long",    "short",
              "signed",    "unsigned", "int",      "char",      "float",     "double",         "void",    "bool",
              "auto",      "register", "extern",   "sizeof",    "this",      "type",           "Type",    "Self",
              "Any",       "open",     "final",    "override",  "required",  "convenience"})
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return words;
}

// The characters that a key may hold where a field name has "_".
constexpr std::array<bool, 128> specialKeyCharacters = [] {
    // Indexed by character code, so a character added to the list must be ASCII to stay inside the
    // 128 entries.
    std::array<bool, 128> table{};
    for (const char c : std::string_view(" -&%#@!$^*()<>?.,:;"))
        table[size_t(c)] = true;
    return table;
}();

bool isSpecialKeyCharacter(QChar c)
{
    return c.unicode() < 128 && specialKeyCharacters[c.unicode()];
}

QString upperFirst(const QString &name)
{
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

QString lowerFirst(const QString &name)
{
    return name.isEmpty() ? name : name.left(1).toLower() + name.mid(1);
}

// "macAddress" -> "mac_address"; a run of capitals is one word:
// "errorURL" -> "error_url", "URLText" -> "url_text".
QString snakeCase(const QString &name)
{
    QString out;
    out.reserve(name.size() + 4);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!c.isUpper()) {
            out += c;
            continue;
        }
        // Anything that is not a capital ends a word, digits included: "id2Name" gives "id2_name".
        // The test for "_" avoids a doubled underscore.
        const bool afterWord = i > 0 && !name.at(i - 1).isUpper() && name.at(i - 1) != QLatin1Char('_');
        // The last capital of a run starts the word that follows it.
        const bool endsRun = i > 0 && name.at(i - 1).isUpper() && i + 1 < name.size() && name.at(i + 1).isLower();
        // In "errorURL" the "U" follows a small letter and gets the underscore; "R" and "L" get
        // none, as no small letter follows. In "URLText" the "T" stands between a capital and a
        // small letter, so it starts the new word.
        if (afterWord || endsRun)
            out += QLatin1Char('_');
        out += c.toLower();
    }
    return out;
}

std::function<void(const QString &)> &diagnosticHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

} // namespace

// Lists each field's spellings with a rank, where the lower rank wins. "macAddress" yields itself
// at 0, "MacAddress" at 3 and "mac_address" at 5; its rank 4 form equals the name and is not added
// again.
MappedFields::MappedFields(std::vector<MappedField> fields)
    : m_fields(std::move(fields))
{
    const auto add = [this](const QString &key, int field, int priority) {
        auto &list = m_exact[key];
        // Keeps the first rank given to a field for a key, so the calls below must stay in rising
        // order of rank. Different fields may share a key and then both stand in the list.
        for (const Candidate &c : list) {
            if (c.field == field)
                return; // an earlier rule already yields this key
        }
        list.push_back({field, priority});
    };
    for (int i = 0; i < int(m_fields.size()); ++i) {
        const QString &name = m_fields[size_t(i)].name;
        m_byName.insert(name, i);
        add(name, i, 0);
        if (name.startsWith(QLatin1Char('_')) && reservedWords().contains(name.mid(1)))
            add(name.mid(1), i, 1);
        // Rank 2 (keys with special characters) is resolved per key.
        add(upperFirst(name), i, 3);
        add(lowerFirst(name), i, 4);
        add(snakeCase(name), i, 5);
    }
    if (m_fields.size() > plainFieldLimit)
        return;
    // Only spellings that lead to a single field enter this index. With fields "name" and "Name",
    // each spelling has two candidates, so both stay out and need the ranks to decide.
    for (auto it = m_exact.cbegin(); it != m_exact.cend(); ++it) {
        if (it.value().size() == 1)
            m_plainKeys.insert(it.key().toUtf8(), it.value().front().field);
    }
}

// Finds the rank 2 match: "mac-address" is looked up as "mac_address". A key without special
// characters gives -1 before any copy is made.
int MappedFields::fieldForReplacedKey(const QString &key) const
{
    qsizetype first = -1;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (isSpecialKeyCharacter(key.at(i))) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return -1;
    QString replaced = key;
    for (qsizetype i = first; i < replaced.size(); ++i) {
        if (isSpecialKeyCharacter(replaced.at(i)))
            replaced[i] = QLatin1Char('_');
    }
    return indexOf(replaced);
}

MappedObject::~MappedObject() = default;

void MappedObject::setDiagnosticHandler(std::function<void(const QString &)> handler)
{
    diagnosticHandler() = std::move(handler);
}

void MappedObject::reportDiagnostic(const QString &text)
{
    if (diagnosticHandler())
        diagnosticHandler()(text);
    else
        SystemLog::write(text);
}

bool MappedObject::mergeFields(const MappedObject &received)
{
    const MappedFields &table = mappedFields();
    // Both records must use the very same table, since its merge functions are applied to the two
    // together.
    Q_ASSERT(&table == &received.mappedFields());
    bool changed = false;
    for (const MappedField &field : table.fields()) {
        // The loop goes on after a change, so that later fields are merged too. A field without a
        // merge function keeps its value.
        if (field.merge && field.merge(*this, received))
            changed = true;
    }
    return changed;
}

void MappedObject::fill(const QJsonObject &json)
{
    const MappedFields &table = mappedFields();
    fillFromKeys(table, json);
}

// Any keys: one pass over the object finds each field's best key (by rank)
// and the keys that fill no field. Small records stay off the heap.
void MappedObject::fillFromKeys(const MappedFields &table, const QJsonObject &json)
{
    const auto &fields = table.fields();
    const qsizetype count = json.size();
    struct Choice
    {
        int key = -1;
        int rank = std::numeric_limits<int>::max();
    };
    QVarLengthArray<Choice, 32> choice(qsizetype(fields.size()));
    QVarLengthArray<QString, 32> keys;
    QVarLengthArray<bool, 32> used(count, false);
    keys.reserve(count);

    const auto begin = json.constBegin();
    int index = 0;
    for (auto it = begin; it != json.constEnd(); ++it, ++index) {
        keys.append(it.key());
        table.forEachCandidate(keys.back(), [&](const MappedFields::Candidate &c) {
            Choice &best = choice[c.field];
            // Strictly lower, so of two keys with equal rank the first one met stays. Given
            // "macAddress" and "mac_address", the field "macAddress" takes the first (0 against
            // 5), and the other is left for the undefined keys.
            if (c.priority < best.rank) {
                best.rank = c.priority;
                best.key = index;
            }
        });
    }

    for (size_t f = 0; f < fields.size(); ++f) {
        const int k = choice[qsizetype(f)].key;
        if (k < 0)
            continue;
        // Marked even if storing fails: storeField passes a value of the wrong type to
        // setValueForUndefinedKey itself, and the last loop would otherwise hand it over twice.
        used[k] = true;
        storeField(table, f, (begin + k).value(), keys[k]);
    }

    for (qsizetype i = 0; i < count; ++i) {
        if (!used[i])
            setValueForUndefinedKey((begin + i).value(), keys[i]);
    }
}

void MappedObject::storeField(const MappedFields &table, size_t f, const QJsonValue &value, const QString &key)
{
    // A null leaves the field as it was, with neither a report nor a call of the hooks.
    if (value.isNull())
        return;
    const MappedField &field = table.fields()[f];
    // The record's own hook comes first and gets the field's name, not the key as received.
    // Returning true means that it has dealt with the value, so the reader is passed over.
    if (setValueForKey(value, field.name))
        return;
    int skipped = 0;
    const Mapper::ReadResult result = field.read(*this, value, skipped);
    // Skipped entries are reported even though the rest was stored. The key goes in with the last
    // arg(), so a "%1" inside it is not taken for a place to fill.
    if (skipped > 0) {
        reportDiagnostic(QStringLiteral("Mapper:: %1 skipped %2 entries of the wrong type under \"%3\"")
                             .arg(QString::fromLatin1(className()))
                             .arg(skipped)
                             .arg(AgentText::quoted(key)));
    }
    if (result == Mapper::ReadResult::WrongType) {
        reportDiagnostic(QStringLiteral("Mapper:: %1 skipped a value of the wrong type under \"%2\"")
                             .arg(QString::fromLatin1(className()), AgentText::quoted(key)));
        setValueForUndefinedKey(value, key);
    }
}

bool MappedObject::setValueForKey(const QJsonValue &, const QString &)
{
    return false;
}

void MappedObject::setValueForUndefinedKey(const QJsonValue &, const QString &) { }

void MappedObject::writeExtraJson(QJsonObject &) const { }

QJsonObject MappedObject::toJson() const
{
    QJsonObject json;
    for (const MappedField &field : mappedFields().fields()) {
        const QJsonValue value = field.write(*this);
        // An undefined value leaves the field out, whereas a null would be written. Names come
        // from the table, whatever spelling filled the field.
        if (!value.isUndefined())
            json.insert(field.name, value);
    }
    // Runs after the fields, so a record can add keys or replace one written above.
    writeExtraJson(json);
    return json;
}

QString MappedObject::description() const
{
    return QString::fromLatin1(className()) + QStringLiteral(" = ")
           + QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
}
