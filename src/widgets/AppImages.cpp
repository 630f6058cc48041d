#include "widgets/AppImages.h"

#include <QFile>
#include <QHash>
#include <QSvgRenderer>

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

QSize AppImages::naturalSize(const QString &name)
{
    static QHash<QString, QSize> sizes;
    auto found = sizes.constFind(name);
    if (found != sizes.cend())
        return *found;
    const QString path = resourcePath(name);
    const QSize size = QFile::exists(path) ? QSvgRenderer(path).defaultSize() : QSize();
    sizes.insert(name, size);
    return size;
}
