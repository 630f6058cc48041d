#pragma once
// The service grid's tiles as a pure function of the peer's advertised
// services: the title, subtitle and image of each service type, and what
// each of the four tiles shows. Only the first four services are shown, in
// the peer's order; the rest are blank tiles.

#include "protocol/Enumerations.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace ServiceTiles {

inline constexpr int tileCount = 4;

QString nameForServiceType(ServiceType type);
QString descriptionForServiceType(ServiceType type);
// The tile image's name; none for the types without one.
std::optional<QString> iconForServiceType(ServiceType type);

struct Tile
{
    bool filled = false; // a click on it opens `type`
    std::optional<ServiceType> type;
    QString title;
    QString subtitle;
    std::optional<QString> image;
    QColor offColour;
    QColor hoverColour;
};

// Tile n of the grid for the advertised service types, in order (an entry
// without a type is a service whose type this client does not know: it
// takes its place in the grid as a blank tile that opens nothing).
Tile tile(int n, const QList<std::optional<ServiceType>> &services);

} // namespace ServiceTiles
