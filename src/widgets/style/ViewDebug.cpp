/*
 * Formats a widget's geometry as text and puts border overlays on the descendants of a widget. The
 * overlays are recognised by their type, both to skip them as targets and to see that a widget
 * already has one, so repeated calls add borders just to widgets that lack them.
 */
#include "widgets/style/ViewDebug.h"

#include "widgets/style/SubBorderOverlay.h"

#include <QLocale>
#include <QWidget>

#include <cmath>

namespace {

bool isSubBorder(const QWidget *widget)
{
    return qobject_cast<const SubBorderOverlay *>(widget) != nullptr;
}

bool hasSubBorder(const QWidget *widget)
{
    // Direct children only, since a border deeper down belongs to another widget.
    const auto children = widget->findChildren<SubBorderOverlay *>(QString(), Qt::FindDirectChildrenOnly);
    return !children.isEmpty();
}

} // namespace

namespace ViewDebug {

QString decimalText(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // The shortest form of 10 is "10", which becomes "10.0"; infinities and NaN stay as they are.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')))
        text += QLatin1String(".0");
    return text;
}

QString frameString(const QWidget *widget)
{
    if (!widget)
        return QString();
    const QRect frame = widget->geometry();
    return QStringLiteral("x: %1, y: %2 | w: %3, h: %4")
        .arg(decimalText(frame.x()), decimalText(frame.y()), decimalText(frame.width()), decimalText(frame.height()));
}

QString subBorderName()
{
    return QStringLiteral("subBorderOverlay");
}

void showSubBorders(QWidget *widget)
{
    if (!widget)
        return;
    // Collected before any border is added, so the borders get none.
    const auto descendants = widget->findChildren<QWidget *>();
    for (QWidget *descendant : descendants) {
        if (isSubBorder(descendant) || hasSubBorder(descendant))
            continue;
        new SubBorderOverlay(descendant);
    }
}

} // namespace ViewDebug
