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
    // One icon per name, so that the pixmaps it renders are kept between
    // paints (a list paints the same few images on every row).
    static QHash<QString, QIcon> icons;
    auto found = icons.constFind(name);
    if (found != icons.cend())
        return *found;
    const QString path = resourcePath(name);
    const QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
    icons.insert(name, icon);
    return icon;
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
