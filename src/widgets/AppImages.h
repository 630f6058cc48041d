#pragma once
// The application's own images, looked up by name in its resources
// (":/icons/<name>.svg").

#include <QIcon>
#include <QSize>
#include <QString>

namespace AppImages {
inline const QString applicationIcon = QStringLiteral("zan-connect");

QString resourcePath(const QString &name);
// A null icon when the application has no image of that name.
QIcon icon(const QString &name);
// The image's own size (its drawing's declared width and height); an empty
// size when there is no image of that name. Each size is read once.
QSize naturalSize(const QString &name);
} // namespace AppImages
