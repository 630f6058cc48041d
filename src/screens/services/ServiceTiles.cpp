/*
 * Turns one cell of the service grid into the texts, image name and colours to draw there. tile()
 * looks up the advertised type at that position and, when there is one, fills the cell through the
 * three per-type switches; otherwise it returns a blank cell. Nothing is stored between calls, so
 * a tile depends only on the index, the list and the current texts and colours.
 */
#include "screens/services/ServiceTiles.h"

#include "widgets/style/AppColours.h"
#include "core/texts/LocalisedStrings.h"

namespace ServiceTiles {

QString nameForServiceType(ServiceType type)
{
    switch (type) {
    case ServiceType::Chat:
        return LocalisedStrings::serviceNameChat();
    case ServiceType::SpeedTest:
        return LocalisedStrings::serviceNameSpeedTest();
    case ServiceType::FileTransfer:
        return LocalisedStrings::serviceNameFileTransfer();
    case ServiceType::FileSharing:
        return LocalisedStrings::serviceNameFileSharing();
    case ServiceType::RemoteDesktop:
        return LocalisedStrings::serviceNameRemoteDesktop();
    case ServiceType::IoTCamera:
        return LocalisedStrings::serviceNameIoTCamera();
    // Types such as Ping or SSH end up here. tile() still marks them as filled, with an empty
    // title and subtitle and no image.
    default:
        return {};
    }
}

QString descriptionForServiceType(ServiceType type)
{
    switch (type) {
    case ServiceType::Chat:
        return LocalisedStrings::serviceDescriptionChat();
    case ServiceType::SpeedTest:
        // There is no subtitle of its own: the title again.
        return LocalisedStrings::serviceNameSpeedTest();
    case ServiceType::FileTransfer:
        return LocalisedStrings::serviceDescriptionFileTransfer();
    case ServiceType::FileSharing:
        return LocalisedStrings::serviceDescriptionFileSharing();
    case ServiceType::RemoteDesktop:
        return LocalisedStrings::serviceDescriptionRemoteDesktop();
    case ServiceType::IoTCamera:
        return LocalisedStrings::serviceDescriptionIoTCamera();
    default:
        return {};
    }
}

std::optional<QString> iconForServiceType(ServiceType type)
{
    switch (type) {
    case ServiceType::Chat:
        return QStringLiteral("service-chat-icon");
    case ServiceType::SpeedTest:
        return QStringLiteral("service-speedtest-icon");
    case ServiceType::FileTransfer:
        return QStringLiteral("service-file-transfer-icon");
    case ServiceType::FileSharing:
        return QStringLiteral("service-file-sharing-icon");
    case ServiceType::RemoteDesktop:
        return QStringLiteral("service-rdp-icon");
    case ServiceType::IoTCamera:
        return QStringLiteral("service-iot-camera-icon");
    default:
        return std::nullopt;
    }
}

Tile tile(int n, const QList<std::optional<ServiceType>> &services)
{
    Tile result;
    // The range test comes first because at() requires a valid index. For the list [Chat, no
    // type], tile 0 is Chat, tile 1 is blank because its entry is empty, and tile 2 is blank
    // because 2 < 2 fails.
    if (n >= 0 && n < services.size() && services.at(n)) {
        const ServiceType type = *services.at(n);
        result.filled = true;
        result.type = type;
        result.title = nameForServiceType(type);
        result.subtitle = descriptionForServiceType(type);
        result.image = iconForServiceType(type);
        result.offColour = AppColours::serviceTileNormal();
        result.hoverColour = AppColours::serviceTileHover();
        return result;
    }
    // Both colours are the same, so hovering shows no change; filled and type keep their defaults,
    // false and none.
    result.offColour = AppColours::serviceTileBlank();
    result.hoverColour = AppColours::serviceTileBlank();
    return result;
}

} // namespace ServiceTiles
