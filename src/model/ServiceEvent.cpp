/*
 * Supplies the field table of a service event, adds the event's date to its JSON, and picks the
 * message text out of chat events.
 */
#include "model/ServiceEvent.h"

const MappedFields &ServiceEvent::mappedFields() const
{
    static const MappedFields table({
        MappedFields::field("address", &ServiceEvent::address),
        MappedFields::enumField("service", &ServiceEvent::service, ServiceTypeText),
        MappedFields::field("command", &ServiceEvent::command),
        MappedFields::field("params", &ServiceEvent::params),
    });
    return table;
}

void ServiceEvent::writeExtraJson(QJsonObject &json) const
{
    // The date has no table entry, so it is written here, to the millisecond; without a date the
    // key is left out.
    if (eventDate)
        json.insert(QStringLiteral("eventDate"), eventDate->toString(Qt::ISODateWithMs));
}

QString ServiceEvent::chatMessage() const
{
    if (service != ServiceType::Chat || !params)
        return {};
    // A message that is missing or not a string gives "".
    const QJsonValue message = params->value(QStringLiteral("message"));
    return message.isString() ? message.toString() : QString();
}
