/*
 * Connects the version records to the JSON mapping of MappedObject. The static tables pair key
 * names with members, and the records nest: a VersionResponse holds UpgradeDetails, which in turn
 * holds UpgradeNotes. Two fields get their own treatment in setValueForKey(): "notes", whose JSON
 * type varies, and needs_upgrade when it comes as text.
 */
#include "model/VersionRecords.h"

#include "platform/SystemLog.h"

namespace {

QString jsonTypeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Undefined:
        break;
    }
    // Undefined breaks out of the switch and lands here.
    return QStringLiteral("undefined");
}

} // namespace

// The key is the member's own spelling, so renaming a member also changes the name given to the
// table.
#define ZAN_FIELD(Class, member) MappedFields::field(#member, &Class::member)

const MappedFields &UpgradeNotes::mappedFields() const
{
    static const MappedFields table({ZAN_FIELD(UpgradeNotes, _default), ZAN_FIELD(UpgradeNotes, zh)});
    return table;
}

const MappedFields &UpgradeDetails::mappedFields() const
{
    static const MappedFields table({ZAN_FIELD(UpgradeDetails, build), ZAN_FIELD(UpgradeDetails, notes),
                                     ZAN_FIELD(UpgradeDetails, win), ZAN_FIELD(UpgradeDetails, mac),
                                     ZAN_FIELD(UpgradeDetails, win_size), ZAN_FIELD(UpgradeDetails, mac_size),
                                     ZAN_FIELD(UpgradeDetails, version), ZAN_FIELD(UpgradeDetails, current_version),
                                     ZAN_FIELD(UpgradeDetails, current_build)});
    return table;
}

// Returns true for "notes" even when the value was a text or null: true means that the field was
// dealt with, not that notes now holds an object.
bool UpgradeDetails::setValueForKey(const QJsonValue &value, const QString &fieldName)
{
    if (fieldName != QLatin1String("notes"))
        return false;
    SystemLog::write(QStringLiteral("type of upgrade notes: ") + jsonTypeName(value));
    if (value.isObject())
        notes = MappedObject::make<UpgradeNotes>(value.toObject());
    // Any other kind of value leaves the notes empty.
    return true;
}

const MappedFields &VersionResponse::mappedFields() const
{
    static const MappedFields table({ZAN_FIELD(VersionResponse, version), ZAN_FIELD(VersionResponse, build),
                                     ZAN_FIELD(VersionResponse, needs_upgrade), ZAN_FIELD(VersionResponse, upgrade)});
    return table;
}

bool VersionResponse::setValueForKey(const QJsonValue &value, const QString &fieldName)
{
    if (fieldName != QLatin1String("needs_upgrade") || !value.isString())
        return false;
    // Some agents send the flag as text.
    const QString text = value.toString();
    // The match is exact: "true" sets the flag, while "True" or "1" leaves it as it was (false in
    // a new record) and the method still returns true.
    if (text == QLatin1String("true"))
        needs_upgrade = true;
    else if (text == QLatin1String("false"))
        needs_upgrade = false;
    return true;
}
