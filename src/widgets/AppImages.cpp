#include "widgets/AppImages.h"

#include <QFile>

QString AppImages::resourcePath(const QString &name)
{
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

QIcon AppImages::icon(const QString &name)
{
    const QString path = resourcePath(name);
    if (!QFile::exists(path))
        return {};
    return QIcon(path);
}
