#pragma once
// One "service" event of the agent: chat traffic and service errors of a
// remote peer. The services hub also records its own chat entries in this
// form, with the address "local".

#include "protocol/Enumerations.h"
#include "model/MappedObject.h"

#include <QDateTime>
#include <QJsonObject>

#include <optional>

class ServiceEvent : public MappedObject
{
    ZAN_MAPPED_OBJECT(ServiceEvent)
public:
    QString address;
    ServiceType service = ServiceType::None;
    QString command;
    std::optional<QJsonObject> params;
    std::optional<QDateTime> eventDate;

    // The chat text of a chat event; "" for other services or without one.
    QString chatMessage() const;

protected:
    void writeExtraJson(QJsonObject &json) const override;
};
