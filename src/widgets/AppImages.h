#pragma once
// The application's own images, looked up by name in its resources
// (":/icons/<name>.svg").

#include <QIcon>
#include <QString>

namespace AppImages {
inline const QString applicationIcon = QStringLiteral("zan-connect");

QString resourcePath(const QString &name);
// A null icon when the application has no image of that name.
QIcon icon(const QString &name);
} // namespace AppImages
