#pragma once
// The JSON mapper: fills a record's fields from a JSON object by key, and
// writes a record back as JSON.
//
// Each record declares its fields once, in a table (see MappedFields::make),
// and the mapper matches the JSON keys to them. A field takes the first key
// present among, in this order:
//   1. the field's own name;
//   2. for a name "_" + a reserved word, that word ("_default" <- "default");
//   3. a key that becomes the name when each of " -&%#@!$^*()<>?.,:;" is
//      replaced by "_" ("file-id" -> file_id);
//   4. the name with its first letter upper-cased;
//   5. the name with its first letter lower-cased;
//   6. the camel-case name as lower-case words joined by "_", a run of
//      capitals being one word ("errorURL" <- "error_url").
// Keys that fill no field go to setValueForUndefinedKey().
//
// Value rules, the same for every record:
//   - JSON null reads as absent: the field keeps its value.
//   - A value of the wrong JSON type is not stored: it is reported through the
//     diagnostic handler and handed to setValueForUndefinedKey(), so a record
//     can still take it in a form of its own.
//   - Whole numbers keep all 64 bits; a fraction, or a number outside the
//     range of a 64-bit integer, is of the wrong type for an integer field.
//   - In a list of texts or records, an element of the wrong type is skipped
//     (and reported); the others are kept.

#include "protocol/TextEnum.h"

#include <QByteArrayView>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class MappedObject;

namespace Mapper {

enum class ReadResult { Stored, Absent, WrongType };

// Converts one JSON value into a field of type T, and back.
template <typename T, typename Enable = void>
struct Codec;

template <>
struct Codec<QString>
{
    static ReadResult read(const QJsonValue &v, QString &out, int &skipped);
    static QJsonValue write(const QString &v) { return v; }
};

template <>
struct Codec<bool>
{
    static ReadResult read(const QJsonValue &v, bool &out, int &skipped);
    static QJsonValue write(bool v) { return v; }
};

template <>
struct Codec<qint64>
{
    static ReadResult read(const QJsonValue &v, qint64 &out, int &skipped);
    static QJsonValue write(qint64 v) { return v; }
};

template <>
struct Codec<double>
{
    static ReadResult read(const QJsonValue &v, double &out, int &skipped);
    static QJsonValue write(double v) { return v; }
};

template <>
struct Codec<QJsonObject>
{
    static ReadResult read(const QJsonValue &v, QJsonObject &out, int &skipped);
    static QJsonValue write(const QJsonObject &v) { return v; }
};

template <>
struct Codec<QStringList>
{
    static ReadResult read(const QJsonValue &v, QStringList &out, int &skipped);
    static QJsonValue write(const QStringList &v) { return QJsonArray::fromStringList(v); }
};

template <typename T>
struct Codec<std::optional<T>>
{
    static ReadResult read(const QJsonValue &v, std::optional<T> &out, int &skipped)
    {
        T value{};
        const ReadResult r = Codec<T>::read(v, value, skipped);
        if (r == ReadResult::Stored)
            out = std::move(value);
        return r;
    }
    static QJsonValue write(const std::optional<T> &v)
    {
        return v ? Codec<T>::write(*v) : QJsonValue(QJsonValue::Undefined);
    }
};

template <typename T>
struct IsOptional : std::false_type
{
};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type
{
};

// The text as a field keeps it: the words that thousands of records repeat
// (status words, connection types, error codes) are shared.
QString sharedText(QString &&text);
// The same, of UTF-8 text: a shared word is not decoded at all.
QString sharedText(QByteArrayView utf8);

// How a field takes a value read straight from the JSON text, without a
// QJsonValue (see ModelChangeReader). Fields of other types have none and
// are read through QJsonValue only.
enum class PlainKind { None, Text, TextList, Record, RecordList };

struct PlainStore
{
    PlainKind kind = PlainKind::None;
    // Text: stores the text, given as UTF-8, or as decoded already (when it
    // is already kept elsewhere, to be shared).
    std::function<void(MappedObject &, QByteArrayView utf8)> text;
    std::function<void(MappedObject &, const QString &)> decodedText;
    // TextList: stores the list.
    std::function<void(MappedObject &, QStringList &&)> textList;
    // RecordList: stores an empty list, to which newRecord appends.
    std::function<void(MappedObject &)> startList;
    // Record: stores a new record in place of the field's; RecordList: appends
    // a new record. Either way the new record is returned, to be filled.
    std::function<MappedObject &(MappedObject &)> newRecord;
};

template <typename T>
struct Unwrapped
{
    using type = T;
};
template <typename T>
struct Unwrapped<std::optional<T>>
{
    using type = T;
};

template <typename T>
struct RecordPointer : std::false_type
{
};
template <typename R>
struct RecordPointer<std::shared_ptr<R>> : std::true_type
{
    using record = R;
};

template <typename T>
struct RecordPointerList : std::false_type
{
};
template <typename R>
struct RecordPointerList<QList<std::shared_ptr<R>>> : std::true_type
{
    using record = R;
};

template <typename T>
T &unwrapped(T &value)
{
    return value;
}
template <typename T>
T &unwrapped(std::optional<T> &value)
{
    return *value;
}

} // namespace Mapper

