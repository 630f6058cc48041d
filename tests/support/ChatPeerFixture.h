#pragma once
// The one-peer network of the chat programs (the chat pictures and the chat
// benchmark): a connected ZAN "z1" whose one peer "p1", Bob, is connected at
// chatPeerAddress, and a chat event from an address as the agent sends it.
// Header only, on QtCore and the model layer, so a benchmark can use it
// without the test library.

#include "model/MappedObject.h"
#include "model/ServiceEvent.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>

inline const QString chatPeerAddress = QStringLiteral("10.0.0.9");

// The "model-change" details of the network.
inline QJsonObject chatPeerModel()
{
    return QJsonObject{
        {QStringLiteral("zans"),
         QJsonObject{{QStringLiteral("z1"), QJsonObject{{QStringLiteral("id"), QStringLiteral("z1")},
                                                        {QStringLiteral("status"), QStringLiteral("connected")},
                                                        {QStringLiteral("peers"), QJsonArray{QStringLiteral("p1")}}}}}},
        {QStringLiteral("peers"),
         QJsonObject{{QStringLiteral("p1"), QJsonObject{{QStringLiteral("id"), QStringLiteral("p1")},
                                                        {QStringLiteral("name"), QStringLiteral("Bob")},
                                                        {QStringLiteral("ip"), chatPeerAddress},
                                                        {QStringLiteral("status"), QStringLiteral("connected")}}}}}};
}

// The chat service's event "command" from the address, with the message.
inline std::shared_ptr<ServiceEvent> chatEvent(const QString &address, const QString &command,
                                               const QString &message = QString())
{
    return MappedObject::make<ServiceEvent>(
        QJsonObject{{QStringLiteral("address"), address},
                    {QStringLiteral("service"), QStringLiteral("2")},
                    {QStringLiteral("command"), command},
                    {QStringLiteral("params"), QJsonObject{{QStringLiteral("message"), message}}}});
}
