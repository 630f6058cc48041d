#include "screens/services/ServiceTiles.h"

#include "core/texts/LocalisedStrings.h"
#include "widgets/style/AppColours.h"

namespace ServiceTiles {

namespace {

// What a tile shows of each service type; the types missing here have no
// tile texts and no image.
struct ServiceLook
{
    ServiceType type;
    const QString &(*name)();
    const QString &(*description)();
    const char16_t *image;
};

const ServiceLook serviceLooks[] = {
    {ServiceType::Chat, LocalisedStrings::serviceNameChat, LocalisedStrings::serviceDescriptionChat,
     u"service-chat-icon"},
    // The speed test has no subtitle of its own: the title again.
    {ServiceType::SpeedTest, LocalisedStrings::serviceNameSpeedTest, LocalisedStrings::serviceNameSpeedTest,
     u"service-speedtest-icon"},
    {ServiceType::FileTransfer, LocalisedStrings::serviceNameFileTransfer,
     LocalisedStrings::serviceDescriptionFileTransfer, u"service-file-transfer-icon"},
    {ServiceType::FileSharing, LocalisedStrings::serviceNameFileSharing,
     LocalisedStrings::serviceDescriptionFileSharing, u"service-file-sharing-icon"},
    {ServiceType::RemoteDesktop, LocalisedStrings::serviceNameRemoteDesktop,
     LocalisedStrings::serviceDescriptionRemoteDesktop, u"service-rdp-icon"},
    {ServiceType::IoTCamera, LocalisedStrings::serviceNameIoTCamera, LocalisedStrings::serviceDescriptionIoTCamera,
     u"service-iot-camera-icon"},
};

const ServiceLook *lookOf(ServiceType type)
{
    for (const ServiceLook &look : serviceLooks) {
        if (look.type == type)
            return &look;
    }
    return nullptr;
}

} // namespace

QString nameForServiceType(ServiceType type)
{
    const ServiceLook *look = lookOf(type);
    return look ? look->name() : QString();
}

QString descriptionForServiceType(ServiceType type)
{
    const ServiceLook *look = lookOf(type);
    return look ? look->description() : QString();
}

std::optional<QString> iconForServiceType(ServiceType type)
{
    const ServiceLook *look = lookOf(type);
    return look ? std::optional<QString>(QString::fromUtf16(look->image)) : std::nullopt;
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