// One field of a record: its name and how to read, write and merge it.
struct MappedField
{
    QString name;
    std::function<Mapper::ReadResult(MappedObject &, const QJsonValue &, int &skipped)> read;
    std::function<QJsonValue(const MappedObject &)> write;
    // Takes the received record's value when it carries one; true when the
    // kept value changed. Empty for fields that are not optional: a record
    // merges those itself.
    std::function<bool(MappedObject &kept, const MappedObject &received)> merge;
    Mapper::PlainStore plain;
};

// The field table of one record class, with the key candidates worked out
// once.
class MappedFields
{
public:
    explicit MappedFields(std::vector<MappedField> fields);

    template <typename R, typename T>
    static MappedField field(const char *name, T R::*member)
    {
        return MappedField{QString::fromLatin1(name),
                           [member](MappedObject &o, const QJsonValue &v, int &skipped) {
                               return Mapper::Codec<T>::read(v, static_cast<R &>(o).*member, skipped);
                           },
                           [member](const MappedObject &o) {
                               return Mapper::Codec<T>::write(static_cast<const R &>(o).*member);
                           },
                           mergeOf<R>(member), plainOf<R>(member)};
    }

    // A field of an enumeration over text (the enumeration itself, or an
    // optional one): a text that names no case leaves the field unchanged.
    template <typename R, typename F, typename E, std::size_t N>
    static MappedField enumField(const char *name, F R::*member, const TextEnumTable<E, N> &table)
    {
        static_assert(std::is_same_v<F, E> || std::is_same_v<F, std::optional<E>>);
        return MappedField{QString::fromLatin1(name),
                           [member, &table](MappedObject &o, const QJsonValue &v, int &) {
                               if (!v.isString())
                                   return Mapper::ReadResult::WrongType;
                               if (const auto value = table.fromText(v.toString()))
                                   static_cast<R &>(o).*member = *value;
                               return Mapper::ReadResult::Stored;
                           },
                           [member, &table](const MappedObject &o) {
                               const F &value = static_cast<const R &>(o).*member;
                               if constexpr (std::is_same_v<F, E>)
                                   return QJsonValue(table.text(value));
                               else
                                   return value ? QJsonValue(table.text(*value)) : QJsonValue(QJsonValue::Undefined);
                           },
                           mergeOf<R>(member), Mapper::PlainStore{}};
    }

    // The merge of an optional field: a present received value replaces the
    // kept one. Fields that are not optional have none.
    template <typename R, typename F>
    static std::function<bool(MappedObject &, const MappedObject &)> mergeOf(F R::*member)
    {
        if constexpr (Mapper::IsOptional<F>::value) {
            return [member](MappedObject &kept, const MappedObject &received) {
                const F &value = static_cast<const R &>(received).*member;
                F &current = static_cast<R &>(kept).*member;
                if (!value || current == value)
                    return false;
                current = value;
                return true;
            };
        } else {
            return {};
        }
    }

    // How a field of type F takes a value read straight from the text: texts,
    // lists of texts, records and lists of records (optional or not) do.
    template <typename R, typename F>
    static Mapper::PlainStore plainOf(F R::*member)
    {
        using V = typename Mapper::Unwrapped<F>::type;
        Mapper::PlainStore store;
        if constexpr (std::is_same_v<V, QString>) {
            store.kind = Mapper::PlainKind::Text;
            store.text = [member](MappedObject &o, QByteArrayView utf8) {
                static_cast<R &>(o).*member = Mapper::sharedText(utf8);
            };
            store.decodedText = [member](MappedObject &o, const QString &text) { static_cast<R &>(o).*member = text; };
        } else if constexpr (std::is_same_v<V, QStringList>) {
            store.kind = Mapper::PlainKind::TextList;
            store.textList = [member](MappedObject &o, QStringList &&list) {
                static_cast<R &>(o).*member = std::move(list);
            };
        } else if constexpr (Mapper::RecordPointer<V>::value) {
            using Record = typename Mapper::RecordPointer<V>::record;
            store.kind = Mapper::PlainKind::Record;
            store.newRecord = [member](MappedObject &o) -> MappedObject & {
                auto record = std::make_shared<Record>();
                MappedObject &filled = *record;
                static_cast<R &>(o).*member = std::move(record);
                return filled;
            };
        } else if constexpr (Mapper::RecordPointerList<V>::value) {
            using Record = typename Mapper::RecordPointerList<V>::record;
            store.kind = Mapper::PlainKind::RecordList;
            store.startList = [member](MappedObject &o) { static_cast<R &>(o).*member = V(); };
            store.newRecord = [member](MappedObject &o) -> MappedObject & {
                auto record = std::make_shared<Record>();
                MappedObject &filled = *record;
                Mapper::unwrapped(static_cast<R &>(o).*member).append(std::move(record));
                return filled;
            };
        }
        return store;
    }

    const std::vector<MappedField> &fields() const { return m_fields; }
    int indexOf(const QString &name) const { return m_byName.value(name, -1); }

    // The field that a key (UTF-8) fills when it is the only key for it, or
    // -1 when the key is not one that a single field takes by its name or its
    // name's forms without replacements: such keys are for the general
    // reading, which also reports what it does not take.
    int plainFieldForKey(const QByteArray &utf8Key) const { return m_plainKeys.value(utf8Key, -1); }
    // How many fields plainFieldForKey() can tell apart in one record.
    static constexpr size_t plainFieldLimit = 64;

    struct Candidate
    {
        int field;
        int priority;
    };
    // Calls visit(candidate) for each field that a JSON key could fill,
    // with the key's rank for that field.
    template <typename Visit>
    void forEachCandidate(const QString &key, Visit &&visit) const
    {
        if (const auto found = m_exact.constFind(key); found != m_exact.cend()) {
            // Keys made from field names hold no special characters, so no
            // replacement can make them name another field.
            for (const Candidate &c : found.value())
                visit(c);
            return;
        }
        if (const int field = fieldForReplacedKey(key); field >= 0)
            visit(Candidate{field, 2});
    }

private:
    int fieldForReplacedKey(const QString &key) const;

    std::vector<MappedField> m_fields;
    QHash<QString, int> m_byName;
    QHash<QString, std::vector<Candidate>> m_exact;
    QHash<QByteArray, int> m_plainKeys;
};

class MappedObject
{
public:
    MappedObject() = default;
    virtual ~MappedObject();
    MappedObject(const MappedObject &) = default;
    MappedObject &operator=(const MappedObject &) = default;

    // Fills the fields from the object by the matching rules above.
    void fill(const QJsonObject &json);

    // Folds a received record of the same class into this one by the field
    // table: each optional field that the received record carries replaces
    // this record's value, absent ones keep it. True when a value changed.
    bool mergeFields(const MappedObject &received);

    QJsonObject toJson() const;
    // "ClassName = {json}".
    QString description() const;

    virtual const char *className() const = 0;

    const MappedFields &fieldTable() const { return mappedFields(); }

    // Where the mapper reports values that it could not store. By default the
    // reports go to the system log.
    static void setDiagnosticHandler(std::function<void(const QString &)> handler);
    static void reportDiagnostic(const QString &text);

    // Fills a new record of type R from a JSON object.
    template <typename R>
    static std::shared_ptr<R> make(const QJsonObject &json)
    {
        auto record = std::make_shared<R>();
        record->fill(json);
        return record;
    }

protected:
    virtual const MappedFields &mappedFields() const = 0;

private:
    void fillFromKeys(const MappedFields &table, const QJsonObject &json);
    // Stores one value into one field, or reports it; key is the JSON key.
    void storeField(const MappedFields &table, size_t field, const QJsonValue &value, const QString &key);

protected:
    // Hook for a field's value before the mapper stores it: return true when
    // the record took the value itself.
    virtual bool setValueForKey(const QJsonValue &value, const QString &fieldName);
    // Keys that fill no field, and values of the wrong type for their field.
    virtual void setValueForUndefinedKey(const QJsonValue &value, const QString &key);
    // Extra members that are not fields but belong in the JSON text.
    virtual void writeExtraJson(QJsonObject &json) const;
};

// Declares the class name and the field table of a record.
#define ZAN_MAPPED_OBJECT(ClassName)                                                                                   \
public:                                                                                                                \
    const char *className() const override                                                                             \
    {                                                                                                                  \
        return #ClassName;                                                                                             \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    const MappedFields &mappedFields() const override;                                                                 \
                                                                                                                       \
private:

namespace Mapper {

template <typename R>
struct Codec<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<MappedObject, R>>>
{
    static ReadResult read(const QJsonValue &v, std::shared_ptr<R> &out, int &)
    {
        if (v.isNull() || v.isUndefined())
            return ReadResult::Absent;
        if (!v.isObject())
            return ReadResult::WrongType;
        out = MappedObject::make<R>(v.toObject());
        return ReadResult::Stored;
    }
    static QJsonValue write(const std::shared_ptr<R> &v)
    {
        return v ? QJsonValue(v->toJson()) : QJsonValue(QJsonValue::Undefined);
    }
};

template <typename R>
struct Codec<QList<std::shared_ptr<R>>, std::enable_if_t<std::is_base_of_v<MappedObject, R>>>
{
    static ReadResult read(const QJsonValue &v, QList<std::shared_ptr<R>> &out, int &skipped)
    {
        if (v.isNull() || v.isUndefined())
            return ReadResult::Absent;
        if (!v.isArray())
            return ReadResult::WrongType;
        QList<std::shared_ptr<R>> list;
        const QJsonArray array = v.toArray();
        list.reserve(array.size());
        for (const QJsonValue &element : array) {
            if (element.isObject())
                list.append(MappedObject::make<R>(element.toObject()));
            else
                ++skipped;
        }
        out = std::move(list);
        return ReadResult::Stored;
    }
    static QJsonValue write(const QList<std::shared_ptr<R>> &v)
    {
        QJsonArray array;
        for (const auto &record : v)
            array.append(record ? QJsonValue(record->toJson()) : QJsonValue());
        return array;
    }
};

} // namespace Mapper
